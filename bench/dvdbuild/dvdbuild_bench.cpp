// Builds DVD folders with the generation driver against the bare pipeline (ffmpeg -target
// pal-dvd per file, then dvdauthor), in rounds, ratios taken within each round:
//   one 60-second 1280x720 clip with sound: without a menu (goal <= 1.15) and with a
//   five-second motion menu (goal <= 1.4);
//   eight 30-second clips with a motion menu against the bare pipeline on the eight files
//   one after another: on every core (goal <= 0.8) and with both pinned to two cores
//   (goal <= 1.2);
// then the peak memory of the building process with 16 titles and a motion menu (goal
// under 200 MB), and where the builds spend their time.
//
//   xvfb-run -a dvdbuild_bench [rounds] [work-folder]
// Every build runs in a process of its own, so the figures of one do not leak into the
// next; the menu title is drawn with the toolkit, hence the X display.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../bench_figure.h"
#include "build_runs.h"

namespace fs = std::filesystem;

namespace {

// `count` copies of one clip: the titles' files as a user's list would hold them.
std::vector<std::string> Copies(const std::string& clip, const std::string& folder, int count) {
    std::vector<std::string> files;
    for (int i = 1; i <= count; ++i) {
        files.push_back(folder + "/clip " + std::to_string(i) + ".mp4");
        fs::copy_file(clip, files.back(), fs::copy_options::overwrite_existing);
    }
    return files;
}

// The bare pipeline and a motion-menu build on the same files, each in its own process,
// optionally pinned to `cores`: the build's time over the bare pipeline's, -1 on failure.
double Compare(const std::vector<std::string>& files, const std::string& folder, int cores, const char* label,
               int argc, char** argv) {
    printf("  %s: bare pipeline\n", label);
    const BuildFigures bare = InOwnProcess([&] { return BarePipeline(files, folder + "/bare"); }, cores);
    printf("  %s: Generate with a motion menu\n", label);
    const BuildFigures ours = InOwnProcess([&] { return GenerateBuild(files, folder + "/ours", true, argc, argv); }, cores);
    if (bare.seconds <= 0 || ours.seconds <= 0) return -1;
    printf("  %s: bare %.2f s, motion menu %.2f s (x%.3f); processor time bare %.2f s, motion menu %.2f s\n",
           label, bare.seconds, ours.seconds, ours.seconds / bare.seconds, bare.cpuSeconds, ours.cpuSeconds);
    return ours.seconds / bare.seconds;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const bool ownFolder = argc < 3;
    std::string folder = ownFolder ? "/tmp/dvdbuild_bench_XXXXXX" : argv[2];
    if (ownFolder && !mkdtemp(folder.data())) return 1;
    fs::create_directories(folder + "/eight");
    fs::create_directories(folder + "/sixteen");
    const std::string source = folder + "/source 720p.mp4";

    printf("load average at start: %s (%u cores)\n", LoadAverage().c_str(), std::thread::hardware_concurrency());
    printf("making 1280x720 clips with sound (60, 30 and 10 seconds)...\n");
    if (!MakeClip(source, 60) || !MakeClip(folder + "/thirty.mp4", 30) || !MakeClip(folder + "/ten.mp4", 10)) return 1;
    const std::vector<std::string> one = {source};
    const std::vector<std::string> eight = Copies(folder + "/thirty.mp4", folder + "/eight", 8);
    const std::vector<std::string> sixteen = Copies(folder + "/ten.mp4", folder + "/sixteen", 16);

    std::vector<double> noMenuRatios, menuRatios, eightRatios, pinnedRatios;
    for (int round = 1; round <= rounds; ++round) {
        printf("\nround %d (load %s)\n  bare pipeline\n", round, LoadAverage().c_str());
        const BuildFigures bare = InOwnProcess([&] { return BarePipeline(one, folder + "/bare"); });
        printf("  Generate without a menu\n");
        const BuildFigures plain = InOwnProcess([&] { return GenerateBuild(one, folder + "/plain", false, argc, argv); });
        printf("  Generate with a motion menu\n");
        const BuildFigures menu = InOwnProcess([&] { return GenerateBuild(one, folder + "/menu", true, argc, argv); });
        if (bare.seconds <= 0 || plain.seconds <= 0 || menu.seconds <= 0) {
            fprintf(stderr, "a build failed\n");
            return 1;
        }
        noMenuRatios.push_back(plain.seconds / bare.seconds);
        menuRatios.push_back(menu.seconds / bare.seconds);
        printf("  wall time: bare %.2f s, no menu %.2f s (x%.3f), motion menu %.2f s (x%.3f)\n", bare.seconds,
               plain.seconds, noMenuRatios.back(), menu.seconds, menuRatios.back());
        printf("  processor time: bare %.2f s, no menu %.2f s, motion menu %.2f s\n", bare.cpuSeconds,
               plain.cpuSeconds, menu.cpuSeconds);
        printf("  peak RSS (self / largest child tool): bare %ld / %ld kB, no menu %ld / %ld kB, "
               "motion menu %ld / %ld kB\n",
               bare.selfPeakKb, bare.childPeakKb, plain.selfPeakKb, plain.childPeakKb, menu.selfPeakKb,
               menu.childPeakKb);
        eightRatios.push_back(Compare(eight, folder + "/eight", 0, "8 titles, every core", argc, argv));
        pinnedRatios.push_back(Compare(eight, folder + "/eight", 2, "8 titles, two cores", argc, argv));
        if (eightRatios.back() < 0 || pinnedRatios.back() < 0) {
            fprintf(stderr, "a build failed\n");
            return 1;
        }
    }
    printf("\n16 titles with a motion menu (peak memory)\n");
    const BuildFigures many =
        InOwnProcess([&] { return GenerateBuild(sixteen, folder + "/sixteen/build", true, argc, argv); });
    if (many.seconds <= 0) {
        fprintf(stderr, "the 16-title build failed\n");
        return 1;
    }
    printf("  %.2f s, peak RSS of the building process %ld kB\n", many.seconds, many.selfPeakKb);

    printf("\nload average at end: %s\n", LoadAverage().c_str());
    printf("medians of %d rounds: no menu x%.3f, motion menu x%.3f, 8 titles x%.3f, 8 titles on two cores x%.3f\n",
           rounds, Median(noMenuRatios), Median(menuRatios), Median(eightRatios), Median(pinnedRatios));
    PrintFigure("one title, no menu / bare", Median(noMenuRatios), "<= 1.15");
    PrintFigure("one title, motion menu / bare", Median(menuRatios), "<= 1.4");
    PrintFigure("8 titles, motion menu / bare one after another", Median(eightRatios), "<= 0.8");
    PrintFigure("8 titles on two cores / bare on two cores", Median(pinnedRatios), "<= 1.2");
    PrintFigure("16 titles, motion menu: peak MB", many.selfPeakKb / 1024.0, "< 200");
    if (ownFolder) fs::remove_all(folder);
    return 0;
}
