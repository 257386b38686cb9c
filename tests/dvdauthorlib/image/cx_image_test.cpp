/*
 * Checks CxImage's type lookup by file name, solid fills clipped to rectangles, colour
 * replacement, blending, stretching and conversion to and from wxImage. Rows renders a picture as
 * text from the top row down, so each expectation reads like the picture. It must flip y because
 * GetPixelColor counts rows from the bottom, as the conversion test shows by finding the top-left
 * pixel at row 1 of 2. Colour values are 0x00BBGGRR, while RGBQUAD literals list blue first.
 */
#include <gtest/gtest.h>
#include <wx/image.h>

#include <memory>
#include <string>

#include "CxImage.h"

namespace {

// The picture's rows from the top as text, one character a pixel: '.' for the
// background colour, '#' for `mark`, '?' for anything else.
std::string Rows(const CxImage& picture, RGBQUAD mark, RGBQUAD background) {
    std::string out;
    for (long top = 0; top < picture.GetHeight(); ++top) {
        const long y = picture.GetHeight() - 1 - top;
        for (long x = 0; x < picture.GetWidth(); ++x) {
            const RGBQUAD c = picture.GetPixelColor(x, y);
            auto same = [&](RGBQUAD o) {
                // Only the three colour bytes are compared; the fourth RGBQUAD byte is ignored.
                return c.rgbBlue == o.rgbBlue && c.rgbGreen == o.rgbGreen && c.rgbRed == o.rgbRed;
            };
            out += same(mark) ? '#' : same(background) ? '.' : '?';
        }
        out += '\n';
    }
    return out;
}

const RGBQUAD kWhite = {255, 255, 255, 0};
const RGBQUAD kBlack = {0, 0, 0, 0};

TEST(CxImageAdditions, FindFileTypeByExtension) {
    // Case doesn't matter, and only the text after the last dot counts. A name ending in a dot,
    // one with no dot, an unknown extension and a dot inside a directory name all give 0.
    const std::pair<const char*, int> cases[] = {
        {"back.JPG", 3}, {"archive.tar.png", 4}, {"name.", 0}, {"png", 0},     {"a.jpeg", 3},
        {"a.Bmp", 1},    {"a.gif", 2},           {"a.ppm", 14}, {"a.xyz", 0}, {"dir.d/file", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CxImage::FindFileType(c.first), c.second) << c.first;
    EXPECT_EQ(CxImage::FindFileType(nullptr), 0);
    EXPECT_EQ(CxImage::FindType("TIF"), 6);
    EXPECT_EQ(CxImage::FindType(""), 0);
}

TEST(CxImageAdditions, FillSolidWholeAndRectanglesAtTheEdges) {
    CxImage red(2, 1, 32, 0);
    red.FillSolid(0x0000FF);
    const uint8_t* bits = red.GetBits(0);
    EXPECT_EQ(bits[0], 0);
    EXPECT_EQ(bits[1], 0);
    // The value's low byte is red, and it is stored third in memory.
    EXPECT_EQ(bits[2], 255) << "blue, green, red bytes: red";

    struct Case {
        const char* what;
        KitRect rect;
        const char* rows;
    };
    // A rectangle is left, top, right, bottom, with right and bottom exclusive and rows counted
    // from the top. In {4,3,-1,-1} the -1s mean the far edges, so only the bottom-right pixel
    // changes.
    const Case cases[] = {
        {"inside", {1, 1, 3, 3}, ".....\n.##..\n.##..\n.....\n"},
        {"negative left and top", {-3, -2, 2, 1}, "##...\n.....\n.....\n.....\n"},
        {"right and bottom beyond", {3, 2, 99, 99}, ".....\n.....\n...##\n...##\n"},
        {"negative right and bottom mean the edges", {4, 3, -1, -1}, ".....\n.....\n.....\n....#\n"},
        {"top below the picture fills nothing", {0, 4, 5, 9}, ".....\n.....\n.....\n.....\n"},
        {"left beyond the picture fills nothing", {5, 0, 9, 4}, ".....\n.....\n.....\n.....\n"},
        {"empty", {2, 2, 2, 2}, ".....\n.....\n.....\n.....\n"},
    };
    for (const Case& c : cases) {
        CxImage picture(5, 4, 32, 0);
        picture.FillSolid(0x000000);
        picture.FillSolid(0xFFFFFF, c.rect);
        EXPECT_EQ(Rows(picture, kWhite, kBlack), c.rows) << c.what;
    }

    CxImage ten(10, 10, 32, 0);
    ten.FillSolid(0);
    ten.FillSolid(0xFFFFFF, KitRect{2, 2, 5, 5});
    // Each row is 10 pixels plus a newline, so 33 characters cover the first three rows.
    EXPECT_EQ(Rows(ten, kWhite, kBlack).substr(0, 33), "..........\n..........\n..###.....\n");
}

TEST(CxImageAdditions, ReplaceClrEqualAndDifferent) {
    CxImage picture(3, 1, 32, 0);
    picture.FillSolid(0x080808);
    picture.SetPixelColor(1, 0, kWhite);
    CxImage other(picture);
    // In this layout 0xFF0000 is blue, the colour the RGBQUAD {255,0,0,0} describes. Passing true
    // instead replaces the pixels equal to the key.
    picture.ReplaceClr(0x080808, 0xFF0000, false);
    EXPECT_EQ(Rows(picture, {255, 0, 0, 0}, {8, 8, 8, 0}), ".#.\n") << "only pixels unlike the key change";
    other.ReplaceClr(0x080808, 0xFF0000, true);
    EXPECT_EQ(Rows(other, {255, 0, 0, 0}, kWhite), "#.#\n");
}

TEST(CxImageAdditions, MixNormalUsesTopLeftCoordinates) {
    CxImage page(20, 20, 32, 0);
    page.FillSolid(0);
    CxImage button(10, 10, 32, 0);
    button.FillSolid(0xFFFFFF);
    // The offset 5, 0 puts the button's top-left corner at column 5 of the top row, so rows 0 to 9
    // from the top are white in columns 5 to 14.
    EXPECT_TRUE(page.MixNormal(button, KIT_MIX_OVER, 5, 0, false));
    const std::string rows = Rows(page, kWhite, kBlack);
    for (int top = 0; top < 20; ++top) {
        // Each row takes 21 characters, the newline included.
        const std::string row = rows.substr(static_cast<size_t>(top * 21), 20);
        EXPECT_EQ(row, top < 10 ? ".....##########....." : "....................") << top;
    }

    // The title's magenta background, as its transparent colour, leaves the page alone.
    CxImage title(3, 1, 32, 0);
    title.FillSolid(0xFF00FF);
    title.SetPixelColor(1, 0, kWhite);
    title.SetTransIndex(0);
    // With the transparent colour set to the magenta fill, only the white middle pixel reaches the
    // black strip.
    title.SetTransColor(CxImage::RGBtoRGBQUAD(0xFF00FF));
    CxImage strip(3, 1, 32, 0);
    strip.FillSolid(0);
    strip.MixNormal(title, KIT_MIX_OVER, 0, 0, false);
    EXPECT_EQ(Rows(strip, kWhite, kBlack), ".#.\n");
}

TEST(CxImageAdditions, StretchImageIntoARectangle) {
    CxImage source(2, 2, 32, 0);
    source.FillSolid(0);
    source.FillSolid(0xFFFFFF, KitRect{0, 0, 1, 1});  // top-left white
    CxImage target(6, 5, 32, 0);
    target.FillSolid(0x123456);
    // The 4 by 4 rectangle at column 1, row 1 doubles each source pixel. The 0x123456 border
    // outside it renders as '?'.
    source.StretchImage(&target, KitRect{1, 1, 5, 5});
    EXPECT_EQ(Rows(target, kWhite, kBlack), "??????\n?##..?\n?##..?\n?....?\n?....?\n");
    CxImage untouched(target);
    // A rectangle of zero width leaves the target as it was.
    source.StretchImage(&target, KitRect{1, 1, 1, 5});
    EXPECT_EQ(Rows(target, kWhite, kBlack), Rows(untouched, kWhite, kBlack));
}

TEST(CxImageAdditions, ConversionsWithToolkitImagesKeepColours) {
    wxImage image(3, 2);
    image.SetRGB(0, 0, 255, 0, 0);
    image.SetRGB(2, 1, 1, 2, 3);
    std::unique_ptr<CxImage> picture(wxImage2CxImage(&image));
    ASSERT_NE(picture, nullptr);
    // wxImage row 0 is the top, which in this 2-row CxImage is row 1.
    const RGBQUAD topLeft = picture->GetPixelColor(0, 1);
    EXPECT_EQ(topLeft.rgbRed, 255);
    EXPECT_EQ(topLeft.rgbBlue, 0);
    std::unique_ptr<wxImage> back(CxImage2wxImage(picture.get()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetRed(0, 0), 255);
    EXPECT_EQ(back->GetBlue(0, 0), 0);
    EXPECT_EQ(back->GetRed(2, 1), 1);
    EXPECT_EQ(back->GetGreen(2, 1), 2);
    EXPECT_EQ(back->GetBlue(2, 1), 3);

    // An invalid wxImage and an empty CxImage both convert to null.
    wxImage invalid;
    EXPECT_EQ(wxImage2CxImage(&invalid), nullptr);
    CxImage empty;
    EXPECT_EQ(CxImage2wxImage(&empty), nullptr);
}

}  // namespace
