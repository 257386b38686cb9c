#pragma once
// Whether a settings, language or skin file can be read as a file. A folder in its place
// makes a stream read throw, and a FIFO blocks the read until someone writes to it: both
// are taken as a missing file, so the defaults apply.
#include <string>

// False, with one line on standard error naming the path (once per path), when `path` exists but is not
// a regular file (after following links). True for a regular file and for no file at all.
bool UsableAsPlainFile(const std::string& path);
