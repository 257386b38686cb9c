/*
 * Makes test clips whose pictures carry a binary frame counter in a row of blocks and a corner
 * square that flashes together with a 1 kHz tone. It reads the counter and the flash back from
 * decoded gray frames and builds a vidconvert command line for such a clip. MakeCounterClip and
 * ReadCounterPictures share the block layout and the fixed width of 352, so both must change
 * together.
 */
#include "counter_clip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "run_command.h"
#include "temp_dir.h"
#include "test_bundle.h"

namespace {

// Twelve bits count frames 0 to 4095 before wrapping.
constexpr int kCounterBits = 12;
constexpr int kBlock = 16;       // a counter bit's block, one macroblock
constexpr int kFlashFrames = 5;  // 0.2 s at 25

}  // namespace

const ClipStandard kCounterPal{true, "25", "25", 288, 15, 250, 25.0};
const ClipStandard kCounterNtsc{false, "30000/1001", "29.9", 240, 18, 300, 30000.0 / 1001.0};

bool MakeCounterClip(const std::string& path, const ClipStandard& s, int frames, std::string* log) {
    const double seconds = frames / s.framesPerSecond;
    // A .mpg path gets MPEG-2 video with MP2 sound; any other path gets H.264 with AAC.
    const bool programStream = path.size() > 4 && path.compare(path.size() - 4, 4, ".mpg") == 0;
    std::string picture = "testsrc2=size=352x" + std::to_string(s.height) + ":rate=" + s.rate +
                          ",drawbox=x=0:y=0:w=" + std::to_string(kCounterBits * kBlock) +
                          ":h=" + std::to_string(kBlock) + ":color=black:t=fill";
    // Bit b's block starts at x = 16·b and is white when floor(n / 2^b) is odd; frame 5 (binary
    // 101) lights blocks 0 and 2.
    for (int bit = 0; bit < kCounterBits; ++bit) {
        picture += ",drawbox=x=" + std::to_string(bit * kBlock) + ":y=0:w=" + std::to_string(kBlock) +
                   ":h=" + std::to_string(kBlock) + ":color=white:t=fill:enable='mod(floor(n/" +
                   std::to_string(1 << bit) + "),2)'";
    }
    // A 32 by 32 square at x 320 to 351 along the bottom is painted black, then white for the
    // first kFlashFrames frames of every flashEvery frames.
    const std::string corner = "x=320:y=" + std::to_string(s.height - 32) + ":w=32:h=32";
    picture += ",drawbox=" + corner + ":color=black:t=fill,drawbox=" + corner +
               ":color=white:t=fill:enable='lt(mod(n," + std::to_string(s.flashEvery) + ")," +
               std::to_string(kFlashFrames) + ")'";
    char period[32];
    // The tone repeats with the same period in seconds, for example "1.000000" for flashEvery 25
    // at 25 frames a second, and sounds for the first 0.2 s of each period.
    snprintf(period, sizeof period, "%.6f", s.flashEvery / s.framesPerSecond);
    const std::string sound = std::string("aevalsrc='if(lt(mod(t,") + period +
                              "),0.2),0.5*sin(2*PI*1000*t),0)':s=48000:d=" + std::to_string(seconds);
    // testsrc2 is given no duration, so -frames:v is what ends the picture at `frames`.
    const CommandResult r = RunCommand({"ffmpeg",    "-hide_banner",
                                        "-nostdin",  "-loglevel",
                                        "error",     "-y",
                                        "-f",        "lavfi",
                                        "-i",        picture,
                                        "-f",        "lavfi",
                                        "-i",        sound,
                                        "-frames:v", std::to_string(frames),
                                        "-t",        std::to_string(seconds),
                                        "-c:v",      programStream ? "mpeg2video" : "libx264",
                                        "-preset",   "ultrafast",
                                        "-g",        "48",
                                        "-pix_fmt",  "yuv420p",
                                        "-c:a",      programStream ? "mp2" : "aac",
                                        "-ac",       "2",
                                        path});
    if (log) *log = r.output;
    return r.exitCode == 0;
}

std::vector<CounterPicture> ReadCounterPictures(const std::string& file, int height, const std::string& scratch) {
    const CommandResult r = RunCommand({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-i", file,
                                        "-f", "rawvideo", "-pix_fmt", "gray", scratch});
    if (r.exitCode != 0) return {};
    const std::string raw = ReadWholeFile(scratch);
    // Each decoded frame is 352·height one-byte gray samples; a trailing partial frame is ignored.
    const size_t size = 352u * static_cast<size_t>(height);
    std::vector<CounterPicture> pictures;
    for (size_t at = 0; at + size <= raw.size(); at += size) {
        const auto luma = [&](int x, int y) {
            return static_cast<uint8_t>(raw[at + static_cast<size_t>(y) * 352 + x]);
        };
        CounterPicture p;
        for (int bit = 0; bit < kCounterBits; ++bit)
            if (luma(bit * kBlock + kBlock / 2, kBlock / 2) > 128) p.counter |= 1 << bit;
        // (336, height - 16) is the centre of the flash square.
        p.flash = luma(336, height - 16) > 128;
        pictures.push_back(p);
    }
    return pictures;
}

void ExpectCountingFrom(const std::vector<CounterPicture>& pictures, int first, long long count) {
    // ASSERT_ returns only from this function, so the caller must check HasFatalFailure to stop.
    // The counters must run first, first + 1 and so on, with no gap.
    ASSERT_EQ(count, static_cast<long long>(pictures.size()));
    for (size_t i = 0; i < pictures.size(); ++i)
        ASSERT_EQ(first + static_cast<int>(i), pictures[i].counter) << "picture " << i;
}

std::vector<std::string> CounterConvertCommand(const std::string& source, const std::string& m2v,
                                               const std::string& ac3, const ClipStandard& s,
                                               const std::vector<std::string>& extra) {
    // Runs the build's vidconvert directly rather than a session's copy; the `extra` words go
    // after both outputs.
    std::vector<std::string> words = {BuildBundleDir() + "/Contents/MacOS/vidconvert", "-y", "-i", source, "-f",
                                      "mpeg1video", "-vcodec", "mpeg2video", "-b", "3145728", "-r", s.rateText, "-s",
                                      "352x" + std::to_string(s.height), "-aspect", "4:3", "-qmin", "2", "-qmax", "31",
                                      "-qscale", "3", m2v, "-f", "ac3", "-ac", "2", "-r", s.rateText, "-ar", "48000",
                                      "-ab", "128", ac3};
    words.insert(words.end(), extra.begin(), extra.end());
    words.push_back("-@");
    return words;
}
