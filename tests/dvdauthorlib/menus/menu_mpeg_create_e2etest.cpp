// The motion-menu encoder with the real mpeg2enc.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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

void Wait(dvdMenuMpegCreate& encoder) {
    std::atomic<int> noAbort{0};
    encoder.WaitEnd(&noAbort);
}

}  // namespace

TEST(MenuMpegCreate, APageWithAMovingButtonBecomesDvdVideo) {
    TempDir dir;
    ClipSpec spec;
    spec.seconds = 2;
    spec.audio = false;
    ASSERT_TRUE(MakeClip(dir.file("title.mp4"), spec));
    CxImage page;
    ASSERT_TRUE(page.Create(720, 576, 24));
    page.FillSolid(0x00FF0000);  // blue

    dvdMenuMpegCreate encoder;
    ASSERT_EQ(0, encoder.Open(720, 576, 1, MenuRate{25, 1}));
    encoder.AddVideo(dir.file("title.mp4").c_str(), 101, 51, 301, 251, 0, 1);
    encoder.AddVideo(dir.file("missing.mp4").c_str(), 400, 51, 600, 251, 0, 1);
    encoder.AddImage(&page, 0, 0, -1, -1);
    std::vector<int> progress;
    std::atomic<int> noAbort{0};
    testing::internal::CaptureStdout();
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
    EXPECT_NE(std::string::npos, info.find("mpeg2video,720,576")) << info;
    EXPECT_NE(std::string::npos, info.find(",26")) << info;
}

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
    EXPECT_EQ(-1, encoder.Open(721, 480, 5, MenuRate{25, 1}));
}
