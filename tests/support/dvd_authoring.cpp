/*
 * Builds DVD-Video folders for tests by running external tools in sequence. ffmpeg encodes
 * generated picture and sound, mplex multiplexes them, and dvdauthor adds the titles and then
 * writes the table of contents. Both public functions only assemble argument lists and pass them
 * to RunSteps, which runs them in order.
 */
#include "dvd_authoring.h"

#include <cstdlib>
#include <vector>

#include "av_sync_measure.h"
#include "run_command.h"

namespace {

// dvdauthor takes the television standard from its environment.
bool RunSteps(const std::vector<std::vector<std::string>>& steps, bool pal, std::string* log) {
    // Steps run in the listed order because each one reads the file the step before it wrote. The
    // first nonzero exit ends the run, so no later step runs against a missing file.
    for (const auto& argv : steps) {
        const CommandResult r = RunCommand(argv, {{"VIDEO_FORMAT", pal ? "PAL" : "NTSC"}});
        if (r.exitCode != 0) {
            // Only the failing program's name and output are kept, e.g. "mplex: ...". A null log
            // drops them.
            if (log) *log = argv[0] + ": " + r.output;
            return false;
        }
    }
    return true;
}

}  // namespace

bool AuthorDvdFromStreams(const std::string& m2v, const std::string& ac3, const std::string& mpg,
                          const std::string& folder, bool pal, std::string* log) {
    const std::vector<std::vector<std::string>> steps = {
        {"mplex", "-v", "0", "-f", "8", "-o", mpg, m2v, ac3},
        {"dvdauthor", "-o", folder, "-t", mpg},
        {"dvdauthor", "-o", folder, "-T"},
    };
    return RunSteps(steps, pal, log);
}

bool AuthorDvdFolder(const std::string& work_dir, const std::string& folder, const DvdClipSpec& spec,
                     std::string* log) {
    const std::string rate = spec.pal ? "25" : "30000/1001";
    const std::string size = std::to_string(spec.width) + "x" + std::to_string(spec.height);
    const std::string seconds = std::to_string(spec.seconds);
    const std::string m2v = work_dir + "/dvd_clip.m2v", ac3 = work_dir + "/dvd_clip.ac3",
                      mpg = work_dir + "/dvd_clip.mpg";
    std::string picture = "testsrc2=size=" + size + ":rate=" + rate + ":duration=" + seconds;
    std::string sound = "sine=frequency=440:sample_rate=48000:duration=" + seconds;
    // A flash position of 0 or more replaces both the test pattern and the tone. Both streams then
    // come from the flash and beep sources rather than just one of them.
    if (spec.flashAt >= 0) {
        picture = FlashSource(size, rate, spec.seconds, spec.flashAt);
        sound = BeepSource(spec.seconds, spec.flashAt);
    }
    std::vector<std::string> author = {"dvdauthor", "-o", folder};
    // Each title gets its own -t followed by the same multiplexed file once per cell. For 2 titles
    // of 3 cells the list ends "-t mpg mpg mpg -t mpg mpg mpg".
    for (int t = 0; t < spec.titles; ++t) {
        author.push_back("-t");
        for (int c = 0; c < spec.cellsPerTitle; ++c) author.push_back(mpg);
    }
    const std::vector<std::vector<std::string>> steps = {
        {"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
         picture, "-c:v", "mpeg2video", "-b:v", "1500k",
         "-maxrate", "6M", "-bufsize", "1835k", "-g", spec.pal ? "15" : "18", "-aspect", spec.wide ? "16:9" : "4:3",
         "-f", "mpeg2video", m2v},
        {"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i", sound, "-ac", "2", "-c:a", "ac3", "-b:a", "128k", ac3},
        {"mplex", "-v", "0", "-f", "8", "-o", mpg, m2v, ac3},
        author,
        {"dvdauthor", "-o", folder, "-T"},
    };
    return RunSteps(steps, spec.pal, log);
}
