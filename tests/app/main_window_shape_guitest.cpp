// The window's outline: its background picture less the key colour 255,0,255.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/region.h>

#include "WindowShape.h"
#include "test_bundle.h"

namespace {

// One run of key pixels: start is the first key column, end the column after the last, and row the
// row index; "KK.." gives 0,2,0.
struct KeyRun {
    int start, end, row;
    bool operator==(const KeyRun& o) const { return start == o.start && end == o.end && row == o.row; }
};

// Appends each reported run to the vector passed as user and returns 0 so the scan goes on.
int Record(void* user, int start, int end, int row) {
    static_cast<std::vector<KeyRun>*>(user)->push_back({start, end, row});
    return 0;
}

// Counts calls in the int passed as user and returns 1 from the second call on, to check that the
// scan stops once a callback fails.
int FailOnSecond(void* user, int, int, int) { return ++*static_cast<int*>(user) >= 2 ? 1 : 0; }

// Rows written as text: 'K' a key pixel, '.' any other.
std::vector<unsigned char> Pixels(const std::vector<std::string>& rows) {
    std::vector<unsigned char> out;
    for (const std::string& row : rows)
        for (char c : row) {
            // Three bytes per pixel; a non-key pixel differs from 255,0,255 only by 10 in green,
            // so only an exact comparison tells it from a key pixel.
            const unsigned char px[3] = {255, static_cast<unsigned char>(c == 'K' ? 0 : 10), 255};
            out.insert(out.end(), px, px + 3);
        }
    return out;
}

const unsigned char kKey[3] = {255, 0, 255};

}  // namespace

TEST(VarnRegionErase, ReportsEveryRunOfKeyPixels) {
    struct Case {
        std::vector<std::string> rows;
        std::vector<KeyRun> runs;
    } cases[] = {
        {{"...."}, {}},
        {{"KK.."}, {{0, 2, 0}}},
        {{"..KK"}, {{2, 4, 0}}},  // a run at the row's end reaches the width
        {{"KKKK"}, {{0, 4, 0}}},  // a whole row is one run
        {{"K.K.", ".KK."}, {{0, 1, 0}, {2, 3, 0}, {1, 3, 1}}},
        {{"K..K"}, {{0, 1, 0}, {3, 4, 0}}},
    };
    for (const Case& c : cases) {
        const std::vector<unsigned char> pixels = Pixels(c.rows);
        std::vector<KeyRun> runs;
        // The width is the length of the first row, so every row of a case must be as long.
        EXPECT_EQ(0, VarnRegionErase(pixels.data(), static_cast<int>(c.rows[0].size()), static_cast<int>(c.rows.size()),
                                     kKey, Record, &runs));
        EXPECT_EQ(c.runs, runs) << c.rows[0];
    }
}

TEST(VarnRegionErase, RefusesInvalidParametersAndStopsOnAFailingCallback) {
    const std::vector<unsigned char> pixels = Pixels({"K.K."});
    std::vector<KeyRun> runs;
    struct Case {
        const unsigned char* pixels;
        int width, height;
        const unsigned char* key;
        RegionRunCallback callback;
    } invalid[] = {
        {nullptr, 4, 1, kKey, Record}, {pixels.data(), 0, 1, kKey, Record}, {pixels.data(), -1, 1, kKey, Record},
        {pixels.data(), 4, 0, kKey, Record}, {pixels.data(), 4, 1, nullptr, Record},
        {pixels.data(), 4, 1, kKey, nullptr},
    };
    // Null pixels, zero or negative width, zero height, a null key or a null callback each give
    // -1.
    for (const Case& c : invalid) EXPECT_EQ(-1, VarnRegionErase(c.pixels, c.width, c.height, c.key, c.callback, &runs));
    EXPECT_TRUE(runs.empty()) << "the callback is never called for invalid parameters";
    int calls = 0;
    // "K.K." has two runs; the second call fails, so the result is -1 after exactly two calls.
    EXPECT_EQ(-1, VarnRegionErase(pixels.data(), 4, 1, kKey, FailOnSecond, &calls));
    EXPECT_EQ(2, calls);
}

TEST(WindowOutline, FollowsTheKeyColourOfTheShippedBackgrounds) {
    const std::string skin = SourceDir() + "/resources/Skin/Default/";
    wxImage closed(skin + "bg.png", wxBITMAP_TYPE_PNG);
    wxImage open(skin + "bg_on.png", wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(closed.IsOk());
    ASSERT_TRUE(open.IsOk());
    ASSERT_EQ(closed.GetSize(), open.GetSize()) << "both backgrounds cut the same window";
    const int w = closed.GetWidth(), h = closed.GetHeight();
    const wxRegion closedOutline = MakeOutline(closed, w, h);
    const wxRegion openOutline = MakeOutline(open, w, h);
    // Every pixel is inside the outline exactly when it is not the key colour.
    for (const auto* pair : {&closed, &open}) {
        const wxRegion& outline = pair == &closed ? closedOutline : openOutline;
        // Samples every fifth column of every seventh row of both pictures.
        for (int y = 0; y < h; y += 7)
            for (int x = 0; x < w; x += 5) {
                const bool key = pair->GetRed(x, y) == 255 && pair->GetGreen(x, y) == 0 && pair->GetBlue(x, y) == 255;
                ASSERT_EQ(!key, outline.Contains(x, y) == wxInRegion) << x << "," << y;
            }
    }
    // The template panel's area belongs to the window only while the panel is open, and
    // the lower corners are rounded.
    EXPECT_EQ(wxOutRegion, closedOutline.Contains(w / 2, h - 20));
    EXPECT_EQ(wxInRegion, openOutline.Contains(w / 2, h - 20));
    // The lower-left corner pixel lies outside even with the panel open.
    EXPECT_EQ(wxOutRegion, openOutline.Contains(0, h - 1));
    EXPECT_EQ(wxInRegion, closedOutline.Contains(w / 2, 10));
}

TEST(WindowOutline, AllKeyColourOrNoPictureGivesNothingToCut) {
    wxImage allKey(20, 10);
    allKey.SetRGB(wxRect(0, 0, 20, 10), 255, 0, 255);
    EXPECT_TRUE(MakeOutline(allKey, 20, 10).IsEmpty());
    // A picture of zero size gives an empty region, while a missing picture with a size leaves the
    // whole rectangle, as the next check shows.
    EXPECT_TRUE(MakeOutline(wxImage(), 0, 0).IsEmpty());
    // A missing picture removes nothing from the rectangle.
    EXPECT_EQ(wxRect(0, 0, 30, 20), MakeOutline(wxImage(), 30, 20).GetBox());
}
