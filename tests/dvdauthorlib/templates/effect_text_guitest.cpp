#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "CxImage.h"
#include "EffectText.h"
#include "MenuTpl.h"
#include "menu_tpl_fixture.h"

namespace {

constexpr uint32_t kMagenta = 0xFF00FF;

// Tests measure on a memory drawing context of their own in place of the main window's.
class EffectTextTest : public testing::Test {
protected:
    void SetUp() override {
        m_dc.SelectObject(m_bitmap);
        g_MainDC = &m_dc;
    }
    void TearDown() override { g_MainDC = nullptr; }

    wxSize Extent(const char* text, int points) {
        wxFont font(points, wxFONTFAMILY_SCRIPT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
        wxCoord w = 0, h = 0;
        m_dc.GetTextExtent(wxString::FromUTF8(text), &w, &h, nullptr, nullptr, &font);
        return wxSize(w, h);
    }

    wxBitmap m_bitmap{8, 8, 24};
    wxMemoryDC m_dc;
};

TEST_F(EffectTextTest, SizeIsTheTextExtentPlusTheShadow) {
    const wxSize extent = Extent("Holiday 2026", 40);
    ASSERT_GT(extent.x, 0);
    CEffectTextShadow effect("Holiday 2026");
    effect.SetFontHeight(40);
    int width = 0, height = 0;
    EXPECT_TRUE(effect.GetSize(&width, &height, &m_dc));
    EXPECT_EQ(width, extent.x + 7);
    EXPECT_EQ(height, extent.y + 7);

    std::unique_ptr<CxImage> picture(effect.CreateImage());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetWidth(), extent.x + 7);
    EXPECT_EQ(picture->GetHeight(), extent.y + 7);
    EXPECT_EQ(picture->GetTransIndex(), 0);
    const RGBQUAD key = picture->GetTransColor();
    EXPECT_EQ(key.rgbRed, 255);
    EXPECT_EQ(key.rgbGreen, 0);
    EXPECT_EQ(key.rgbBlue, 255);
}

// A full block glyph shows each shadow layer as one column on its left edge: layer i at
// column i, the text from column 6.
TEST_F(EffectTextTest, ShadowLayersStepTheirColour) {
    CEffectTextShadow effect("\xE2\x96\x88");  // U+2588 FULL BLOCK
    effect.SetFontHeight(40);
    effect.SetShadowColour(wxColour(200, 0, 0));
    effect.SetColourStep(100);
    effect.SetTextColour(wxColour(0, 0, 255));
    std::unique_ptr<CxImage> picture(effect.CreateImage());
    ASSERT_TRUE(picture);
    const long row = picture->GetHeight() / 2;
    long first = 0;
    while (first < picture->GetWidth() && PixelAt(*picture, first, row) == kMagenta) ++first;
    ASSERT_LT(first + 7, picture->GetWidth());
    const uint32_t expected[] = {0x0000C8, 0x6464FF, 0xC8C8FF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFF0000};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(PixelAt(*picture, first + i, row), expected[i]) << "column " << i;
}

// Pixels no glyph touched stay exactly magenta and leave the page alone when mixed.
TEST_F(EffectTextTest, BackgroundIsTransparentMagenta) {
    CEffectTextShadow effect(".");
    effect.SetFontHeight(30);
    std::unique_ptr<CxImage> picture(effect.CreateImage());
    ASSERT_TRUE(picture);
    const long right = picture->GetWidth() - 1;
    EXPECT_EQ(PixelAt(*picture, right, 0), kMagenta);
    EXPECT_EQ(PixelAt(*picture, 0, 0), kMagenta);
    CxImage page(100, 100, 32, 0);
    page.FillSolid(0x336699);
    page.MixNormal(*picture, KIT_MIX_OVER, 10, 10, false);
    EXPECT_EQ(PixelAt(page, 10 + right, 10), 0x336699u);
    EXPECT_EQ(PixelAt(page, 10, 10), 0x336699u);
}

TEST_F(EffectTextTest, TextsAndTheBitmapOfTheSameRendering) {
    CEffectTextShadow effect("abc");
    effect.SetText(nullptr);
    EXPECT_EQ(effect.GetText(), nullptr);
    effect.SetText("Menu");
    EXPECT_STREQ(effect.GetText(), "Menu");
    std::unique_ptr<wxBitmap> bitmap(effect.CreateBitmap());
    ASSERT_TRUE(bitmap && bitmap->IsOk());
    // The main window's context plays no part in the size.
    g_MainDC = nullptr;
    std::unique_ptr<CxImage> picture(effect.CreateImage());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetWidth(), bitmap->GetWidth());
    EXPECT_EQ(picture->GetHeight(), bitmap->GetHeight());
}

// Each pixel of the picture as 0x00BBGGRR plus its alpha in the top byte.
std::vector<uint32_t> Pixels(const CxImage& picture) {
    std::vector<uint32_t> out;
    for (long y = 0; y < picture.GetHeight(); ++y)
        for (long x = 0; x < picture.GetWidth(); ++x)
            out.push_back(PixelAt(picture, x, y) |
                          static_cast<uint32_t>(picture.AlphaGet(x, picture.GetHeight() - 1 - y)) << 24);
    return out;
}

// The title's smoothed edges take the colour of the page behind them: mixed onto a grey
// page with grey-scale text and shadow, every pixel stays grey. Edges blended with the
// magenta key would leave pink fringes (red and blue above green).
TEST_F(EffectTextTest, EdgesBlendWithThePageAndNeverWithTheKey) {
    struct Case {
        const char* text;
        int points;
        uint8_t textGrey, shadowGrey, pageGrey;
    } cases[] = {
        {"Summer Holiday 2026", 36, 255, 20, 128},
        {"Wedding", 44, 255, 90, 200},
        {"Ag Wy", 28, 10, 240, 60},
    };
    for (const Case& c : cases) {
        CEffectTextShadow effect(c.text);
        effect.SetFontHeight(c.points);
        effect.SetTextColour(wxColour(c.textGrey, c.textGrey, c.textGrey));
        effect.SetShadowColour(wxColour(c.shadowGrey, c.shadowGrey, c.shadowGrey));
        std::unique_ptr<CxImage> picture(effect.CreateImage());
        ASSERT_TRUE(picture) << c.text;
        CxImage page(picture->GetWidth() + 20, picture->GetHeight() + 20, 24, 0);
        page.FillSolid(c.pageGrey | c.pageGrey << 8 | c.pageGrey << 16);
        page.MixNormal(*picture, KIT_MIX_OVER, 10, 10, false);
        int tinted = 0, edges = 0, text = 0;
        for (long y = 0; y < page.GetHeight(); ++y) {
            for (long x = 0; x < page.GetWidth(); ++x) {
                const uint32_t p = PixelAt(page, x, y);
                const int red = p & 0xFF, green = (p >> 8) & 0xFF, blue = (p >> 16) & 0xFF;
                if (std::abs(red - green) > 1 || std::abs(blue - green) > 1) ++tinted;
                if (red == c.textGrey) ++text;
            }
        }
        for (uint32_t pixel : Pixels(*picture)) edges += (pixel >> 24) > 0 && (pixel >> 24) < 255 ? 1 : 0;
        EXPECT_EQ(tinted, 0) << c.text;
        EXPECT_GT(edges, 50) << c.text << ": smoothed edges are there to be blended";
        EXPECT_GT(text, 50) << c.text << ": the text itself reaches the page";
    }
}

// The generation thread renders titles while the main thread may be blocked waiting for
// it (a stop waits for the thread without running the event loop): the rendering needs
// nothing from the main thread and gives the same picture as on the main thread.
TEST_F(EffectTextTest, RendersOnAWorkerThreadWhileTheMainThreadWaits) {
    CEffectTextShadow reference("Worker");
    reference.SetFontHeight(36);
    std::unique_ptr<CxImage> expected(reference.CreateImage());
    ASSERT_TRUE(expected);

    struct Shared {
        std::mutex lock;
        std::condition_variable ended;
        bool done = false;
        std::unique_ptr<CxImage> picture;
    };
    auto shared = std::make_shared<Shared>();
    std::thread([shared] {
        CEffectTextShadow effect("Worker");
        effect.SetFontHeight(36);
        std::unique_ptr<CxImage> picture(effect.CreateImage());
        std::lock_guard<std::mutex> hold(shared->lock);
        shared->picture = std::move(picture);
        shared->done = true;
        shared->ended.notify_all();
    }).detach();  // a rendering stuck on the main thread must not hang the test as well
    std::unique_lock<std::mutex> wait(shared->lock);
    ASSERT_TRUE(shared->ended.wait_for(wait, std::chrono::seconds(30), [&] { return shared->done; }))
        << "the rendering waited for the blocked main thread";
    ASSERT_TRUE(shared->picture);
    EXPECT_EQ(Pixels(*shared->picture), Pixels(*expected));
}

}  // namespace

namespace {

// A title is made to fit a width at the largest size up to the chosen one: the size
// found fits and one point more would not (unless it is the chosen size itself); a text
// too long for the smallest size stays at the smallest.
TEST(TitleFit, TheLargestSizeUpToTheChosenOneThatFits) {
    struct Case {
        const char* text;
        int chosen;
        int limit;
    } const cases[] = {
        {"Summer holidays 2024", 60, 648},
        {"Summer holidays 2024 by the sea, with the whole family", 60, 648},
        {"Summer", 60, 648},
        {"Summer holidays 2024", 40, 300},
        {"Summer holidays 2024 by the sea, with the whole family and friends", 60, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CEffectTextShadow text(c.text);
        const int points = FitTitleFontSize(text, c.chosen, c.limit);
        int width = 0;
        ASSERT_TRUE(text.GetSize(&width, nullptr, nullptr));
        EXPECT_LE(points, c.chosen);
        if (points == kSmallestTitlePoints && width > c.limit) continue;
        EXPECT_LE(width, c.limit) << points << " points";
        if (points < c.chosen) {
            CEffectTextShadow larger(c.text);
            larger.SetFontHeight(points + 1);
            int largerWidth = 0;
            larger.GetSize(&largerWidth, nullptr, nullptr);
            EXPECT_GT(largerWidth, c.limit) << points + 1 << " points would fit too";
        }
    }
    CEffectTextShadow tiny("Summer holidays 2024 by the sea, with the whole family and friends");
    EXPECT_EQ(kSmallestTitlePoints, FitTitleFontSize(tiny, 60, 40));
}

}  // namespace
