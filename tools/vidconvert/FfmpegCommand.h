#pragma once
// The ffmpeg argument vector equivalent to a converter request, with the DVD limits
// applied: MPEG-2 at 720x576/25 or 720x480/29.97 unless sized otherwise, GOP 15 (PAL) or
// 18 (NTSC), peak 9 Mbit/s with a 1,835,008-bit VBV buffer, AC-3 48 kHz.
#include <string>
#include <vector>

#include "VidConvertArgs.h"

// The video's peak leaves room for the sound (up to 448 kbit/s of AC-3) and the packs'
// own headers inside the multiplexer's DVD rate of 10,080 kbit/s: at 9.8 Mbit/s, detailed
// or noisy footage makes mplex report under-runs and fail.
constexpr long long kDvdPeakVideoRate = 9000000;
constexpr long long kDvdVbvBufferBits = 1835008;
// The buffer's fullness when the first picture is decoded: mplex starts the decoder early,
// and an encoder planning on a fuller buffer makes the first pictures of detailed footage
// too large to arrive in time (an under-run at the very start).
constexpr long long kDvdVbvStartBits = kDvdVbvBufferBits / 2;
// Highest average video rate we ask for, far enough under the peak for the rate control
// to keep every second within it.
constexpr long long kMaxAverageVideoRate = 8000000;

// The frame rate ffmpeg is given for the converter's rate text ("29.9" is NTSC's).
std::string FfmpegFrameRate(const std::string& rateText);

// The -vf chain of a video output: crop the source, scale, then pad. The size given is
// the picture after the crop amounts are taken off and before the bars are added.
std::string VideoFilter(const ConvertOutput& output);

// Where ffmpeg reads the source from: the words before -i that say how, the input's
// address, and which of its sound streams an AC-3 output takes.
struct FfmpegInput {
    std::vector<std::string> options;
    std::string url;
    std::string audioMap = "0:a:0";
    // False for a pipe: ffmpeg cannot seek in it and then ignores an input's -ss and -t, so
    // each output takes them instead (decoded from the start and cut, as exact).
    bool seekable = true;
};

// The source file read by name.
FfmpegInput FileInput(const std::string& path);

// Every argument after the program's name. ffmpeg writes its progress as key=value
// lines on standard output (-progress pipe:1) and nothing else there.
std::vector<std::string> FfmpegArguments(const ConvertRequest& request, const FfmpegInput& input);
std::vector<std::string> FfmpegArguments(const ConvertRequest& request);  // the source file by name
