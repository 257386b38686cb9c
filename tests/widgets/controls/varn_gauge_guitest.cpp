/*
 * Checks where VarnGauge puts its percentage text and what it paints. TextPosition is a static
 * function of value and width, tested on its own. The drawing tests render the gauge through Draw
 * into a 24-bit memory bitmap of the control's size, convert it to a wxImage and inspect pixels.
 * They look for the highlight colour inside the filled part and some other colour past it, and
 * treat dark pixels inside the one-pixel frame as the text.
 */
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "VarnGauge.h"
#include "widget_test_helpers.h"

// At width 400 the expected x rises by 5 per percent from 5 at 0 (42 gives 215, 71 gives 360) and
// stops at 365, 35 short of the width; the width-300 case stops at 265, also 35 short.
TEST(VarnGauge, TextPositionFollowsTheValueAndStopsBeforeTheRightEdge) {
    struct Case {
        int value, width, x;
    } cases[] = {{42, 400, 215}, {73, 400, 365}, {72, 400, 365}, {71, 400, 360}, {0, 400, 5}, {100, 300, 265}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(wxPoint(c.x, 1), VarnGauge::TextPosition(c.value, c.width));
    }
}

namespace {

// A pixel counts as text only when all three channels are below 90.
bool IsDark(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) < 90 && image.GetGreen(x, y) < 90 && image.GetBlue(x, y) < 90;
}

// Scans columns left to right and each column top to bottom, so the result is the leftmost x
// holding a dark pixel, or -1 if there is none.
int FirstDarkColumn(const wxImage& image) {
    // Inside the one-pixel frame.
    for (int x = 1; x < image.GetWidth() - 1; ++x)
        for (int y = 1; y < image.GetHeight() - 1; ++y)
            if (IsDark(image, x, y)) return x;
    return -1;
}

}  // namespace

TEST(VarnGauge, DrawsTheFilledPartAndThePercentageText) {
    HostFrame* host = new HostFrame;
    VarnGauge* gauge = new VarnGauge(host, wxID_ANY, 100, wxPoint(10, 10), wxSize(400, 18));
    EXPECT_EQ(wxSize(400, 18), gauge->GetSize());
    EXPECT_EQ(9, gauge->GetFont().GetPointSize());
    const wxColour fill = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    for (int value : {0, 42, 73}) {
        SCOPED_TRACE(value);
        gauge->SetValue(value);
        wxBitmap bitmap(400, 18, 24);
        {
            wxMemoryDC dc(bitmap);
            gauge->Draw(dc);
        }
        const wxImage image = bitmap.ConvertToImage();
        // The fill spans the 398 pixels inside the frame; for 42 this is 398 * 42 / 100 = 167 by
        // integer division, and the pixel checked at 167 + 3 lies past it.
        const int filledEnd = 398 * value / 100;
        // Only checked for a nonzero value: at 0 nothing is filled, so (2, 9) is not the fill
        // colour.
        if (value > 0) {
            EXPECT_EQ(fill, wxColour(image.GetRed(2, 9), image.GetGreen(2, 9), image.GetBlue(2, 9)));
        }
        EXPECT_NE(fill, wxColour(image.GetRed(filledEnd + 3, 16), image.GetGreen(filledEnd + 3, 16),
                                 image.GetBlue(filledEnd + 3, 16)));
        const int textX = VarnGauge::TextPosition(value, 400).x;
        const int firstDark = FirstDarkColumn(image);
        // The first dark column must lie in the 8 pixels starting at TextPosition's x, which ties
        // the painted digits to the computed position.
        EXPECT_GE(firstDark, textX);
        EXPECT_LT(firstDark, textX + 8) << "the digits start at the text position";
    }
    // Values outside 0..100 are clamped, not stored as given.
    gauge->SetValue(250);
    EXPECT_EQ(100, gauge->GetValue());
    gauge->SetValue(-3);
    EXPECT_EQ(0, gauge->GetValue());
    gauge->Update();
    host->Destroy();
}

TEST(VarnGauge, AFullGaugesTextEndsInsideItsFrame) {
    HostFrame* host = new HostFrame;
    for (int width : {100, 300, 400}) {
        SCOPED_TRACE(width);
        VarnGauge* gauge = new VarnGauge(host, wxID_ANY, 100, wxPoint(10, 10), wxSize(width, 18));
        gauge->SetValue(100);
        wxBitmap bitmap(width, 18, 24);
        {
            wxMemoryDC dc(bitmap);
            gauge->Draw(dc);
        }
        const wxImage image = bitmap.ConvertToImage();
        int lastDark = -1;
        for (int x = 1; x < width - 1; ++x)
            for (int y = 1; y < 17; ++y)
                if (IsDark(image, x, y)) lastDark = x;
        // For a full gauge, at each of three widths, the text's last column must fall within 45
        // pixels of the right edge but short of the frame.
        EXPECT_GT(lastDark, width - 45) << "the text stands at the right end";
        EXPECT_LT(lastDark, width - 2) << "the text's last column lies inside the frame";
        gauge->Destroy();
    }
    host->Destroy();
}
