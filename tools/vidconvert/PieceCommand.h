#pragma once
// A long title's video converted as several pieces side by side, one ffmpeg each, joined
// byte for byte afterwards into one elementary stream; its sound is converted once, by an
// ffmpeg of its own, exactly as a title in one piece.
//
// Every piece lays the same picture grid over the title: the output rate's ticks counted
// from the title's start (its -ss), so tick n shows the same source picture whichever
// piece decodes it. A piece reads the source from a little before its first tick (the
// source keeps its own clock: -copyts), takes ticks [first, end) and starts the stream
// afresh: its first picture begins a closed group of pictures with a sequence header of
// the same settings, so the pieces follow on without a picture lost or repeated.
#include <string>
#include <vector>

#include "FfmpegCommand.h"
#include "VidConvertArgs.h"

// How long a piece is at least; a title shorter than two of these converts in one piece.
constexpr double kMinPieceSeconds = 60;

struct VideoPiece {
    int index = 0;             // 0 for the first
    long long firstFrame = 0;  // the title's pictures, counted from its start at the output rate
    long long endFrame = -1;   // one past the piece's last picture; -1: to the title's end
    std::string path;          // where the piece's stream is written
};

// The output rate as a number of pictures a second (25 or 30000/1001).
double FramesPerSecond(const std::string& rateText);

// Seconds of a time text IsTimeText accepts ("01:02:05.5"); 0 for an empty text.
double TimeTextSeconds(const std::string& text);

// The request's one video output, or nullptr when it has none or several.
const ConvertOutput* SingleVideoOutput(const ConvertRequest& request);

// Pictures the title has at the output rate: the source's seconds after -ss, at most -t.
long long TitleFrames(const ConvertRequest& request, double sourceSeconds);

// Splits `titleFrames` pictures into at most `slots` pieces of at least `minPieceFrames`,
// each but the last a whole number of groups of `gopLength` pictures. The first piece
// writes `output` itself, the others files beside it. Empty when fewer than two pieces
// would do. The last piece runs to the title's end, or stops at `titleFrames` when the
// request has a length (-t).
std::vector<VideoPiece> PlanPieces(const ConvertRequest& request, long long titleFrames, int slots,
                                   long long minPieceFrames);

// The ffmpeg arguments (after the program's name) converting one piece of the request's
// video output from `input`. Empty when the video command has not the shape expected.
std::vector<std::string> PieceArguments(const ConvertRequest& request, const FfmpegInput& input,
                                        const VideoPiece& piece);

// The ffmpeg arguments converting the request's sound outputs alone, as in one piece.
std::vector<std::string> SoundArguments(const ConvertRequest& request, const FfmpegInput& input);

// The group-of-pictures time code of picture `frame` as ffmpeg's -timecode takes it
// ("HH:MM:SS:FF", non-drop at 25 or 30 a second), so every piece's time codes go on from
// the piece before.
std::string PieceTimecode(long long frame, const std::string& rateText);
