#pragma once
// The volume name of an existing ISO image, and the name a new image can hold.
#include <cstddef>
#include <string>

constexpr int ISO_VOLUME_NAME_SIZE = 100;
// Bytes an image's ISO 9660 volume identifier holds; the image writer refuses more.
constexpr size_t ISO_VOLUME_ID_BYTES = 32;

// Reads the name into `name`, a buffer of ISO_VOLUME_NAME_SIZE bytes, NUL-terminated.
// The ISO 9660 volume identifier is taken first; a UDF volume identifier at sector 32
// replaces it when it can be read and fits the buffer whole (a name is never cut).
// Returns 0 when a name was read, -1 when the file cannot be used. Any thread.
int RadAzazUvoziGetISOVolumnName(const char* path, char* name);

// The longest start of the UTF-8 text `name` that fits an image's volume identifier: at
// most ISO_VOLUME_ID_BYTES bytes, ending after a whole character, so a long disc name
// still gives a disc rather than a failed one. Any thread.
std::string FitIsoVolumeName(const std::string& name);
