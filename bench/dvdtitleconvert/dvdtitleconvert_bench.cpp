// Authors a 60-second NTSC 4:3 DVD title (720x480 MPEG-2 with AC-3 sound) with ffmpeg and
// dvdauthor, then converts it for a PAL 16:9 disc twice per round, alternating: with
// vidconvert given the title's IFO (the command the authoring engine writes), and with
// ffmpeg given the title's VOB file and the very arguments vidconvert would run. Prints the
// wall times and the ratio vidconvert / ffmpeg (goal: at most 1.2), the median over three
// rounds.
//   dvdtitleconvert_bench [work-folder]   (default: a new folder under /tmp, removed after)
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "vidconvert_race.h"

namespace {

// dvdauthor takes the television standard from the environment.
const std::vector<std::pair<std::string, std::string>> kNtsc = {{"VIDEO_FORMAT", "NTSC"}};

bool Author(const std::string& folder) {
    const std::string mpg = folder + "/title.mpg", disc = folder + "/disc";
    return TimedRun({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                     "testsrc2=size=720x480:rate=30000/1001:duration=60", "-f", "lavfi", "-i",
                     "sine=frequency=440:sample_rate=48000:duration=60", "-target", "ntsc-dvd", "-aspect", "4:3",
                     "-b:a", "192k", mpg}) >= 0 &&
           TimedRun({"dvdauthor", "-o", disc, "-t", mpg}, kNtsc) >= 0 &&
           TimedRun({"dvdauthor", "-o", disc, "-T"}, kNtsc) >= 0;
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
    if (!RaceAgainstFfmpeg(words, vob, "DVD title: vidconvert / ffmpeg", "<= 1.2")) return 1;
    if (ownFolder) std::filesystem::remove_all(folder);
    return 0;
}
