// Frame captures written as BMP files, and the picture's place in the surface.
#include <gtest/gtest.h>

#include <cstdint>

#include "PlayerEngine.h"
#include "media_fixtures.h"
#include "player_session.h"
#include "temp_dir.h"

namespace {

uint32_t Le32(const std::string& data, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; i--) v = v << 8 | static_cast<uint8_t>(data[at + i]);
    return v;
}

uint16_t Le16(const std::string& data, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(data[at]) |
                                 static_cast<uint8_t>(data[at + 1]) << 8);
}

// Blue, green, red bytes of a stored pixel.
Rgb StoredPixel(const std::string& bmp, int storedRow, int x, int paddedRow) {
    const size_t at = 54 + static_cast<size_t>(storedRow) * paddedRow + x * 3;
    return {static_cast<uint8_t>(bmp[at + 2]), static_cast<uint8_t>(bmp[at + 1]),
            static_cast<uint8_t>(bmp[at])};
}

void ExpectNear(const Rgb& got, const Rgb& want) {
    EXPECT_NEAR(got.r, want.r, 8);
    EXPECT_NEAR(got.g, want.g, 8);
    EXPECT_NEAR(got.b, want.b, 8);
}

}  // namespace

TEST(PlayerCapture, WritesTheShownPictureAsABottomUpBmpWithPaddedRows) {
    TempDir dir;
    const std::string clip = dir.file("halves.mp4");
    // 350 x 240: the top half one colour, the bottom half another; rows of 1,050
    // bytes pad to 1,052.
    const Rgb top{200, 120, 40}, bottom{40, 80, 220};
    ASSERT_EQ(RunCommand({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y",
                          "-filter_complex",
                          "color=c=0xC87828:s=350x120:r=25:d=2[a];color=c=0x2850DC:s=350x120:r=25:"
                          "d=2[b];[a][b]vstack,format=yuv420p[out]",
                          "-map", "[out]", "-c:v", "mpeg4", "-q:v", "1", clip})
                  .exitCode,
              0);

    PreviewRun run(clip, 350, 240);
    const std::string path = dir.file("capture.bmp");
    // The clock runs from the start; wait for the first picture itself.
    ASSERT_TRUE(WaitUntil([&] { return run.ColourAt(175, 60) != Colour::Black; }));
    EXPECT_EQ(avp_capture(nullptr), -1);
    EXPECT_EQ(avp_capture("a.b"), -2);
    EXPECT_EQ(avp_capture((dir.path() + "/missing/capture.bmp").c_str()), -3);
    ASSERT_EQ(avp_capture(path.c_str()), 1);

    const std::string bmp = ReadWholeFile(path);
    ASSERT_EQ(bmp.size(), 252534u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(Le32(bmp, 2), 252534u);
    EXPECT_EQ(Le32(bmp, 10), 54u);
    EXPECT_EQ(Le32(bmp, 14), 40u);
    EXPECT_EQ(Le32(bmp, 18), 350u);
    EXPECT_EQ(Le32(bmp, 22), 240u);
    EXPECT_EQ(Le16(bmp, 26), 1);
    EXPECT_EQ(Le16(bmp, 28), 24);
    EXPECT_EQ(Le32(bmp, 30), 0u);
    // The first stored row is the picture's bottom row.
    ExpectNear(StoredPixel(bmp, 0, 10, 1052), bottom);
    ExpectNear(StoredPixel(bmp, 0, 340, 1052), bottom);
    ExpectNear(StoredPixel(bmp, 239, 10, 1052), top);
    ExpectNear(StoredPixel(bmp, 239, 340, 1052), top);
    EXPECT_EQ(bmp[54 + 1050], 0);
    EXPECT_EQ(bmp[54 + 1051], 0);
}

TEST(PlayerCapture, NothingIsWrittenBeforeAPictureWasShown) {
    TempDir dir;
    const std::string path = dir.file("early.bmp");
    ASSERT_NE(avp_init(64, 48), nullptr);
    EXPECT_EQ(avp_capture(path.c_str()), 0);
    EXPECT_FALSE(PathExists(path));
    avp_stop();
    avp_deinit();
}

// SDL draws a picture into a 24-bit surface row by row in whole pixels: a row of a
// length that is no multiple of 3 would shear it.
TEST(PlayerSurface, RowsArePaddedToFourBytesInWholePixels) {
    for (int width : {1, 854, 320}) {
        ASSERT_NE(avp_init(width, 3), nullptr);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->pitch % 4, 0) << width;
        EXPECT_EQ(screen->pitch % 3, 0) << width;
        EXPECT_GE(screen->pitch, 3 * width);
        EXPECT_LT(screen->pitch, 3 * width + 12);
        EXPECT_EQ(avp_pitch(), screen->pitch);
        avp_stop();
        avp_deinit();
    }
    ASSERT_NE(avp_init(1, 3), nullptr);
    EXPECT_EQ(screen->format->BytesPerPixel, 3);
    unsigned char* first = avp_lock();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, screen->pixels);
    avp_unlock();
    avp_stop();
    avp_deinit();
    EXPECT_EQ(avp_lock(), nullptr);
    EXPECT_EQ(avp_pitch(), 0);
}

struct RectangleCase {
    int areaWidth, areaHeight, pictureWidth, pictureHeight;
    AVRational sampleAspect;
    int x, y, w, h;
};

class PictureRectangle : public testing::TestWithParam<RectangleCase> {};

TEST_P(PictureRectangle, KeepsTheShapeCentredInTheArea) {
    const RectangleCase& c = GetParam();
    const SDL_Rect r = picture_rectangle(c.areaWidth, c.areaHeight, c.pictureWidth,
                                         c.pictureHeight, c.sampleAspect);
    EXPECT_EQ(r.x, c.x);
    EXPECT_EQ(r.y, c.y);
    EXPECT_EQ(r.w, c.w);
    EXPECT_EQ(r.h, c.h);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureRectangle,
    testing::Values(
        // Too tall: full height, the width's bit of value 2 cleared (303 -> 301).
        RectangleCase{320, 243, 720, 576, {0, 1}, 9, 0, 301, 243},
        // Too wide: full width.
        RectangleCase{320, 240, 720, 480, {0, 1}, 0, 13, 320, 213},
        // A widescreen sample aspect widens the picture (355 -> 353).
        RectangleCase{500, 200, 720, 480, {32, 27}, 73, 0, 353, 200},
        // A meaningless sample aspect counts as square pixels.
        RectangleCase{200, 120, 160, 120, {-4, 3}, 20, 0, 160, 120},
        RectangleCase{1, 1, 720, 576, {0, 1}, 0, 0, 1, 1}));

// A phone's portrait video stored turned plays upright, at its shown shape: red above
// blue, with black bars beside it in a square area.
TEST(PlayerSurface, APhonesTurnedVideoPlaysUpright) {
    TempDir dir;
    const std::string clip = dir.file("phone.mp4");
    ClipSpec spec;
    spec.width = 180;
    spec.height = 320;
    spec.seconds = 2;
    spec.audio = false;
    spec.pictureFilter = "drawbox=x=0:y=0:w=iw:h=ih/2:c=red:t=fill,drawbox=x=0:y=ih/2:w=iw:h=ih/2:c=blue:t=fill";
    std::string log;
    ASSERT_TRUE(MakeTurnedClip(clip, spec, 90, &log)) << log;

    PreviewRun run(clip, 320, 320);
    ASSERT_TRUE(WaitUntil([&] { return run.ColourAt(160, 60) != Colour::Black; }));
    EXPECT_EQ(Colour::Red, run.ColourAt(160, 60));
    EXPECT_EQ(Colour::Blue, run.ColourAt(160, 260));
    EXPECT_EQ(Colour::Black, run.ColourAt(20, 160));
    EXPECT_EQ(Colour::Black, run.ColourAt(300, 160));
}
