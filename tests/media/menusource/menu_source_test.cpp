/*
 * Tests the menu picture sources and the YUV4MPEG writer. video_input_open_file chooses a still or
 * a video source from the file name's extension. A source must be placed with set_position before
 * draw_picture will write into a 720x576 4:2:0 Output; any grey left untouched shows where drawing
 * did not reach. PlacementPads is checked against its own table, and the writer through its start,
 * put-frame and end calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

#include "MenuPictureSource.h"
#include "MenuSourceOpen.h"
#include "YuvWriter.h"
#include "media_fixtures.h"
#include "temp_dir.h"

namespace {

// A 720x576 output picture filled with one grey.
struct Output {
    std::vector<unsigned char> y = std::vector<unsigned char>(720 * 576, 50);
    std::vector<unsigned char> u = std::vector<unsigned char>(360 * 288, 60);
    std::vector<unsigned char> v = std::vector<unsigned char>(360 * 288, 70);
    YuvPicture picture{{y.data(), u.data(), v.data()}, {720, 360, 360}};
    // True while the luma at (x, yy) still holds the fill value 50.
    bool Untouched(int x, int yy) const { return y[yy * 720 + x] == 50; }
};

}  // namespace

TEST(MenuSources, TheExtensionChoosesTheKindOfSource) {
    TempDir dir;
    ASSERT_TRUE(MakePicture(dir.file("menu.JPEG"), 320, 240));
    ASSERT_TRUE(MakePicture(dir.file("clip.PNG"), 320, 240));
    ClipSpec spec;
    spec.seconds = 1;
    spec.audio = false;
    spec.container = "avi";
    // If MakeClip cannot create the missing dir.old folder, the folder is made and the clip
    // retried; only the folder name has a dot, the file has no extension.
    ASSERT_TRUE(MakeClip(dir.file("dir.old/clip"), spec) || (::mkdir(dir.file("dir.old").c_str(), 0755) == 0 &&
                                                               MakeClip(dir.file("dir.old/clip"), spec)));
    av_input_s* still = video_input_open_file(dir.file("menu.JPEG").c_str());
    ASSERT_NE(nullptr, still);
    // A still has no seek function, while the video opened below has one.
    EXPECT_EQ(nullptr, still->set_seek);
    EXPECT_EQ(320, still->get_width(still));
    still->close(still);
    EXPECT_EQ(nullptr, video_input_open_file(dir.file("clip.PNG").c_str()));
    av_input_s* video = video_input_open_file(dir.file("dir.old/clip").c_str());
    ASSERT_NE(nullptr, video);
    EXPECT_NE(nullptr, video->set_seek);
    video->close(video);
    EXPECT_EQ(nullptr, video_input_open_file(dir.file("missing.mp4").c_str()));
}

TEST(MenuSources, PlacementPadsKeepTheProportions) {
    struct {
        // left, top, width and height place the picture, sw and sh are the source size, and right
        // and bottom are the expected pads.
        int left, top, width, height, sw, sh, right, bottom;
    } cases[] = {
        {100, 100, 320, 0, 1280, 720, 300, 296},
        {40, 61, 200, 100, 320, 240, 480, 415},
        {10, 20, 0, 0, 320, 240, 0, 0},
        {0, 0, 0, 288, 1280, 720, 208, 288},
    };
    for (const auto& c : cases) {
        int right = -1, bottom = -1;
        // For example 720-40-200 = 480 and 576-61-100 = 415; a zero height follows the source
        // shape, 320*720/1280 = 180, giving 576-100-180 = 296; a zero width and height give zero
        // pads.
        PlacementPads(720, 576, c.left, c.top, c.width, c.height, c.sw, c.sh, &right, &bottom);
        EXPECT_EQ(c.right, right) << c.left << "," << c.top;
        EXPECT_EQ(c.bottom, bottom) << c.left << "," << c.top;
    }
}

TEST(MenuSources, AStillDrawsOnlyInsideItsRectangle) {
    TempDir dir;
    ASSERT_TRUE(MakePicture(dir.file("p.jpg"), 320, 240));
    av_input_s* still = video_input_open_file(dir.file("p.jpg").c_str());
    ASSERT_NE(nullptr, still);
    Output out;
    // Before set_position there is no rectangle, so drawing fails with -1.
    EXPECT_EQ(-1, still->draw_picture(still, &out.picture)) << "not placed yet";
    still->set_position(still, 720, 576, 40, 61, 200, 100);
    ASSERT_EQ(0, still->draw_picture(still, &out.picture));
    // Column 39 lies left of x=40, and column 240 is at 40+200, just past the right edge.
    EXPECT_TRUE(out.Untouched(39, 100));
    EXPECT_TRUE(out.Untouched(240, 100));
    EXPECT_TRUE(out.Untouched(100, 61)) << "the top is rounded up to an even line";
    EXPECT_FALSE(out.Untouched(100, 62));
    EXPECT_TRUE(out.Untouched(100, 576 - 415));
    EXPECT_EQ(0, still->draw_picture(still, &out.picture)) << "every call draws the same picture";
    still->close(still);
}

TEST(MenuSources, AVideoSeeksAndEndsWithMinusOne) {
    TempDir dir;
    ClipSpec spec;
    spec.seconds = 2;
    spec.audio = false;
    ASSERT_TRUE(MakeClip(dir.file("v.mp4"), spec));
    av_input_s* video = video_input_open_file(dir.file("v.mp4").c_str());
    ASSERT_NE(nullptr, video);
    Output out;
    video->set_position(video, 720, 576, 100, 100, 200, 150);
    // A seek past the end fails with -1; a seek to 1 then leaves about one second of the
    // two-second clip.
    EXPECT_EQ(-1, video->set_seek(video, 100)) << "past the end";
    EXPECT_EQ(0, video->set_seek(video, 1));
    int drawn = 0;
    while (video->draw_picture(video, &out.picture) == 0 && drawn < 1000) ++drawn;
    EXPECT_GT(drawn, 15);
    EXPECT_LT(drawn, 40) << "about one second was left after the seek";
    EXPECT_FALSE(out.Untouched(150, 150));
    EXPECT_TRUE(out.Untouched(99, 150));
    EXPECT_TRUE(out.Untouched(150, 251));
    video->close(video);
}

TEST(YuvWriter, WritesAHeaderAndFramesAndRefusesAnEmptyPath) {
    TempDir dir;
    y4m_stream_info_t info;
    y4m_init_stream_info(&info);
    y4m_si_set_width(&info, 16);
    y4m_si_set_height(&info, 16);
    y4m_si_set_framerate(&info, y4m_fps_PAL);
    // An empty path gives -1 and an unwritable one -2.
    EXPECT_EQ(-1, generate_YUV_start(&info, ""));
    EXPECT_EQ(-2, generate_YUV_start(&info, dir.file("no/such/dir/f.yuv").c_str()));
    ASSERT_EQ(0, generate_YUV_start(&info, dir.file("f.yuv").c_str()));
    std::vector<unsigned char> y(256, 16), u(64, 128), v(64, 128);
    EXPECT_EQ(0, generate_YUV_put_frame(y.data(), u.data(), v.data()));
    EXPECT_EQ(0, generate_YUV_put_frame(y.data(), u.data(), v.data()));
    EXPECT_EQ(0, generate_YUV_end());
    y4m_fini_stream_info(&info);
    const std::string text = ReadWholeFile(dir.file("f.yuv"));
    // y4m_fps_PAL is written into the header as F25:1.
    EXPECT_EQ(0u, text.find("YUV4MPEG2 W16 H16 F25:1"));
    const size_t header = text.find('\n') + 1;
    // Each frame is the 6-byte FRAME line plus 256 luma and 2*64 chroma bytes, 390 in all.
    EXPECT_EQ(header + 2 * (6 + 384), text.size());
}
