/*
 * Checks that vidconvert's command line is read into a ConvertRequest and refused when it asks for
 * something it cannot honour, that the request becomes an ffmpeg argument list with DVD limits
 * applied and the segment cut in the right place for seekable and piped sources, and that ffmpeg's
 * progress output is relayed as time lines. Parse and kTitleCommand feed most tests, and After is
 * how the generated arguments are inspected.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "FfmpegCommand.h"
#include "ProgressRelay.h"
#include "VidConvertArgs.h"
#include "temp_dir.h"
#include "test_bundle.h"

namespace {

// Puts "vidconvert" in argv[0] as a real argv would have it; the pointers come from c_str of
// `words`, so they stay valid only while the caller's vector lives, which covers the single call
// below.
bool Parse(const std::vector<std::string>& words, ConvertRequest* request, std::string* error) {
    std::vector<const char*> argv = {"vidconvert"};
    for (const auto& w : words) argv.push_back(w.c_str());
    return ParseConvertArgs(static_cast<int>(argv.size()), argv.data(), request, error);
}

const std::vector<std::string> kTitleCommand = {
    "-y", "-i", "/in/my \"clip\".mp4", "-f", "mpeg1video", "-vcodec", "mpeg2video", "-b", "10485760",
    "-r", "29.9", "-s", "1200x480", "-cropleft", "240", "-cropright", "240", "-aspect", "16:9",
    "-qmin", "2", "-qmax", "31", "-qscale", "2", "/t/title0_01_00.vob.m2v",
    "-f", "ac3", "-ac", "2", "-r", "29.9", "-ar", "48000", "-ab", "128", "/t/title0_01_00.vob.ac3",
    "-ss", "01:02:05", "-t", "75", "-@"};

TEST(VidConvertArgs, ReadsTheTitleCommand) {
    ConvertRequest r;
    std::string error;
    // The -b value is kept as given here; the cap to a DVD rate only shows in FfmpegArguments.
    ASSERT_TRUE(Parse(kTitleCommand, &r, &error)) << error;
    EXPECT_TRUE(r.overwrite);
    EXPECT_EQ(r.source, "/in/my \"clip\".mp4");
    EXPECT_EQ(r.start, "01:02:05");
    EXPECT_EQ(r.length, "75");
    ASSERT_EQ(r.outputs.size(), 2u);
    const ConvertOutput& v = r.outputs[0];
    EXPECT_EQ(v.kind, OutputKind::Video);
    EXPECT_EQ(v.path, "/t/title0_01_00.vob.m2v");
    EXPECT_EQ(v.bitrate, 10485760);
    EXPECT_EQ(v.frameRate, "29.9");
    EXPECT_EQ(v.width, 1200);
    EXPECT_EQ(v.height, 480);
    EXPECT_EQ(v.cropLeft, 240);
    EXPECT_EQ(v.cropRight, 240);
    EXPECT_EQ(v.aspect, "16:9");
    EXPECT_EQ(v.qscale, 2);
    const ConvertOutput& a = r.outputs[1];
    EXPECT_EQ(a.kind, OutputKind::Audio);
    EXPECT_EQ(a.channels, 2);
    EXPECT_EQ(a.sampleRate, 48000);
    EXPECT_EQ(a.audioKbits, 128);
}

// Here -ss comes before -y and -i, so a segment start is accepted ahead of the source as well as
// after the outputs.
TEST(VidConvertArgs, ReadsTheMenuMusicCommand) {
    ConvertRequest r;
    std::string error;
    ASSERT_TRUE(Parse({"-ss", "00:00:00", "-y", "-i", "/m/song.mp3", "-f", "ac3", "-ac", "2", "-r", "25",
                       "-ar", "48000", "/tmp/menu.ac3", "-@"},
                      &r, &error))
        << error;
    EXPECT_EQ(r.start, "00:00:00");
    ASSERT_EQ(r.outputs.size(), 1u);
    EXPECT_EQ(r.outputs[0].kind, OutputKind::Audio);
}

TEST(VidConvertArgs, RefusesWhatItCannotHonour) {
    // Each line breaks one rule: no source or output, output before -i, two sources, unknown
    // option, option missing its value, bitrate with a suffix, frame rate 50, size without an x or
    // with zero width, aspect 2:1, qmin 0, negative padding, sample rate 44100, malformed or
    // negative time, a non-DVD format or extension, the source as output, a repeated output, a
    // video option on audio or the reverse, options after the last output, words after -@, an
    // empty source.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"-y"},
        {"-i", "a.mp4"},
        {"out.m2v", "-i", "a.mp4"},
        {"-i", "a.mp4", "-i", "b.mp4", "o.m2v"},
        {"-i", "a.mp4", "-unknown", "1", "o.m2v"},
        {"-i", "a.mp4", "-b"},
        {"-i", "a.mp4", "-b", "12k", "o.m2v"},
        {"-i", "a.mp4", "-r", "50", "o.m2v"},
        {"-i", "a.mp4", "-s", "720", "o.m2v"},
        {"-i", "a.mp4", "-s", "0x576", "o.m2v"},
        {"-i", "a.mp4", "-aspect", "2:1", "o.m2v"},
        {"-i", "a.mp4", "-qmin", "0", "o.m2v"},
        {"-i", "a.mp4", "-padtop", "-4", "o.m2v"},
        {"-i", "a.mp4", "-ar", "44100", "o.ac3"},
        {"-i", "a.mp4", "-ss", "1:x", "o.m2v"},
        {"-i", "a.mp4", "-t", "", "o.m2v"},
        {"-i", "a.mp4", "-ss", "-5", "o.m2v"},
        {"-i", "a.mp4", "-f", "avi", "o.avi"},
        {"-i", "a.mp4", "o.avi"},
        {"-i", "a.mp4", "a.mp4"},
        {"-i", "a.mp4", "o.m2v", "o.m2v"},
        {"-i", "a.mp4", "-f", "ac3", "-s", "720x576", "o.ac3"},
        {"-i", "a.mp4", "-ab", "128", "o.m2v"},
        {"-i", "a.mp4", "o.m2v", "-b", "6000000"},
        {"-i", "a.mp4", "o.m2v", "-@", "more.m2v"},
        {"-i", "", "o.m2v"},
    };
    for (const auto& words : bad) {
        ConvertRequest r;
        std::string error;
        std::string joined;
        for (const auto& w : words) joined += w + " ";
        // Both a false result and a non-empty message are required, so a refusal never comes
        // without a reason.
        EXPECT_FALSE(Parse(words, &r, &error)) << joined;
        EXPECT_FALSE(error.empty()) << joined;
    }
}

TEST(VidConvertArgs, TimeTexts) {
    for (const char* good : {"0", "75", "12.5", "01:02:05", "1:2", "00:00:00.040"})
        EXPECT_TRUE(IsTimeText(good)) << good;
    // Rejects empty fields, more than three fields, a dot with no digit on one side, exponents, a
    // fraction in any field but the last, and trailing blanks.
    for (const char* bad : {"", "-1", "1::2", "1:2:3:4", ".5", "5.", "1e3", "1:2.5:3", "01:02:05 "})
        EXPECT_FALSE(IsTimeText(bad)) << bad;
}

struct FilterCase {
    std::vector<std::string> options;
    std::string filter;
};

TEST(FfmpegCommand, CropsThenScalesThenPads) {
    // -s is the size before cropping: 1200x576 less 240 on each side scales to 1200-480=720 by
    // 576, and 840x540 cropped by 60 twice scales to 720:540, then pads 18 above and below to
    // 720:576. With no -s the size follows the frame rate: 25 gives 720:576, 29.9 gives 720:480.
    const FilterCase cases[] = {
        {{"-r", "25", "-s", "720x576"}, "scale=720:576"},
        {{"-r", "25"}, "scale=720:576"},
        {{"-r", "29.9"}, "scale=720:480"},
        {{"-s", "720x432", "-padtop", "72", "-padbottom", "72"}, "scale=720:432,pad=720:576:0:72:black"},
        {{"-s", "540x480", "-padleft", "90", "-padright", "90"}, "scale=540:480,pad=720:480:90:0:black"},
        {{"-s", "1200x576", "-cropleft", "240", "-cropright", "240"}, "crop=iw-480:ih-0:240:0,scale=720:576"},
        {{"-s", "720x656", "-croptop", "40", "-cropbottom", "40"}, "crop=iw-0:ih-80:0:40,scale=720:576"},
        {{"-s", "840x540", "-cropleft", "60", "-cropright", "60", "-padtop", "18", "-padbottom", "18"},
         "crop=iw-120:ih-0:60:0,scale=720:540,pad=720:576:0:18:black"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words = {"-i", "in.mp4"};
        words.insert(words.end(), c.options.begin(), c.options.end());
        words.push_back("out.m2v");
        ConvertRequest r;
        std::string error;
        ASSERT_TRUE(Parse(words, &r, &error)) << error;
        EXPECT_EQ(VideoFilter(r.outputs[0]), c.filter);
    }
}

// The value that follows `option` in `args`, or "" when it is absent.
std::string After(const std::vector<std::string>& args, const std::string& option, size_t from = 0) {
    // `from` must not pass args.size(); the search starts there so a later occurrence of the same
    // option can be reached.
    auto it = std::find(args.begin() + from, args.end(), option);
    return it != args.end() && it + 1 != args.end() ? *(it + 1) : std::string();
}

// A pipe cannot be sought in and ffmpeg then drops an input's -ss and -t: each output cuts
// the segment instead, and reads the input the way the pipe's input says.
TEST(FfmpegCommand, APipedSourceHasTheSegmentCutByEachOutput) {
    ConvertRequest r;
    std::string error;
    ASSERT_TRUE(Parse(kTitleCommand, &r, &error)) << error;
    FfmpegInput pipe;
    pipe.options = {"-f", "mpeg"};
    pipe.url = "pipe:0";
    pipe.audioMap = "0:i:0x80";
    pipe.seekable = false;
    const auto args = FfmpegArguments(r, pipe);
    // Index of the first -i; the pipe's own input options must sit just before it, not among the
    // outputs.
    const size_t input = std::find(args.begin(), args.end(), "-i") - args.begin();
    EXPECT_EQ(After(args, "-i"), "pipe:0");
    EXPECT_EQ(args[input - 2], "-f");
    EXPECT_EQ(args[input - 1], "mpeg");
    EXPECT_EQ(After(args, "-map", input), "0:v:0");
    const size_t video = std::find(args.begin(), args.end(), "file:/t/title0_01_00.vob.m2v") - args.begin();
    const size_t audio = std::find(args.begin(), args.end(), "file:/t/title0_01_00.vob.ac3") - args.begin();
    ASSERT_LT(video, audio);
    ASSERT_LT(audio, args.size());
    // The first -map after the video output is the audio mapping taken from the pipe's audioMap,
    // so the audio output reads the stream the pipe names.
    EXPECT_EQ(After(args, "-map", video), "0:i:0x80");
    for (size_t output : {video, audio}) {
        // Searching from the previous boundary finds the -ss and -t that belong to this output,
        // not those of an earlier one.
        const size_t from = output == video ? input : video;
        const size_t ss = std::find(args.begin() + from, args.end(), "-ss") - args.begin();
        const size_t t = std::find(args.begin() + from, args.end(), "-t") - args.begin();
        EXPECT_LT(ss, output);
        EXPECT_LT(t, output);
        EXPECT_EQ(args[ss + 1], "01:02:05");
        EXPECT_EQ(args[t + 1], "75");
    }
    // No -ss may precede -i, since ffmpeg would ignore it on an input it cannot seek.
    EXPECT_EQ(std::find(args.begin(), args.begin() + input, "-ss"), args.begin() + input);
}

TEST(FfmpegCommand, KeepsTheOutputDvdLegal) {
    ConvertRequest r;
    std::string error;
    ASSERT_TRUE(Parse(kTitleCommand, &r, &error)) << error;
    const auto args = FfmpegArguments(r);
    // The segment applies to the source: both stand before -i.
    const auto input = std::find(args.begin(), args.end(), "-i") - args.begin();
    EXPECT_LT(std::find(args.begin(), args.end(), "-ss") - args.begin(), input);
    EXPECT_LT(std::find(args.begin(), args.end(), "-t") - args.begin(), input);
    EXPECT_EQ(After(args, "-ss"), "01:02:05");
    EXPECT_EQ(After(args, "-i"), "file:/in/my \"clip\".mp4");
    // 29.9 on the command line becomes the exact NTSC rate, and an fps filter is placed ahead of
    // the crop so frames are retimed before any resizing.
    EXPECT_EQ(After(args, "-r"), "30000/1001");
    EXPECT_EQ(After(args, "-vf").rfind("fps=30000/1001,crop=", 0), 0u) << After(args, "-vf");
    EXPECT_EQ(After(args, "-g"), "18");
    // The requested 10485760 is lowered to 8000000; the rc_init_occupancy below is half the
    // 1835008 buffer size.
    EXPECT_EQ(After(args, "-b:v"), "8000000");
    EXPECT_EQ(After(args, "-maxrate"), "9000000");
    EXPECT_EQ(After(args, "-bufsize"), "1835008");
    EXPECT_EQ(After(args, "-rc_init_occupancy"), "917504");
    EXPECT_EQ(After(args, "-aspect"), "16:9");
    EXPECT_EQ(After(args, "-b:a"), "128k");
    EXPECT_EQ(After(args, "-ar"), "48000");
    EXPECT_EQ(After(args, "-c:a"), "ac3");
    EXPECT_NE(std::find(args.begin(), args.end(), "file:/t/title0_01_00.vob.m2v"), args.end());
    EXPECT_NE(std::find(args.begin(), args.end(), "file:/t/title0_01_00.vob.ac3"), args.end());
    EXPECT_NE(std::find(args.begin(), args.end(), "-y"), args.end());

    ConvertRequest pal;
    ASSERT_TRUE(Parse({"-i", "a.mp4", "-b", "3145728", "-r", "25", "v.m2v"}, &pal, &error)) << error;
    const auto palArgs = FfmpegArguments(pal);
    // At 25 frames per second the GOP is 15 instead of 18, and 3145728 lies under the cap so it is
    // passed unchanged.
    EXPECT_EQ(After(palArgs, "-g"), "15");
    EXPECT_EQ(After(palArgs, "-b:v"), "3145728");
    EXPECT_EQ(After(palArgs, "-r"), "25");
    EXPECT_NE(std::find(palArgs.begin(), palArgs.end(), "-n"), palArgs.end());  // no -y: never overwrite
    EXPECT_EQ(std::find(palArgs.begin(), palArgs.end(), "-map")[1], "0:v:0");
}

TEST(ProgressRelay, TurnsFfmpegProgressIntoTimeLines) {
    std::istringstream fixture(ReadWholeFile(SourceDir() + "/tests/dvdauthorlib/fixtures/ffmpeg_progress_pipe.log"));
    ProgressRelay relay;
    std::vector<std::string> printed;
    std::string line;
    while (std::getline(fixture, line)) {
        // Line returns an empty string for lines that produce no report, so only real time lines
        // are collected.
        const std::string out = relay.Line(line);
        if (!out.empty()) printed.push_back(out);
    }
    EXPECT_EQ(printed, (std::vector<std::string>{"|Time>>> 0.31", "|Time>>> 47.61", "|Time>>> 60.02"}));

    ProgressRelay unknown;
    // A time of N/A or a negative time prints nothing at the following progress marker; a valid
    // time prints nothing on its own line and appears at the next marker, 2500000 microseconds
    // shown as 2.50 seconds.
    EXPECT_EQ(unknown.Line("out_time_us=N/A"), "");
    EXPECT_EQ(unknown.Line("progress=continue"), "");
    EXPECT_EQ(unknown.Line("out_time_us=-5000"), "");
    EXPECT_EQ(unknown.Line("progress=continue"), "");
    EXPECT_EQ(unknown.Line("out_time_us=2500000"), "");
    EXPECT_EQ(unknown.Line("progress=end"), "|Time>>> 2.50");
}

}  // namespace
