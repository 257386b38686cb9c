#pragma once
// ffmpeg ends an MPEG-2 elementary stream without the sequence end code. mplex finds where
// a picture ends by the start code that follows it, so without that code it leaves the
// stream's last coded picture out of the multiplexed title: with B pictures, the one shown
// second to last. Every converted video therefore gets the code once ffmpeg (or the join of
// the pieces) has finished it.
#include <string>

#include "VidConvertArgs.h"

// Appends the sequence end code to the MPEG-2 stream at `path` unless it ends with one
// already. False with a one-line reason when the file cannot be read or written.
bool EndVideoStream(const std::string& path, std::string* error);

// EndVideoStream for every video output of a finished conversion; the first failure stops.
bool EndVideoStreams(const ConvertRequest& request, std::string* error);
