#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/utils.h>

#include <atomic>
#include <memory>
#include <thread>

#include "CxImage.h"
#include "EffectText.h"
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

TEST_F(EffectTextTest, TextsAndFallbackMeasuring) {
    CEffectTextShadow effect("abc");
    effect.SetText(nullptr);
    EXPECT_EQ(effect.GetText(), nullptr);
    effect.SetText("Menu");
    EXPECT_STREQ(effect.GetText(), "Menu");
    std::unique_ptr<wxBitmap> bitmap(effect.CreateBitmap());
    ASSERT_TRUE(bitmap && bitmap->IsOk());
    // Without the main window's context the size is measured on a memory context.
    g_MainDC = nullptr;
    std::unique_ptr<CxImage> picture(effect.CreateImage());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetWidth(), bitmap->GetWidth());
    EXPECT_EQ(picture->GetHeight(), bitmap->GetHeight());
}

// The generation thread renders titles while the main thread runs its event loop.
TEST_F(EffectTextTest, RendersOnAWorkerThreadUnderTheGuiLock) {
    CEffectTextShadow reference("Worker");
    reference.SetFontHeight(36);
    std::unique_ptr<CxImage> expected(reference.CreateImage());
    ASSERT_TRUE(expected);

    std::atomic<bool> done{false};
    std::unique_ptr<CxImage> picture;
    std::thread worker([&] {
        CEffectTextShadow effect("Worker");
        effect.SetFontHeight(36);
        picture.reset(effect.CreateImage());
        done = true;
    });
    while (!done) {
        wxTheApp->Yield(true);
        wxMilliSleep(2);
    }
    worker.join();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetWidth(), expected->GetWidth());
    EXPECT_EQ(picture->GetHeight(), expected->GetHeight());
}

}  // namespace
