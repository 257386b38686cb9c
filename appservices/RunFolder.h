#pragma once
// This process's private folder for the files that carry commands and results between
// it and the disc agent (parameter and shared files, FIFOs, result files, the drive
// list): "Mavelin-run-<pid>-XXXXXX" (0700) under RuntimeParentFolder(). Made on the first
// call, which first removes such folders of processes that are gone; removed when the
// process exits normally. Any thread (the first call is made at start-up).

#include <string>

// The folder's path, or "" when it cannot be made (then nothing that needs it may start).
std::string RunFolder();

// The name prefix of run folders, for tests that look for them.
extern const char* const RUN_FOLDER_PREFIX;  // "Mavelin-run"
