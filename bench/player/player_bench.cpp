// Plays a generated 20-second 1280x720 clip with sound through the preview player,
// as a window would (player thread plus a GUI-side copy of the surface on every
// position change), and prints the CPU time it took per second of playback next to
// what `ffmpeg -re` needs to decode the same clip to the null output in the same run.
#include "../bench_figure.h"
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "avp_player.h"

extern char** environ;

namespace {

constexpr int kClipSeconds = 20;
constexpr int kPreviewWidth = 640;
constexpr int kPreviewHeight = 360;

struct ChildRun {
    int exitCode = -1;
    double cpuSeconds = 0;
    double wallSeconds = 0;
};

// Converts a timeval to seconds, e.g. 2 s and 500000 µs give 2.5.
double Seconds(const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; }

double CpuSeconds(const rusage& ru) { return Seconds(ru.ru_utime) + Seconds(ru.ru_stime); }

// Runs a program from an argument vector with its output discarded.
ChildRun Run(const std::vector<std::string>& args) {
    // exitCode stays -1 when the spawn fails or the child does not exit normally (a signal, for
    // instance); wallSeconds is filled in either way.
    ChildRun result;
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input, output and error all go to /dev/null, so the child neither reads the
    // terminal nor adds to the printed report.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // posix_spawnp searches PATH for argv[0], so "ffmpeg" needs no full path.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage ru{};
        // wait4 returns the child's own resource usage, which is what reference.cpuSeconds reports
        // for ffmpeg.
        if (wait4(pid, &status, 0, &ru) == pid && WIFEXITED(status)) {
            result.exitCode = WEXITSTATUS(status);
            result.cpuSeconds = CpuSeconds(ru);
        }
    }
    result.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

// Shared between the callback given to avp_run and the polling loop in main, hence atomics.
std::atomic<int> g_refreshes{0};
std::atomic<double> g_position{0};

void OnRefresh(void*) {
    g_position = avp_get_cur_pos();
    g_refreshes++;
}

// RUSAGE_SELF sums every thread of this process, so the figure covers both the player thread and
// the copying loop; waited-for children such as the ffmpeg runs are not included.
double ProcessCpuSeconds() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return CpuSeconds(ru);
}

}  // namespace

int main() {
    char pattern[] = "/tmp/player_bench_XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::string dir = pattern;
    const std::string clip = dir + "/clip.mp4";
    const std::string seconds = std::to_string(kClipSeconds);
    printf("Making a %d-second 1280x720 H.264 clip with AC-3 sound...\n", kClipSeconds);
    // The clip is made before cpuBefore is read, so its cost is kept out of the player figure.
    if (Run({"ffmpeg", "-nostdin", "-y", "-f", "lavfi", "-i",
             "testsrc2=size=1280x720:rate=25:duration=" + seconds, "-f", "lavfi", "-i",
             "sine=frequency=440:sample_rate=48000:duration=" + seconds, "-c:v", "libx264",
             "-preset", "veryfast", "-pix_fmt", "yuv420p", "-c:a", "ac3", "-ac", "2", clip})
            .exitCode != 0) {
        fprintf(stderr, "ffmpeg could not make the clip\n");
        return 1;
    }

    const double cpuBefore = ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    std::thread player([&clip] {
        if (avp_init(kPreviewWidth, kPreviewHeight) && avp_open(clip.c_str()))
            avp_run(OnRefresh, nullptr);
    });
    // The GUI side: copy the surface on every refresh, as the windows do (rows of
    // 640 x 3 bytes need no padding).
    std::vector<unsigned char> copy(static_cast<size_t>(kPreviewWidth) * kPreviewHeight * 3);
    // The number of refreshes already handled; a surface is copied only when the count has moved
    // past it.
    int seen = 0;
    // Stops when playback reaches the clip's end or after three times the clip length (60 s), so a
    // stalled player cannot hang the run.
    while (g_position < kClipSeconds &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(kClipSeconds * 3)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (g_refreshes == seen) continue;
        seen = g_refreshes;
        // The surface is copied only while it is locked; a null return skips that refresh.
        if (const unsigned char* pixels = avp_lock()) {
            for (size_t i = 0; i < copy.size(); i += 3) {
                // Each 3-byte pixel is copied with its first and third bytes swapped, reversing
                // the channel order.
                copy[i] = pixels[i + 2];
                copy[i + 1] = pixels[i + 1];
                copy[i + 2] = pixels[i];
            }
            avp_unlock();
        }
    }
    // Read before avp_stop, so the figure is the position reached by the polling loop.
    const double played = g_position;
    avp_stop();
    player.join();
    avp_deinit();
    const double playerWall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double playerCpu = ProcessCpuSeconds() - cpuBefore;

    // With -re, ffmpeg reads the input at its native rate, so its 20 s of wall time can be
    // compared with the player's.
    const ChildRun reference = Run({"ffmpeg", "-nostdin", "-re", "-i", clip, "-f", "null", "-"});
    std::filesystem::remove_all(dir);
    if (reference.exitCode != 0) {
        fprintf(stderr, "ffmpeg -re could not decode the clip\n");
        return 1;
    }

    printf("\npreview player: %.2f s played in %.2f s, %d refreshes, CPU %.2f s = %.3f s per second "
           "of playback\n",
           played, playerWall, g_refreshes.load(), playerCpu, playerCpu / played);
    printf("ffmpeg -re to null: %.2f s wall, CPU %.2f s = %.3f s per second of playback\n",
           reference.wallSeconds, reference.cpuSeconds, reference.cpuSeconds / kClipSeconds);
    // CPU seconds per second of playback for each side, divided; e.g. 4 s of player CPU over 20 s
    // played is 0.2, and 2 s of ffmpeg CPU over 20 s is 0.1, giving a ratio of 2.0.
    printf("ratio player / ffmpeg: %.2f\n",
           (playerCpu / played) / (reference.cpuSeconds / kClipSeconds));
    PrintFigure("player CPU per second / ffmpeg -re", (playerCpu / played) / (reference.cpuSeconds / kClipSeconds), "");
    return 0;
}
