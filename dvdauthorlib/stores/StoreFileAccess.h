#pragma once
// Checks and file reading shared by the template stores.

// True for a relative name without any ".." part; null, empty and absolute names fail.
bool IsStoreNameInside(const char* name);

// Reads a regular file whole (refusing anything above kMaxStoreFileSize) into a
// malloc'd buffer with a NUL after it; null and *length 0 when missing, empty, not a
// regular file, too large or unreadable.
char* ReadWholeRegularFile(const char* path, unsigned* length);
