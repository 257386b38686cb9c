// Pictures stored turned: the turn read from a display matrix as ffmpeg reads it, planes
// turned by quarter turns, pixel shapes, and decoded pictures given upright.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "PictureRotation.h"

extern "C" {
#include <libavutil/display.h>
#include <libavutil/frame.h>
}

namespace {

TEST(PictureRotation, DisplayMatricesGiveTheClockwiseTurnFfmpegMakes) {
    struct Case {
        double angle;  // what av_display_rotation_set is given
        bool mirrored;
        int clockwise;
    } const cases[] = {
        {0, false, 0},      {90, false, 90}, {-90, false, 270}, {180, false, 180}, {-180, false, 180},
        {270, false, 270},  {89.6, false, 90}, {45, false, 0},  {-30, false, 0},   {90, true, 90},
    };
    for (const Case& c : cases) {
        int32_t matrix[9];
        av_display_rotation_set(matrix, c.angle);
        if (c.mirrored) av_display_matrix_flip(matrix, 1, 0);
        EXPECT_EQ(c.clockwise, DisplayMatrixRotation(matrix)) << c.angle << (c.mirrored ? " mirrored" : "");
    }
    // A null matrix, an all-zero matrix and a null stream all give 0 rather than failing.
    EXPECT_EQ(0, DisplayMatrixRotation(nullptr));
    const int32_t empty[9] = {};
    EXPECT_EQ(0, DisplayMatrixRotation(empty)) << "a matrix of zeros turns nothing";
    EXPECT_EQ(0, StreamRotation(nullptr));
}

TEST(PictureRotation, PlanesTurnClockwise) {
    // 3 x 2:   1 2 3
    //          4 5 6
    const uint8_t plane[] = {1, 2, 3, 0, 4, 5, 6, 0};  // line size 4
    struct Case {
        int rotation;
        int width, height;  // turned
        std::vector<uint8_t> turned;
    } const cases[] = {
        {90, 2, 3, {4, 1, 5, 2, 6, 3}},
        {180, 3, 2, {6, 5, 4, 3, 2, 1}},
        {270, 2, 3, {3, 6, 2, 5, 1, 4}},
        {0, 3, 2, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        // The output is prefilled with 0xEE, so any byte RotatePlane leaves unwritten shows up as
        // a mismatch.
        std::vector<uint8_t> out(static_cast<size_t>(c.width * c.height), 0xEE);
        RotatePlane(plane, 4, 3, 2, c.rotation, out.data(), c.width);
        EXPECT_EQ(c.turned, out) << c.rotation;
    }
}

// A quarter turn swaps numerator and denominator, so 16:11 becomes 11:16. For 0 and 180, av_cmp_q
// must find the ratio unchanged.
TEST(PictureRotation, AQuarterTurnSwapsAPixelsSides) {
    const AVRational wide{16, 11};
    for (const int rotation : {90, 270}) {
        const AVRational turned = RotatedSampleAspect(wide, rotation);
        EXPECT_EQ(11, turned.num);
        EXPECT_EQ(16, turned.den);
    }
    for (const int rotation : {0, 180}) EXPECT_EQ(0, av_cmp_q(wide, RotatedSampleAspect(wide, rotation)));
    const AVRational unknown{0, 1};
    // A numerator of 0 marks an unknown shape, and turning it must keep the 0.
    EXPECT_EQ(0, RotatedSampleAspect(unknown, 90).num) << "an unknown shape stays unknown";
}

// A picture whose every sample tells where it lies, in the layout asked for.
AVFrame* NumberedPicture(int width, int height, AVPixelFormat format) {
    // Each luma sample is 16+x+20y, so x=3, y=2 holds 59. Each chroma row holds 100+20p+y. Chroma
    // is halved, rounding up, except in 4:4:4.
    AVFrame* frame = av_frame_alloc();
    frame->width = width;
    frame->height = height;
    frame->format = format;
    if (av_frame_get_buffer(frame, 0) != 0) return nullptr;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) frame->data[0][y * frame->linesize[0] + x] = static_cast<uint8_t>(16 + x + 20 * y);
    const int chromaWidth = format == AV_PIX_FMT_YUV444P ? width : (width + 1) / 2;
    const int chromaHeight = format == AV_PIX_FMT_YUV444P ? height : (height + 1) / 2;
    for (int p = 1; p < 3; ++p)
        for (int y = 0; y < chromaHeight; ++y)
            std::memset(frame->data[p] + y * frame->linesize[p], 100 + p * 20 + y, static_cast<size_t>(chromaWidth));
    // The time stamp, key-frame flag and range are set so the test can check that the turned
    // picture carries them over.
    frame->pts = 1234;
    frame->key_frame = 1;
    frame->color_range = AVCOL_RANGE_MPEG;
    return frame;
}

TEST(PictureRotation, DecodedPicturesComeOutUprightAtTheShownSize) {
    for (const AVPixelFormat format : {AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUV444P}) {
        AVFrame* stored = NumberedPicture(8, 4, format);
        ASSERT_NE(nullptr, stored);
        PictureTurner none;
        // With no turn, Upright hands back the very same frame pointer rather than a copy.
        EXPECT_EQ(stored, none.Upright(stored)) << "nothing to turn: the picture itself";

        PictureTurner turner(90);
        const AVFrame* shown = turner.Upright(stored);
        ASSERT_NE(nullptr, shown);
        EXPECT_EQ(4, shown->width);
        EXPECT_EQ(8, shown->height);
        // The output is 4:2:0 for both input formats. Luma checks allow a difference of 2.
        EXPECT_EQ(AV_PIX_FMT_YUV420P, shown->format);
        EXPECT_EQ(1234, shown->pts);
        EXPECT_EQ(1, shown->key_frame);
        // A quarter turn clockwise: the stored picture's left column becomes the top row,
        // read from the bottom up.
        for (int x = 0; x < 4; ++x)
            EXPECT_NEAR(stored->data[0][(3 - x) * stored->linesize[0]], shown->data[0][x], 2) << x;
        // The stored bottom row ends up as the left column.
        for (int y = 0; y < 8; ++y)
            EXPECT_NEAR(stored->data[0][3 * stored->linesize[0] + y], shown->data[0][y * shown->linesize[0]], 2) << y;
        av_frame_free(&stored);
    }
}

}  // namespace
