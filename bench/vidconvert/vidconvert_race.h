#pragma once
// What the vidconvert benchmarks share: timing a child program, and racing a vidconvert
// command against ffmpeg run directly with the arguments vidconvert would give it.
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "../bench_figure.h"
#include "ChildSpawn.h"
#include "FfmpegCommand.h"
#include "VidConvertArgs.h"

// Runs argv with its output thrown away; returns the wall time in seconds, -1 on failure.
inline double TimedRun(const std::vector<std::string>& argv,
                       const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    ChildSpawnOptions options;
    options.stdoutPath = "/dev/null";
    options.pipeStderr = false;
    options.environment = environment;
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

// Runs the vidconvert command `words` (words[0] the program) and ffmpeg with the arguments
// vidconvert would run, reading `directSource` in place of the command's source (empty:
// the same), alternating for three rounds since the machine's load changes while we
// measure. Prints each round and the median ratio vidconvert / ffmpeg as figure
// `figure`. False when a command is refused or a conversion fails.
inline bool RaceAgainstFfmpeg(const std::vector<std::string>& words, const std::string& directSource,
                              const char* figure, const char* goal) {
    std::vector<const char*> wordPointers;
    for (const auto& w : words) wordPointers.push_back(w.c_str());
    ConvertRequest request;
    std::string error;
    if (!ParseConvertArgs(static_cast<int>(wordPointers.size()), wordPointers.data(), &request, &error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    if (!directSource.empty()) request.source = directSource;
    std::vector<std::string> direct = FfmpegArguments(request);
    direct.insert(direct.begin(), "ffmpeg");

    std::vector<double> ratios;
    const int rounds = 3;
    for (int round = 0; round < rounds; ++round) {
        const double c = TimedRun(words);
        const double d = TimedRun(direct);
        if (c < 0 || d < 0) {
            fprintf(stderr, "a conversion failed\n");
            return false;
        }
        printf("round %d: vidconvert %.2f s, ffmpeg %.2f s, ratio %.3f\n", round + 1, c, d, c / d);
        fflush(stdout);
        ratios.push_back(c / d);
    }
    std::sort(ratios.begin(), ratios.end());
    printf("wall-time ratio vidconvert / ffmpeg (median of %d rounds): %.3f (goal %s)\n", rounds,
           ratios[ratios.size() / 2], goal);
    PrintFigure(figure, ratios[ratios.size() / 2], goal);
    return true;
}
