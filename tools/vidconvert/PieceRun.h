#pragma once
// Converts a title in pieces side by side (PieceCommand.h): starts one ffmpeg per piece and
// one for the sound, relays their progress as one, and joins the pieces into the video
// output. A stop request ends them all at once; the first one that fails ends the others
// and the conversion with its reason. The pieces' own files are removed in every case.
#include <string>
#include <vector>

#include "PieceCommand.h"
#include "VidConvertArgs.h"

// The ffmpeg argument vectors of a conversion in pieces (program name first); `piece` is
// the index of the piece each converts, -1 for the sound.
struct PieceJob {
    int piece = -1;
    std::vector<std::string> argv;
};

// Empty when one of the commands cannot be built (the title then converts in one piece).
std::vector<PieceJob> PieceJobs(const ConvertRequest& request, const FfmpegInput& input,
                                const std::vector<VideoPiece>& pieces);

// Runs the jobs; a DVD title source is fed to each from its own reading of the title.
// Returns vidconvert's exit code, or ends the process by the signal a stop request sent.
int RunInPieces(const ConvertRequest& request, const std::vector<VideoPiece>& pieces,
                const std::vector<PieceJob>& jobs, bool dvdTitle);
