/*
 * Builds ffmpeg command lines and runs them with RunCommand. Success is ffmpeg's exit status 0,
 * and ffmpeg's output goes back through the optional log. MakeClip is the base: a lavfi test
 * pattern, an optional sine tone, then the codecs, container and extra arguments, with the output
 * path last. MakeTurnedClip calls it, then makes a stream-copying pass that adds a rotate tag. The
 * picture makers each render a single frame.
 */
#include "media_fixtures.h"

#include <cmath>

#include "run_command.h"

bool MakeClip(const std::string& path, const ClipSpec& spec, std::string* log) {
    const std::string size = std::to_string(spec.width) + "x" + std::to_string(spec.height);
    const std::string duration = std::to_string(spec.seconds);
    // The picture filter is joined with a comma, so it is chained onto the testsrc2 source in the
    // same filter graph.
    std::vector<std::string> argv = {"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y",
                                     "-f", "lavfi", "-i",
                                     "testsrc2=size=" + size + ":rate=" + spec.rate + ":duration=" + duration +
                                         (spec.pictureFilter.empty() ? "" : "," + spec.pictureFilter)};
    // A second lavfi input with the same duration, so the tone ends with the picture.
    if (spec.audio) {
        argv.insert(argv.end(), {"-f", "lavfi", "-i",
                                 "sine=frequency=440:sample_rate=48000:duration=" + duration,
                                 "-ac", "2"});
    }
    argv.insert(argv.end(), {"-c:v", spec.videoCodec, "-pix_fmt", spec.pixelFormat});
    if (spec.audio) argv.insert(argv.end(), {"-c:a", "ac3", "-b:a", "128k"});
    // With no container given, ffmpeg chooses the format from the output path's ending.
    if (!spec.container.empty()) argv.insert(argv.end(), {"-f", spec.container});
    // Extra arguments come after everything else and just before the output path, so they apply to
    // that output.
    argv.insert(argv.end(), spec.extraArgs.begin(), spec.extraArgs.end());
    argv.push_back(path);
    CommandResult r = RunCommand(argv);
    if (log) *log = r.output;
    return r.exitCode == 0;
}

bool MakeTurnedClip(const std::string& path, const ClipSpec& spec, int clockwise, std::string* log) {
    // Turned the other way round for storing; ffmpeg 5.1 writes the tag "rotate" R of a
    // copied stream as a matrix that turns R degrees counter-clockwise.
    const char* storing = clockwise == 90 ? "transpose=cclock" : clockwise == 270 ? "transpose=clock" : "hflip,vflip";
    ClipSpec stored = spec;
    stored.pictureFilter = (spec.pictureFilter.empty() ? "" : spec.pictureFilter + ",") + storing;
    // A separate file is needed because the copy pass reads one file while it writes another.
    const std::string storedPath = path + ".stored.mp4";
    if (!MakeClip(storedPath, stored, log)) return false;
    // The tag is the counter-clockwise angle: clockwise 90 gives 270, 180 gives 180 and 270 gives
    // 90.
    CommandResult r = RunCommand({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-i", storedPath,
                                  "-c", "copy", "-metadata:s:v:0", "rotate=" + std::to_string((360 - clockwise) % 360),
                                  path});
    // When the first pass succeeded, the log holds only the copy pass's output.
    if (log) *log = r.output;
    return r.exitCode == 0;
}

bool MakePicture(const std::string& path, int width, int height, std::string* log) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // A single frame is written; its image format follows from the path's ending.
    CommandResult r = RunCommand({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y",
                                  "-f", "lavfi", "-i", "testsrc2=size=" + size + ":duration=1",
                                  "-frames:v", "1", path});
    if (log) *log = r.output;
    return r.exitCode == 0;
}

std::string CircleFilter(double radius) {
    // In thousandths, so that no locale's decimal comma reaches the expression.
    const long thousandths = std::lround(radius * 1000);
    // In geq, X, Y, W and H are the current plane's own coordinates and size.
    const std::string inside = "lt(hypot(X-W/2,Y-H/2)," + std::to_string(thousandths) + "*min(W,H)/1000)";
    return "format=yuv420p,geq=lum='if(" + inside + ",145,110)':cb='if(" + inside + ",54,128)':cr='if(" + inside +
           ",34,128)'";
}

bool MakeCirclePicture(const std::string& path, int width, int height, double radius, std::string* log) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // A grey colour source, with the circle filter chained onto it.
    CommandResult r = RunCommand({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi",
                                  "-i", "color=c=gray:size=" + size + ":duration=1," + CircleFilter(radius),
                                  "-frames:v", "1", path});
    if (log) *log = r.output;
    return r.exitCode == 0;
}
