#pragma once
// Folders that belong to one process of this program: made with mkdtemp as
// "<parent>/<prefix>-<pid>-XXXXXX" (mode 0700) holding a mark that names the process
// ("owner": pid, start time and boot id), so that a later run can tell the folders of
// processes that are gone from those of live ones, however the process ended. Only
// folders of this name pattern, owned by this user and not links are ever removed, and
// their removal never follows a link. Any thread.
//
// Each folder made is also noted in the user's record of made folders (FolderRecord.h:
// its path and its mark, in the per-user state folder), so that a later run finds it
// again wherever it lies, even after the setting that chose its parent has changed.
#include <functional>
#include <string>

// The new folder's path, or "" when it cannot be made. The folder is removed when the
// process exits normally, unless RemoveOwnedFolder removed it before. A folder that cannot
// be recorded is still made (only a killed run's copy may then stay behind).
std::string CreateOwnedFolder(const std::string& parent, const std::string& prefix);

// True when `folder` is named as CreateOwnedFolder names them and its process has ended
// (a pid now running another program counts as ended).
bool OwnerHasEnded(const std::string& folder);

// Removes `folder` with everything in it, without following links, and drops its record
// entry when this process made it; false when something stayed. The mark goes last, then
// the folder and then the entry, so a removal killed at any moment leaves either a marked
// folder or an empty recorded one, and the next start's sweeps finish it.
bool RemoveOwnedFolder(const std::string& folder);

// Removes every folder "<parent>/<prefix>-*" of this user whose process has ended. Each is
// handed to `beforeRemoval` first (may be empty), which may tidy up what the folder
// records. Returns the number removed.
int SweepEndedFolders(const std::string& parent, const std::string& prefix,
                      const std::function<void(const std::string& folder)>& beforeRemoval = {});

// Removes every recorded folder whose process has ended and that is still the folder that
// process made: named by the pattern for that process, this user's, not a link, holding
// the mark recorded with it. Each is handed to `beforeRemoval` first (may be empty).
// A recorded folder whose mark is gone is removed only when it is empty (a removal killed
// between the mark and the folder), named for that process and this user's. Entries of
// folders that are gone, or are no longer the folder that was made, are dropped; nothing
// else is touched. Returns the number of folders removed.
int SweepRecordedFolders(const std::function<void(const std::string& folder)>& beforeRemoval = {});
