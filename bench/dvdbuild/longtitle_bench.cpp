// One long title without a menu, which vidconvert converts in pieces side by side,
// against the bare pipeline (ffmpeg -target pal-dvd, then dvdauthor) on the same clip, in
// rounds, ratios taken within each round:
//   a 10-minute 1280x720 clip on every core (goal <= 0.45) and with both pinned to two
//   cores (goal <= 1.0);
// then the quality per byte of the pieces against the same title converted in one piece
// (vidconvert's test knob for the shortest piece set beyond the title): the size ratio
// (goal within 3 %) and the SSIM against the source at DVD size (goal: at most 0.002 lower).
//
//   xvfb-run -a longtitle_bench [rounds] [seconds] [work-folder]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../bench_figure.h"
#include "build_runs.h"

namespace {

// Runs argv and returns what it wrote on standard error; empty when it failed.
std::string ErrorOutput(const std::vector<std::string>& argv,
                        const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    std::string text;
    if (!Run(argv, environment, &text)) return std::string();
    return text.empty() ? std::string(" ") : text;
}

// SSIM (all planes) of the DVD stream `m2v` against `source` brought to the same size
// and rate; -1 when it cannot be measured.
double Ssim(const std::string& m2v, const std::string& source) {
    const std::string text =
        ErrorOutput({"ffmpeg", "-hide_banner", "-nostdin", "-i", m2v, "-i", source, "-lavfi",
                     "[1:v]fps=25,scale=720:576,setsar=1[ref];[0:v]setsar=1[enc];[enc][ref]ssim", "-f", "null", "-"});
    const size_t at = text.rfind("All:");
    return at == std::string::npos ? -1 : std::atof(text.c_str() + at + 4);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const int seconds = argc > 2 ? std::max(130, atoi(argv[2])) : 600;
    const bool ownFolder = argc < 4;
    std::string folder = ownFolder ? "/tmp/longtitle_bench_XXXXXX" : argv[3];
    if (ownFolder && !mkdtemp(folder.data())) return 1;
    const std::string source = folder + "/long 720p.mp4";

    printf("load average at start: %s (%u cores)\n", LoadAverage().c_str(), std::thread::hardware_concurrency());
    printf("making a %d-second 1280x720 clip with sound...\n", seconds);
    if (!MakeClip(source, seconds)) return 1;
    const std::vector<std::string> one = {source};

    std::vector<double> allCores, twoCores;
    for (int round = 1; round <= rounds; ++round) {
        printf("\nround %d (load %s)\n", round, LoadAverage().c_str());
        for (int cores : {0, 2}) {
            const char* label = cores == 0 ? "every core" : "two cores";
            const BuildFigures bare = InOwnProcess([&] { return BarePipeline(one, folder + "/bare"); }, cores);
            const BuildFigures ours =
                InOwnProcess([&] { return GenerateBuild(one, folder + "/ours", false, argc, argv); }, cores);
            if (bare.seconds <= 0 || ours.seconds <= 0) {
                fprintf(stderr, "a build failed\n");
                return 1;
            }
            (cores == 0 ? allCores : twoCores).push_back(ours.seconds / bare.seconds);
            printf("  %s: bare %.2f s, no menu %.2f s (x%.3f); processor time bare %.2f s, no menu %.2f s\n", label,
                   bare.seconds, ours.seconds, ours.seconds / bare.seconds, bare.cpuSeconds, ours.cpuSeconds);
            fflush(stdout);
        }
    }

    // The engine's command for a PAL 16:9 title in medium quality, in pieces and in one.
    printf("\nquality per byte: the title in pieces and in one piece\n");
    const std::string vidconvert = std::string(MAVELIN_BUNDLE_DIR) + "/Contents/MacOS/vidconvert";
    const auto command = [&](const std::string& name) {
        return std::vector<std::string>{vidconvert, "-y", "-i", source, "-f", "mpeg1video", "-vcodec", "mpeg2video",
                                        "-b", "6291456", "-r", "25", "-s", "720x576", "-aspect", "16:9", "-qmin", "2",
                                        "-qmax", "31", "-qscale", "2", folder + "/" + name + ".m2v", "-f", "ac3", "-ac",
                                        "2", "-r", "25", "-ar", "48000", "-ab", "192", folder + "/" + name + ".ac3",
                                        "-@"};
    };
    const std::string pieceLine = ErrorOutput(command("pieces"));
    const std::string wholeLine =
        ErrorOutput(command("whole"), {{"MAVELIN_VIDCONVERT_MIN_PIECE_SECONDS", std::to_string(seconds * 10)}});
    if (pieceLine.empty() || wholeLine.empty()) return 1;
    const size_t planAt = pieceLine.find("converting the video in");
    if (planAt != std::string::npos) printf("  %s", pieceLine.substr(planAt, pieceLine.find('\n', planAt) - planAt + 1).c_str());
    const double pieceBytes = static_cast<double>(std::filesystem::file_size(folder + "/pieces.m2v"));
    const double wholeBytes = static_cast<double>(std::filesystem::file_size(folder + "/whole.m2v"));
    const double pieceSsim = Ssim(folder + "/pieces.m2v", source), wholeSsim = Ssim(folder + "/whole.m2v", source);
    printf("  in pieces %.0f bytes, SSIM %.4f; in one piece %.0f bytes, SSIM %.4f\n", pieceBytes, pieceSsim,
           wholeBytes, wholeSsim);

    printf("\nload average at end: %s\n", LoadAverage().c_str());
    printf("medians of %d rounds: every core x%.3f, two cores x%.3f\n", rounds, Median(allCores), Median(twoCores));
    PrintFigure("long title, no menu / bare, every core", Median(allCores), "<= 0.45");
    PrintFigure("long title, no menu / bare, two cores", Median(twoCores), "<= 1.0");
    PrintFigure("long title in pieces / one piece: bytes", pieceBytes / wholeBytes, "0.97 - 1.03");
    PrintFigure("long title in pieces - one piece: SSIM", pieceSsim - wholeSsim, ">= -0.002");
    if (ownFolder) std::filesystem::remove_all(folder);
    return 0;
}
