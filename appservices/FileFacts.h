#pragma once
// Plain answers about paths and sizes, safe from any thread.
#include <cstdint>
#include <string>

// Whether the path names an existing folder (a link to one counts).
bool IsFolder(const std::string& path);
// Whether anything has that name (a link counts as itself, whatever it names).
bool NameTaken(const std::string& path);

// Sizes are shown in GiB, labelled "GB".
constexpr double kBytesPerGB = 1073741824.0;
// Bytes in GiB as a size is shown: a count that is not 0 is at least 0.01, so it never
// reads as nothing.
double ShownGB(uint64_t bytes);
