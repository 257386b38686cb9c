#pragma once
// The volume name of an existing ISO image.

constexpr int ISO_VOLUME_NAME_SIZE = 100;

// Reads the name into `name`, a buffer of ISO_VOLUME_NAME_SIZE bytes, NUL-terminated.
// The ISO 9660 volume identifier is taken first; a UDF volume identifier at sector 32
// replaces it when it can be read and fits the buffer whole (a name is never cut).
// Returns 0 when a name was read, -1 when the file cannot be used. Any thread.
int RadAzazUvoziGetISOVolumnName(const char* path, char* name);
