#pragma once
// Whether a folder the user picks may become the temporary folder: it must be an absolute
// path other than "/" (the same rule that GetTempDirectory applies when it reads the
// setting) and the process must be able to read, write and enter it.
#include <functional>
#include <string>

// True when the process may read, write and enter the folder. Replaceable because a test
// running as root is granted every access whatever the folder's modes say.
using FolderAccessCheck = std::function<bool(const std::string& folder)>;

// Replaces the access check and returns the previous one; an empty function restores
// the default (access(2) with read, write and search together).
FolderAccessCheck SetFolderAccessCheck(FolderAccessCheck check);

// 0 when the folder may be stored; otherwise the language text that says why not:
// CDVDCopyConfig::MISSING_TEMP_FOLDER_MESSAGE for an empty, relative or root path,
// TEMP_FOLDER_NO_ACCESS when the access check fails. Main thread.
constexpr int TEMP_FOLDER_NO_ACCESS = 30129;
int CheckTempFolderChoice(const std::string& folder);
