#pragma once
// The user's record of the folders CreateOwnedFolder made (OwnedFolders.h): one entry file
// per folder in UserStateFolder()/folders, holding the folder's path and the mark written
// into it. An entry is written under a dot name and then renamed into place, so a reader
// never takes half of one for a whole. Any thread.
#include <string>

// Notes `folder`, made with `mark`; the entry's path, or "" when it cannot be written.
std::string RecordMadeFolder(const std::string& folder, const std::string& mark);
// Removes an entry RecordMadeFolder returned.
void DropRecordEntry(const std::string& entry);

// From OwnedFolders.cpp, for the record's sweep:
// The mark that process `pid` would write as it runs now; "" when no such process runs.
std::string OwnerMarkNow(long pid);
// True when `folder` is still the folder made with `mark`: named for the mark's process,
// this user's, a folder and not a link, and holding that very mark.
bool IsFolderMadeWith(const std::string& folder, const std::string& mark);
// Removes `folder` when it is an empty folder named for the mark's process, this user's
// and not a link: what a removal killed between taking the mark and the folder leaves.
// True when it was removed.
bool RemoveEmptyFolderMadeWith(const std::string& folder, const std::string& mark);
