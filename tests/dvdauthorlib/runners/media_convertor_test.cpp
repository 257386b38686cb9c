/*
 * Unit tests for MediaConvertor that need no real encoder. calResize is checked as a function from
 * frame, probe, zoom mode and aspect to the size, crop and pad options. A fake vidconvert script
 * records the words it receives, so the echoed command and the argument list it was split into can
 * be compared. OnChildStdOutWrite is fed single progress lines, and the percentages it reports are
 * checked against a set duration.
 */
#include <atomic>
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>

#include "MediaConvertor.h"
#include "fake_child.h"

namespace {

// Hand-made probe: the duration is whole seconds turned into microseconds, with one video stream
// of the given size. By default it describes a 60-second clip with one sound stream. memset leaves
// the pixel shape at 0/0, which counts as square.
av_info_s Probe(int width, int height, int audioStreams = 1, long long seconds = 60) {
    av_info_s probe;
    memset(&probe, 0, sizeof probe);
    probe.duration = seconds * 1000000;
    probe.video_count = 1;
    probe.first_width = width;
    probe.first_height = height;
    probe.audio_count = audioStreams;
    return probe;
}

struct FitCase {
    int format;  // frame 720x576 (PAL) or 720x480 (NTSC)
    unsigned aspect;
    int width, height, mode;
    // Compared exactly, including the leading and trailing blanks around the options.
    const char* options;
    int sarNum = 0, sarDen = 0;  // the pixel shape the probe found; 0/0 square
};

TEST(MediaConvertor, FitsTheSourceIntoTheFrame) {
    // Letterbox of a 16:9 source on a 4:3 PAL frame keeps 576 × (4/3)/(16/9) = 432 rows and pads
    // (576 − 432)/2 = 72 above and below. A 4:3 source on a 16:9 NTSC frame keeps 720 × 0.75 = 540
    // columns and pads 90 at each side. An odd half-bar gives the top half the total rounded up to
    // even and the bottom the rest: 82 splits 42 + 40, 90 splits 46 + 44.
    const FitCase cases[] = {
        {PAL, 1, 1920, 1080, VIDEO_ZOOM_LETTERBOX, " -s 720x576 "},
        {PAL, 0, 1920, 1080, VIDEO_ZOOM_LETTERBOX, " -s 720x432 -padtop 72 -padbottom 72 "},
        {PAL, 0, 1920, 1080, VIDEO_ZOOM_PAN_SCAN, " -s 1200x576 -cropleft 240 -cropright 240 "},
        {NTSC, 1, 640, 480, VIDEO_ZOOM_LETTERBOX, " -s 540x480 -padleft 90 -padright 90 "},
        {NTSC, 1, 640, 480, VIDEO_ZOOM_PAN_SCAN, " -s 720x600 -croptop 60 -cropbottom 60 "},
        {PAL, 0, 1920, 1080, VIDEO_ZOOM_RESIZE, " -s 720x576 "},
        // Bars of 10 lines in total split 6 and 4; 12 lines split 6 and 6.
        {PAL, 0, 400, 295, VIDEO_ZOOM_LETTERBOX, " -s 720x566 -padtop 6 -padbottom 4 "},
        {PAL, 0, 400, 294, VIDEO_ZOOM_LETTERBOX, " -s 720x564 -padtop 6 -padbottom 6 "},
        // Within 0.02 of the frame's proportion: nothing to fit.
        {PAL, 0, 4030, 3000, VIDEO_ZOOM_LETTERBOX, " -s 720x576 "},
        {PAL, 0, 4030, 3000, VIDEO_ZOOM_PAN_SCAN, " -s 720x576 "},
        // Half the mismatch cut off, half shown as bars.
        {PAL, 0, 1920, 1080, VIDEO_ZOOM_CROP_AND_PAD,
         " -s 960x494 -cropleft 120 -cropright 120 -padtop 42 -padbottom 40 "},
        {NTSC, 1, 640, 480, VIDEO_ZOOM_CROP_AND_PAD,
         " -s 630x548 -croptop 34 -cropbottom 34 -padleft 46 -padright 44 "},
        {PAL, 0, 0, 0, VIDEO_ZOOM_LETTERBOX, " -s 720x576 "},
        // Wide pixels: a 720x576 picture flagged 16:9 already fills a 16:9 frame; on a 4:3
        // frame the cut is in source columns. A 4:3 DVD picture on a 16:9 frame.
        {PAL, 1, 720, 576, VIDEO_ZOOM_LETTERBOX, " -s 720x576 ", 64, 45},
        {PAL, 0, 720, 576, VIDEO_ZOOM_LETTERBOX, " -s 720x432 -padtop 72 -padbottom 72 ", 64, 45},
        {PAL, 0, 720, 576, VIDEO_ZOOM_PAN_SCAN, " -s 900x576 -cropleft 90 -cropright 90 ", 64, 45},
        {NTSC, 1, 720, 480, VIDEO_ZOOM_LETTERBOX, " -s 540x480 -padleft 90 -padright 90 ", 8, 9},
    };
    // The last three wide-pixel cases work from display shape, not stored size: 720 × 64 / (576 ×
    // 45) ≈ 1.78 is 16:9, and 720 × 8 / (480 × 9) ≈ 1.33 is 4:3.
    for (const auto& c : cases) {
        av_info_s probe = Probe(c.width, c.height);
        probe.first_sar_num = c.sarNum;
        probe.first_sar_den = c.sarDen;
        mstring out;
        // NTSC picks the 480-row frame; every other format gets 576 rows.
        MediaConvertor::calResize(720, c.format == NTSC ? 480 : 576, &probe, c.mode, c.aspect, out);
        EXPECT_STREQ(out.c_str(), c.options) << c.width << "x" << c.height << " mode " << c.mode;
    }
}

// A fake converter that records its words, in a folder with a blank, quotes and a
// backslash in its name, handed over as it is.
class ConverterCommandTest : public testing::Test {
protected:
    ConverterCommandTest() {
        const std::string folder = dir.file("tools \"dir\" \\ x");
        mkdir(folder.c_str(), 0755);
        // The script writes each argument on its own line into the args file, so the file shows
        // how the convertor split its command. A missing args file means the script never ran.
        WriteScript(folder + "/vidconvert", "printf '%s\\n' \"$@\" > '" + dir.file("args") + "'");
        tools = folder;
    }
    // Starts `convertor` and returns what it echoed.
    std::string Run(MediaConvertor& convertor, const av_info_s* probe, unsigned start, unsigned end,
                    const char* source = "/in/clip.mp4", int format = PAL, int zoom = VIDEO_ZOOM_LETTERBOX) {
        // Standard output is captured across Start and WaitEnd because the convertor echoes its
        // command there. `started` keeps what Start returned.
        testing::internal::CaptureStdout();
        started = convertor.Start(tools.c_str(), source, "/t/a.m2v", "/t/a.ac3", static_cast<VideoFormat>(format),
                                  probe, zoom, 10485760, 0, 2, 31, start, end);
        std::atomic<int> abort{0};
        convertor.WaitEnd(&abort);
        return testing::internal::GetCapturedStdout();
    }
    std::string Args() { return ReadWholeFile(dir.file("args")); }

    TempDir dir;
    std::string tools;
    bool started = false;
};

TEST_F(ConverterCommandTest, EchoesTheCommandAndRunsItsWords) {
    const av_info_s probe = Probe(1920, 1080);
    MediaConvertor convertor(nullptr, nullptr);
    // Start 3725 and end 3800 become -ss 01:02:05 (3725 s = 1 h 2 min 5 s) and -t 75, their
    // difference. The echo wraps the source path in double quotes without escaping the inner ones.
    // The script still receives that path as one word with its quotes intact.
    EXPECT_EQ(Run(convertor, &probe, 3725, 3800, "/in/my \"best\" clip.mp4"),
              tools + "/vidconvert -y -i \"/in/my \"best\" clip.mp4\" -f mpeg1video -vcodec mpeg2video "
                      "-b 10485760 -r 25  -s 720x432 -padtop 72 -padbottom 72  -aspect 4:3 -qmin 2 -qmax 31 "
                      "-qscale 2 \"/t/a.m2v\" -f ac3 -ac 2 -r 25 -ar 48000 -ab 128 \"/t/a.ac3\"  "
                      "-ss \"01:02:05\" -t \"75\" -@\n\n");
    ASSERT_TRUE(started);
    EXPECT_EQ(Args(),
              "-y\n-i\n/in/my \"best\" clip.mp4\n-f\nmpeg1video\n-vcodec\nmpeg2video\n-b\n10485760\n-r\n25\n"
              "-s\n720x432\n-padtop\n72\n-padbottom\n72\n-aspect\n4:3\n-qmin\n2\n-qmax\n31\n-qscale\n2\n"
              "/t/a.m2v\n-f\nac3\n-ac\n2\n-r\n25\n-ar\n48000\n-ab\n128\n/t/a.ac3\n-ss\n01:02:05\n-t\n75\n-@\n");
    EXPECT_TRUE(convertor.IsSucceed());
    // GetDuration gives the probe's 60 seconds, not the length of the requested segment.
    EXPECT_EQ(convertor.GetDuration(), 60);
}

TEST_F(ConverterCommandTest, LeavesOutSoundAndSegmentWhenThereAreNone) {
    const av_info_s silent = Probe(640, 480, 0);
    MediaConvertor convertor(nullptr, nullptr);
    // With no sound streams, the ac3 options and their target disappear entirely. NTSC gets -r
    // 29.9, and 640x480 already matches the 4:3 frame, so no crop or pad is added.
    EXPECT_EQ(Run(convertor, &silent, 0, 0, "/in/a.mpg", NTSC),
              tools + "/vidconvert -y -i \"/in/a.mpg\" -f mpeg1video -vcodec mpeg2video -b 10485760 -r 29.9  "
                      "-s 720x480  -aspect 4:3 -qmin 2 -qmax 31 -qscale 2 \"/t/a.m2v\" -@\n\n");

    MediaConvertor withoutProbe(nullptr, nullptr);
    // With no probe at all, the picture fills the frame as it is, no sound is written, and the
    // duration stays 0.
    Run(withoutProbe, nullptr, 0, 0);
    EXPECT_EQ(Args(), "-y\n-i\n/in/clip.mp4\n-f\nmpeg1video\n-vcodec\nmpeg2video\n-b\n10485760\n-r\n25\n-s\n"
                      "720x576\n-aspect\n4:3\n-qmin\n2\n-qmax\n31\n-qscale\n2\n/t/a.m2v\n-@\n");
    EXPECT_EQ(withoutProbe.GetDuration(), 0);
}

// Start refuses an end before or equal to the start, and a command longer than 1023 characters. In
// all three cases the script never runs, so no args file appears.
TEST_F(ConverterCommandTest, RefusesEmptySegmentsAndOverlongCommands) {
    const av_info_s probe = Probe(720, 576);
    MediaConvertor reversed(nullptr, nullptr);
    EXPECT_NE(Run(reversed, &probe, 20, 10).find("run in : "), std::string::npos);
    EXPECT_FALSE(started);
    MediaConvertor empty(nullptr, nullptr);
    Run(empty, &probe, 20, 20);
    EXPECT_FALSE(started);
    MediaConvertor overlong(nullptr, nullptr);
    const std::string longName = "/in/" + std::string(900, 'x') + ".mp4";
    EXPECT_NE(Run(overlong, &probe, 0, 0, longName.c_str()).find("longer than 1023"), std::string::npos);
    EXPECT_FALSE(started);
    EXPECT_FALSE(PathExists(dir.file("args")));
}

void RecordPercent(int percent, void* user) { static_cast<std::vector<int>*>(user)->push_back(percent); }

TEST(MediaConvertor, TurnsTimeLinesIntoPercentages) {
    struct LineCase {
        const char* line;
        int duration;
        std::vector<int> percents;
    };
    // A line only counts as exactly "|Time>>> " followed by a plain number of seconds. A unit
    // suffix, a missing blank, an empty or malformed number, any other line, or a duration of 0
    // reports nothing. Otherwise the percentage is seconds over duration and is not capped: 12.5
    // of 50 gives 25, and 75 of 50 gives 150.
    const LineCase cases[] = {
        {"|Time>>> 12.5", 50, {25}},
        {"|Time>>> 12.5s", 50, {}},
        {"|Time>>> 75", 50, {150}},
        {"|Time>>>12.5", 50, {}},
        {"|Time>>> ", 50, {}},
        {"|Time>>> 1.2.3", 50, {}},
        {"frame= 12", 50, {}},
        {"|Time>>> 12.5", 0, {}},
    };
    for (const auto& c : cases) {
        std::vector<int> percents;
        MediaConvertor convertor(RecordPercent, &percents);
        convertor.SetDuration(c.duration);
        convertor.OnChildStdOutWrite(wxString(c.line), 0);
        EXPECT_EQ(percents, c.percents) << c.line;
    }
}

}  // namespace
