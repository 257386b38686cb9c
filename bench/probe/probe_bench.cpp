// probe_bench [ROUNDS]
//
// Generates 50 clips of mixed codecs, containers and sizes, then times in the same run:
//   in-process   v2p_open + v2p_getbitmap + v2p_close on every file (what the
//                application does when a title is added)
//   probethumb   our probe child on every file
//   ffprobe      "ffprobe -v error -show_format -show_streams" on every file
// Each is run ROUNDS times (default 3) after one warm-up round; the median round counts.
// Prints the times and the ratios to ffprobe's. The goal is at most 1.5.
#include "../bench_figure.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "av_probe.h"
#include "media_fixtures.h"
#include "temp_dir.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

struct Kind {
    const char* ending;
    const char* codec;
};

std::vector<std::string> MakeFiles(const TempDir& dir) {
    const Kind kinds[] = {{"mp4", "libx264"}, {"avi", "mpeg4"}, {"mpg", "mpeg2video"}, {"mkv", "libx264"},
                          {"mov", "mpeg4"}};
    const int sizes[][2] = {{640, 360}, {1280, 720}, {352, 288}, {720, 576}, {1920, 1080}, {320, 240}};
    std::vector<std::string> files;
    for (int i = 0; i < 50; ++i) {
        const Kind& k = kinds[i % 5];
        ClipSpec spec;
        spec.width = sizes[i % 6][0];
        spec.height = sizes[i % 6][1];
        spec.seconds = 3;
        spec.audio = (i % 4) != 3;
        spec.videoCodec = k.codec;
        const std::string path = dir.file("clip" + std::to_string(i) + "." + k.ending);
        std::string log;
        if (!MakeClip(path, spec, &log)) {
            std::fprintf(stderr, "cannot make %s: %s\n", path.c_str(), log.c_str());
            std::exit(1);
        }
        files.push_back(path);
    }
    return files;
}

// Runs a program with its output thrown away; true when it exits 0.
bool RunQuietly(const std::vector<std::string>& argv) {
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool ProbeInProcess(const std::string& file) {
    v2p_s* handle = v2p_open(file.c_str());
    if (!handle) return false;
    unsigned char* rgb = nullptr;
    const bool ok = v2p_getbitmap(handle, &rgb) == 0;
    std::free(rgb);
    v2p_close(handle);
    return ok;
}

double MedianSeconds(const std::vector<std::string>& files, int rounds,
                     const std::function<bool(const std::string&)>& probe) {
    for (const auto& f : files) {
        if (!probe(f)) {
            std::fprintf(stderr, "probe failed on %s\n", f.c_str());
            std::exit(1);
        }
    }
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (const auto& f : files) probe(f);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    av_log_set_level(AV_LOG_FATAL);
    TempDir dir;
    std::printf("generating 50 clips...\n");
    std::fflush(stdout);
    const std::vector<std::string> files = MakeFiles(dir);

    const double inProcess = MedianSeconds(files, rounds, ProbeInProcess);
    const double child = MedianSeconds(files, rounds, [](const std::string& f) {
        return RunQuietly({MAVELIN_PROBETHUMB, f});
    });
    const double ffprobe = MedianSeconds(files, rounds, [](const std::string& f) {
        return RunQuietly({"ffprobe", "-v", "error", "-show_format", "-show_streams", f});
    });

    std::printf("50 files, median of %d rounds\n", rounds);
    std::printf("ffprobe                      %8.3f s\n", ffprobe);
    std::printf("in-process probe+thumbnail   %8.3f s   ratio %.2f\n", inProcess, inProcess / ffprobe);
    std::printf("probethumb child             %8.3f s   ratio %.2f\n", child, child / ffprobe);
    std::printf("goal: ratio at most 1.50\n");
    PrintFigure("in-process probe / ffprobe", inProcess / ffprobe, "<= 1.5");
    PrintFigure("probethumb child / ffprobe", child / ffprobe, "");
    return 0;
}
