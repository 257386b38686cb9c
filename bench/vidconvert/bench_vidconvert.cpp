// Converts one 60-second 1280x720 clip with vidconvert (the title command the authoring
// engine writes) and with the equivalent ffmpeg command run directly, alternating, and
// prints the wall times and the ratio vidconvert / ffmpeg (goal: at most 1.05), the
// median over three alternating rounds.
//   bench_vidconvert [work-folder]   (default: a new folder under /tmp, removed after)
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "vidconvert_race.h"

int main(int argc, char** argv) {
    const bool ownFolder = argc < 2;
    std::string folder = ownFolder ? "/tmp/bench_vidconvert_XXXXXX" : argv[1];
    if (ownFolder && !mkdtemp(folder.data())) return 1;
    const std::string source = folder + "/source 720p.mp4";

    printf("making a 60-second 1280x720 clip...\n");
    fflush(stdout);
    if (TimedRun({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                  "testsrc2=size=1280x720:rate=30000/1001:duration=60", "-f", "lavfi", "-i",
                  "sine=frequency=440:sample_rate=48000:duration=60", "-c:v", "libx264", "-preset", "veryfast",
                  "-pix_fmt", "yuv420p", "-c:a", "aac", "-ac", "2", source}) < 0)
        return 1;

    // The authoring engine's command for a PAL 16:9 title in high quality.
    const std::vector<std::string> words = {
        VIDCONVERT_PATH, "-y", "-i", source, "-f", "mpeg1video", "-vcodec", "mpeg2video", "-b", "10485760",
        "-r", "25", "-s", "720x576", "-aspect", "16:9", "-qmin", "2", "-qmax", "31", "-qscale", "2",
        folder + "/title.m2v", "-f", "ac3", "-ac", "2", "-r", "25", "-ar", "48000", "-ab", "128",
        folder + "/title.ac3", "-@"};
    if (!RaceAgainstFfmpeg(words, std::string(), "vidconvert / ffmpeg", "<= 1.05")) return 1;
    if (ownFolder) std::filesystem::remove_all(folder);
    return 0;
}
