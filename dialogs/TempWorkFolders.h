#pragma once
// Removal of the work folders a job leaves under the user's temporary folder.
#include <string>

// Removes the "temp" and "dvd" folders directly under `tempFolder`, each with
// everything in it, through file-system calls that never follow a symbolic link.
// Nothing is removed when `tempFolder` is empty, relative, the root folder or the
// user's home folder, nor an entry "temp" or "dvd" that is not a real folder (a link
// to somewhere else is left alone). Failures are not reported: what cannot be removed
// stays. Returns the number of folders removed.
int RemoveTempWorkFolders(const std::string& tempFolder);
