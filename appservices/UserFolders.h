#pragma once
// Where the program keeps the user's own files, after the XDG base-directory rules: a
// variable set to an absolute path is taken, anything else falls back to the default
// under the home folder ($HOME, else the password database's entry). The values are read
// at each call, so they follow the environment the process has now. Any thread.
#include <string>

std::string UserHomeFolder();
// $XDG_CONFIG_HOME/Mavelin (default ~/.config/Mavelin): the user's config.ini.
std::string UserConfigFolder();
// $XDG_STATE_HOME/Mavelin (default ~/.local/state/Mavelin): what the program keeps about
// its runs (their logs, the record of the folders they made).
std::string UserStateFolder();
// UserStateFolder()/logs: the per-run logs.
std::string UserLogFolder();
// $XDG_CACHE_HOME/Mavelin (default ~/.cache/Mavelin): the default temporary folder.
std::string UserCacheFolder();
// $XDG_RUNTIME_DIR when it is an absolute path to a folder, else the system's temporary
// folder ($TMPDIR when absolute, else /tmp): where a run's private work folder is made.
std::string RuntimeParentFolder();

// Makes `folder` with every missing parent, each new one with mode 0700 (existing ones
// keep theirs). True when `folder` is a folder afterwards (a link to one counts).
bool MakeFolderWithParents(const std::string& folder);
