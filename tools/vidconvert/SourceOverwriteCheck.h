#pragma once
// Whether an output of a parsed request is the source file itself under another name
// ("./same.m2v", "dir/../same.m2v", a hard or symbolic link). ffmpeg would truncate the
// source before reading it, so such a request must be refused before ffmpeg runs.
#include <string>

#include "VidConvertArgs.h"

// True with the offending output's path in *output when an output that exists already is
// the same file as the source (same device and inode). An output that does not exist yet
// cannot be the source.
bool OutputOverwritesSource(const ConvertRequest& request, std::string* output);
