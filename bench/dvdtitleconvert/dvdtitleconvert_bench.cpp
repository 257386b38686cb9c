// Authors a 60-second NTSC 4:3 DVD title (720x480 MPEG-2 with AC-3 sound) with ffmpeg and
// dvdauthor, then converts it for a PAL 16:9 disc twice per round, alternating: with
// vidconvert given the title's IFO (the command the authoring engine writes), and with
// ffmpeg given the title's VOB file and the very arguments vidconvert would run. Prints the
// wall times and the ratio vidconvert / ffmpeg (goal: at most 1.2), the median over three
// rounds.
//   dvdtitleconvert_bench [work-folder]   (default: a new folder under /tmp, removed after)
#include "../bench_figure.h"
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildSpawn.h"
#include "FfmpegCommand.h"
#include "VidConvertArgs.h"

namespace {

// Runs argv with its output thrown away; returns the wall time in seconds, -1 on failure.
double TimedRun(const std::vector<std::string>& argv) {
    ChildSpawnOptions options;
    options.stdoutPath = "/dev/null";
    options.pipeStderr = false;
    options.environment = {{"VIDEO_FORMAT", "NTSC"}};  // dvdauthor's television standard
    SpawnedChild child;
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    if (!SpawnChild(argv, options, &child, &error)) {
        fprintf(stderr, "cannot start %s: %s\n", argv[0].c_str(), error.c_str());
        return -1;
    }
    int status = 0;
    waitpid(child.pid, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return ChildExitCode(status) == 0 ? seconds : -1;
}

bool Author(const std::string& folder) {
    const std::string mpg = folder + "/title.mpg", disc = folder + "/disc";
    return TimedRun({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                     "testsrc2=size=720x480:rate=30000/1001:duration=60", "-f", "lavfi", "-i",
                     "sine=frequency=440:sample_rate=48000:duration=60", "-target", "ntsc-dvd", "-aspect", "4:3",
                     "-b:a", "192k", mpg}) >= 0 &&
           TimedRun({"dvdauthor", "-o", disc, "-t", mpg}) >= 0 && TimedRun({"dvdauthor", "-o", disc, "-T"}) >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool ownFolder = argc < 2;
    std::string folder = ownFolder ? "/tmp/bench_dvdtitleconvert_XXXXXX" : argv[1];
    if (ownFolder && !mkdtemp(folder.data())) return 1;

    printf("authoring a 60-second NTSC DVD title...\n");
    fflush(stdout);
    if (!Author(folder)) {
        fprintf(stderr, "authoring failed\n");
        return 1;
    }
    const std::string ifo = folder + "/disc/VIDEO_TS/VTS_01_0.IFO", vob = folder + "/disc/VIDEO_TS/VTS_01_1.VOB";

    // The authoring engine's command for a PAL 16:9 title in high quality, letterboxed.
    const std::vector<std::string> words = {
        VIDCONVERT_PATH, "-y", "-i", ifo, "-f", "mpeg1video", "-vcodec", "mpeg2video", "-b", "10485760", "-r", "25",
        "-s", "540x576", "-padleft", "90", "-padright", "90", "-aspect", "16:9", "-qmin", "2", "-qmax", "31",
        "-qscale", "2", folder + "/title.m2v", "-f", "ac3", "-ac", "2", "-r", "25", "-ar", "48000", "-ab", "128",
        folder + "/title.ac3", "-@"};
    std::vector<const char*> wordPointers;
    for (const auto& w : words) wordPointers.push_back(w.c_str());
    ConvertRequest request;
    std::string error;
    if (!ParseConvertArgs(static_cast<int>(wordPointers.size()), wordPointers.data(), &request, &error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    request.source = vob;
    std::vector<std::string> direct = FfmpegArguments(request);
    direct.insert(direct.begin(), "ffmpeg");

    std::vector<double> ratios;
    const int rounds = 3;
    for (int round = 0; round < rounds; ++round) {
        const double c = TimedRun(words);
        const double d = TimedRun(direct);
        if (c < 0 || d < 0) {
            fprintf(stderr, "a conversion failed\n");
            return 1;
        }
        printf("round %d: vidconvert (IFO) %.2f s, ffmpeg (VOB) %.2f s, ratio %.3f\n", round + 1, c, d, c / d);
        fflush(stdout);
        ratios.push_back(c / d);
    }
    std::sort(ratios.begin(), ratios.end());
    printf("wall-time ratio vidconvert on the DVD title / ffmpeg on its VOB (median of %d rounds): %.3f (goal <= 1.2)\n",
           rounds, ratios[ratios.size() / 2]);
    PrintFigure("DVD title: vidconvert / ffmpeg", ratios[ratios.size() / 2], "<= 1.2");
    if (ownFolder) std::filesystem::remove_all(folder);
    return 0;
}
