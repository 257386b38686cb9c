#pragma once
// The length put in the probe record when the container states none: the file size
// spread over the picture size, in microseconds (a rough stand-in that keeps size
// estimates and progress going). 0 when the picture size is unknown.
#include <cstdint>

int64_t probe_guessed_duration(int64_t file_size, int width, int height);
