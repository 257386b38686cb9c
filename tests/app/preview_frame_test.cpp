// The inline preview's frame copy: every pixel lands where it was, in R,G,B order,
// whatever padding the player's rows carry.
#include <gtest/gtest.h>

#include <vector>

#include "PreviewFrame.h"

TEST(PreviewFrameCopy, HonoursTheRowPitchAndSwapsBlueAndRed) {
    struct {
        int width, height, pitch;
    } cases[] = {
        {854, 480, 2564},  // 3 x 854 = 2562, padded to four bytes
        {853, 7, 2560},
        {320, 240, 960},   // no padding
        {1, 3, 4},
        {5, 2, 64},        // a pitch far beyond the row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        std::vector<unsigned char> surface(static_cast<size_t>(c.pitch) * c.height, 0xEE);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                unsigned char* p = &surface[static_cast<size_t>(y) * c.pitch + x * 3];
                p[0] = static_cast<unsigned char>(x);      // blue
                p[1] = static_cast<unsigned char>(y);      // green
                p[2] = static_cast<unsigned char>(x + y);  // red
            }
        const wxImage image = CopyPreviewFrame(surface.data(), c.pitch, c.width, c.height);
        ASSERT_TRUE(image.IsOk());
        ASSERT_EQ(c.width, image.GetWidth());
        ASSERT_EQ(c.height, image.GetHeight());
        int wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                wrong += image.GetRed(x, y) != static_cast<unsigned char>(x + y) ||
                         image.GetGreen(x, y) != static_cast<unsigned char>(y) ||
                         image.GetBlue(x, y) != static_cast<unsigned char>(x);
        EXPECT_EQ(0, wrong);
    }
}

TEST(PreviewFrameCopy, NothingToCopyGivesNoImage) {
    unsigned char pixel[4] = {1, 2, 3, 0};
    EXPECT_FALSE(CopyPreviewFrame(nullptr, 4, 1, 1).IsOk());
    EXPECT_FALSE(CopyPreviewFrame(pixel, 2, 1, 1).IsOk()) << "a pitch shorter than a row";
    EXPECT_FALSE(CopyPreviewFrame(pixel, 4, 0, 1).IsOk());
}
