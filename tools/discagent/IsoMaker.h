#pragma once
// How the agent runs genisoimage to make the UDF/ISO 9660 image of a DVD folder that DVD
// players read (-dvd-video), into a file or as a stream on a pipe.
#include <cstdint>
#include <string>
#include <vector>

// ISO 9660 keeps 32 bytes of volume identifier; genisoimage refuses more.
constexpr size_t ISO_VOLUME_NAME_LIMIT = 32;

// Empty when the folder and the volume name can be made into an image, else why not.
std::string CheckIsoInput(const std::string& folder, const std::string& volume);

// The argument vector that writes the image to `output` ("-" for standard output).
std::vector<std::string> GenisoimageArgs(const std::string& folder, const std::string& volume,
                                         const std::string& output);

// The exact size in bytes the image of `folder` will have (genisoimage -print-size).
bool MeasureIsoImage(const std::string& folder, const std::string& volume, uint64_t* bytes, std::string* error);

// "  29.14% done, estimate finish ..." -> 29; -1 for any other line.
int GenisoimagePercent(const std::string& line);
