// The motion-menu encoder with the real encoder (ffmpeg).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <ostream>
#include <thread>

#include "CxImage.h"
#include "dvdMenuMpegCreate.h"
#include "media_fixtures.h"
#include "run_command.h"
#include "temp_dir.h"
#include "test_bundle.h"

namespace {

std::string Probe(const std::string& file, const std::string& entries) {
    return RunCommand({"ffprobe", "-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries", entries,
                       "-of", "csv=p=0", file})
        .output;
}

// Blocks until the encoder's background work ends; the abort flag passed to WaitEnd stays at zero,
// so the wait is never cut short.
void Wait(dvdMenuMpegCreate& encoder) {
    std::atomic<int> noAbort{0};
    encoder.WaitEnd(&noAbort);
}

// A silent clip "title.mp4" for a video button, and a page of one colour.
void MakeTitleAndPage(TempDir& dir, int seconds, int height, uint32_t colour, CxImage* page) {
    // The clip has no audio track. The page is always 720 pixels wide at 24 bits per pixel. A
    // failed ASSERT here only leaves this helper, so every caller wraps the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    ClipSpec spec;
    spec.seconds = seconds;
    spec.audio = false;
    ASSERT_TRUE(MakeClip(dir.file("title.mp4"), spec));
    ASSERT_TRUE(page->Create(720, height, 24));
    page->FillSolid(colour);
}

}  // namespace

// One second at 25/1 with two video buttons, and the second one's source does not exist. The test
// still expects success, 26 progress reports ending at 100, and 26 frames in the stream.
TEST(MenuMpegCreate, APageWithAMovingButtonBecomesDvdVideo) {
    TempDir dir;
    CxImage page;
    ASSERT_NO_FATAL_FAILURE(MakeTitleAndPage(dir, 2, 576, 0x00FF0000 /* blue */, &page));

    dvdMenuMpegCreate encoder;
    ASSERT_EQ(0, encoder.Open(720, 576, 1, MenuRate{25, 1}));
    encoder.AddVideo(dir.file("title.mp4").c_str(), 101, 51, 301, 251, 0, 1);
    encoder.AddVideo(dir.file("missing.mp4").c_str(), 400, 51, 600, 251, 0, 1);
    encoder.AddImage(&page, 0, 0, -1, -1);
    std::vector<int> progress;
    std::atomic<int> noAbort{0};
    // Captures the encoder's console chatter and discards it at the matching GetCapturedStdout.
    // The asserts on `started` come only after the capture has ended, so a failing assert never
    // leaves stdout captured.
    testing::internal::CaptureStdout();
    // Arguments: the tool folder inside the built bundle, a work file for raw frames, the output
    // stream, a progress callback with its context pointer, and the abort flag. Generate returns
    // whether the work started, and Wait then blocks until it ends.
    const bool started = encoder.Generate((BuildBundleDir() + "/Contents/MacOS").c_str(), dir.file("f.yuv").c_str(),
                                          dir.file("menu.m2v").c_str(),
                                          [](int p, void* d) { static_cast<std::vector<int>*>(d)->push_back(p); },
                                          &progress, &noAbort, {});
    Wait(encoder);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(started);
    EXPECT_TRUE(encoder.IsSucceed());
    ASSERT_EQ(26u, progress.size()) << "one second of PAL is 26 frames";
    EXPECT_EQ(100, progress.back());
    const std::string info = Probe(dir.file("menu.m2v"), "stream=codec_name,width,height,nb_read_frames");
    // The csv fields come in the order ffprobe prints them, so the codec name is followed directly
    // by width and height, and nb_read_frames comes last; ",26" checks that frame count.
    EXPECT_NE(std::string::npos, info.find("mpeg2video,720,576")) << info;
    EXPECT_NE(std::string::npos, info.find(",26")) << info;
}

// The page's stream is what a DVD menu may hold, for both television standards: MPEG-2
// Main profile at Main level, the page's size and rate, a 4:3 display, groups of pictures
// no longer than the standard allows, and a multiplex mplex accepts in its DVD profile,
// also for the single picture of a still menu.
struct MenuStandardCase {
    const char* name;
    int height;
    MenuRate rate;
    // ffprobe's r_frame_rate text for this rate, compared as written.
    const char* frameRate;
    int longestGroup;
    int seconds;  // 0: a still menu, one picture
};

// Makes gtest print a case by its name instead of its raw bytes.
void PrintTo(const MenuStandardCase& c, std::ostream* out) { *out << c.name; }

class MenuMpegStandards : public testing::TestWithParam<MenuStandardCase> {};

TEST_P(MenuMpegStandards, TheStreamKeepsTheDvdMenuLimits) {
    const MenuStandardCase& c = GetParam();
    TempDir dir;
    CxImage page;
    ASSERT_NO_FATAL_FAILURE(MakeTitleAndPage(dir, 3, c.height, 0x00203040, &page));
    dvdMenuMpegCreate encoder;
    // With c.seconds at 0 the encoder opens a still menu of a single picture.
    ASSERT_EQ(0, encoder.Open(720, c.height, c.seconds, c.rate));
    encoder.AddVideo(dir.file("title.mp4").c_str(), 100, 50, 300, 250, 0, c.seconds);
    encoder.AddImage(&page, 0, 0, -1, -1);
    std::atomic<int> noAbort{0};
    testing::internal::CaptureStdout();
    const bool started = encoder.Generate((BuildBundleDir() + "/Contents/MacOS").c_str(), dir.file("f.yuv").c_str(),
                                          dir.file("menu page.m2v").c_str(), nullptr, nullptr, &noAbort, {});
    Wait(encoder);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(started);
    ASSERT_TRUE(encoder.IsSucceed());

    const std::string m2v = dir.file("menu page.m2v");
    const std::string info =
        Probe(m2v, "stream=codec_name,profile,level,width,height,display_aspect_ratio,r_frame_rate");
    // Expected ffprobe fields in its own output order: codec, profile, width, height, display
    // aspect, level, rate. Level 8 is how ffprobe reports MPEG-2 Main level.
    const std::string want = std::string("mpeg2video,Main,720,") + std::to_string(c.height) + ",4:3,8," +
                             c.frameRate;
    EXPECT_NE(std::string::npos, info.find(want)) << info;

    // Every group starts with an I picture; none runs longer than the standard allows.
    const CommandResult types = RunCommand({"ffprobe", "-v", "error", "-show_entries", "frame=pict_type", "-of",
                                            "csv=p=0", m2v});
    int longest = 0, run = 0, groups = 0;
    for (char ch : types.output) {
        if (ch == 'I') {
            ++groups;
            run = 0;
        }
        if (ch == 'I' || ch == 'P' || ch == 'B') longest = std::max(longest, ++run);
    }
    EXPECT_GE(groups, c.seconds > 0 ? 2 : 1) << types.output;
    EXPECT_LE(longest, c.longestGroup) << types.output;

    // mplex format 8 is its DVD profile. The stream is paired with the bundled silent AC-3 track,
    // as a menu multiplex needs sound.
    const CommandResult mplex = RunCommand({"mplex", "-f", "8", "-o", dir.file("menu.vob"), m2v,
                                            BuildBundleDir() + "/Contents/Resources/MenuTpl/silence.ac3"});
    EXPECT_EQ(0, mplex.exitCode) << mplex.output;
    // A zero exit code is not enough: mplex's own error lines are checked as well.
    EXPECT_EQ(std::string::npos, mplex.output.find("**ERROR")) << mplex.output;
}

// PAL groups may run to 15 pictures and NTSC groups to 18. The name generator turns each case's
// name into its test name.
INSTANTIATE_TEST_SUITE_P(Standards, MenuMpegStandards,
                         testing::Values(MenuStandardCase{"Pal", 576, MenuRate{25, 1}, "25/1", 15, 2},
                                         MenuStandardCase{"Ntsc", 480, MenuRate{30000, 1001}, "30000/1001", 18, 2},
                                         MenuStandardCase{"PalStill", 576, MenuRate{25, 1}, "25/1", 15, 0}),
                         [](const testing::TestParamInfo<MenuStandardCase>& info) { return info.param.name; });

// The abort flag is already set before Generate is called. Generate must return false, report no
// progress and create no output file.
TEST(MenuMpegCreate, AnAbortBeforeGeneratingWritesNothing) {
    TempDir dir;
    dvdMenuMpegCreate encoder;
    ASSERT_EQ(0, encoder.Open(720, 480, 5, MenuRate{30000, 1001}));
    std::atomic<int> abort{1};
    std::vector<int> progress;
    EXPECT_FALSE(encoder.Generate("/nonexistent", dir.file("f.yuv").c_str(), dir.file("m.m2v").c_str(),
                                  [](int p, void* d) { static_cast<std::vector<int>*>(d)->push_back(p); }, &progress,
                                  &abort, {}));
    EXPECT_TRUE(progress.empty());
    EXPECT_FALSE(PathExists(dir.file("m.m2v")));
    // A width of 721 is refused with -1.
    EXPECT_EQ(-1, encoder.Open(721, 480, 5, MenuRate{25, 1}));
}
