/*
 * Tests VarnSlider against a skin of solid-colour PNG pictures written to a temporary directory,
 * so every size and colour is known exactly. The fixture writes the skin, sets the global
 * g_skinInfo to a CSkinInfo for that directory and creates a HostFrame before each test. Sliders
 * are created as children of that frame. Events the slider posts are recorded by the frame and
 * drained through Events. The tests cover sizing, thumb dragging and its events, opening, closing
 * and deleting selection ranges, where each picture is drawn, and a skin with no pictures at all.
 */
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/image.h>

#include "Skin.h"
#include "VarnSlider.h"
#include "temp_dir.h"
#include "widget_test_helpers.h"

namespace {

constexpr int kSliderId = 10079;

// Pictures chosen so that the natural width is 300: track 288 + begin 6 + end 6.
// Each picture has a colour of its own, so the drawing tests can tell them apart.
const wxColour kThumb(250, 0, 0), kTrack(100, 100, 100), kBegin(0, 0, 250), kEnd(250, 0, 250),
    kPiece(250, 250, 0), kOpen(0, 250, 250);

// Writes a PNG of the given size in one colour into the skin directory.
void WritePicture(const TempDir& dir, const char* name, int width, int height, const wxColour& colour) {
    WritePng(dir.file(name), width, height, colour.Red(), colour.Green(), colour.Blue());
}

// The thumb is 10×12, the track 288×4, the begin, end and open-start marks 6×5 each and a range
// piece 5×4, so the natural height is 12 + 5 + 4 = 21.
void WriteSkin(const TempDir& dir) {
    WritePicture(dir, "sliderblock.png", 10, 12, kThumb);
    WritePicture(dir, "sliderfore.png", 288, 4, kTrack);
    WritePicture(dir, "cut-begin.png", 6, 5, kBegin);
    WritePicture(dir, "cut-end.png", 6, 5, kEnd);
    WritePicture(dir, "snap.png", 3, 4, *wxWHITE);
    WritePicture(dir, "sliderfore-y.png", 5, 4, kPiece);
    WritePicture(dir, "cut-begin-x.png", 6, 5, kOpen);
}

class VarnSliderTest : public ::testing::Test {
protected:
    // The skin must exist and g_skinInfo be set before any slider is built, because the slider's
    // size comes from the pictures.
    void SetUp() override {
        WriteSkin(skinDir);
        g_skinInfo = new CSkinInfo(wxString::FromUTF8(skinDir.path()));
        host = new HostFrame;
    }
    void TearDown() override {
        host->Destroy();
        // Setting the global back to null leaves no dangling pointer for code that runs later.
        delete g_skinInfo;
        g_skinInfo = nullptr;
    }

    // The 30 requested for the height has no effect on the result: the size test expects a height
    // of 21, taken from the pictures.
    VarnSlider* MakeSlider(int requestedWidth = 400) {
        return new VarnSlider(host, kSliderId, wxPoint(10, 10), wxSize(requestedWidth, 30));
    }

    // Opens at thumb pixel `at` with start value `at`, then closes.
    static void AddRange(VarnSlider* slider, int start, int end, int startTime) {
        // Converts a pixel to a value on the 0..10000 scale of a 300-wide slider; start 50 gives
        // 1666 by integer division.
        slider->SetValue(start * 10000 / 300);
        slider->AddSelStartPos(start);
        // The label is "r" plus the start time and the end time is start time + 5, so 30 gives 30,
        // 35 and "r30".
        slider->AddSelEndPos(end, wxString::Format("r%d", startTime), startTime, startTime + 5);
    }

    // Posted events arrive only when pending events are run; the recorded list is then cleared, so
    // each call returns only events newer than the last call.
    std::vector<HostFrame::Custer> Events() {
        RunPendingEvents();
        std::vector<HostFrame::Custer> events = host->custer;
        host->custer.clear();
        return events;
    }

    TempDir skinDir;
    HostFrame* host = nullptr;
};

}  // namespace

TEST_F(VarnSliderTest, SizeComesFromThePicturesAndIsCutToANarrowerRequest) {
    VarnSlider* natural = MakeSlider(400);
    // Natural width is 288 + 6 + 6 = 300, and the 400 requested does not widen it.
    EXPECT_EQ(wxSize(300, 12 + 5 + 4), natural->GetSize()) << "never grows to the request";
    // Before any SetValue the thumb reports 6, the begin mark's width.
    EXPECT_EQ(6, natural->GetThumbPos());
    // A narrower request is honoured, and drawing at that width must still succeed.
    VarnSlider* narrow = MakeSlider(100);
    EXPECT_EQ(100, narrow->GetSize().x);
    wxBitmap bitmap(100, 21, 24);
    wxMemoryDC dc(bitmap);
    narrow->Draw(dc);
}

TEST_F(VarnSliderTest, ThumbPositionsAndTheirEvents) {
    VarnSlider* slider = MakeSlider();
    // The 0..10000 value is scaled onto the 300-pixel width: 5000 gives 150 and 10000 gives 300.
    slider->SetValue(5000);
    EXPECT_EQ(150, slider->GetThumbPos());
    auto events = Events();
    ASSERT_EQ(1u, events.size()) << "SetValue posts the mark event only";
    EXPECT_EQ(EVT_SLIDER_MARK, events[0].code);
    // SetValue posts -1 as the mark value here because no range is open.
    EXPECT_EQ(-1, events[0].value);
    slider->SetValue(10000);
    EXPECT_EQ(300, slider->GetThumbPos());
    Events();

    // The thumb follows the pointer without clamping (-5 and 310 both stand), but the posted
    // position differs past the width: 310 is sent as 10, while -5 is sent unchanged.
    struct Drag {
        wxEventType type;
        int x;
        int thumb;
        int position;  // posted EVT_SLIDER_POSITION value
    } drags[] = {{wxEVT_LEFT_DOWN, 120, 120, 120}, {wxEVT_MOTION, 310, 310, 10},
                 {wxEVT_MOTION, -5, -5, -5}, {wxEVT_MOTION, 299, 299, 299}};
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.x);
        SendMouse(slider, d.type, d.x, 5, true);
        EXPECT_EQ(d.thumb, slider->GetThumbPos());
        events = Events();
        ASSERT_EQ(2u, events.size());
        EXPECT_EQ(EVT_SLIDER_MARK, events[0].code);
        EXPECT_EQ(EVT_SLIDER_POSITION, events[1].code);
        EXPECT_EQ(d.position, events[1].value);
    }
    SendMouse(slider, wxEVT_MOTION, 50, 5, false);
    EXPECT_EQ(299, slider->GetThumbPos()) << "moving without a button does not drag";
    // Releasing the button posts one position event with value -1 and no mark event.
    SendMouse(slider, wxEVT_LEFT_UP, 50, 5);
    events = Events();
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(EVT_SLIDER_POSITION, events[0].code);
    EXPECT_EQ(-1, events[0].value);
}

// The mark value is 1 only while a range is open and the thumb is strictly right of its start; at
// the start, left of it, or with no range open, it is -1.
TEST_F(VarnSliderTest, MarkEventTellsWhetherTheThumbIsRightOfTheOpenStart) {
    VarnSlider* slider = MakeSlider();
    SendMouse(slider, wxEVT_LEFT_DOWN, 100, 5, true);
    // The open start is taken from the thumb pixel 100, not from the argument 33, as the 100/101
    // boundary in the loop shows.
    slider->AddSelStartPos(33);
    Events();
    for (auto [x, mark] : {std::pair{101, 1}, {100, -1}, {99, -1}, {250, 1}}) {
        SendMouse(slider, wxEVT_MOTION, x, 5, true);
        auto events = Events();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(mark, events[0].value) << "thumb at " << x;
    }
    // Closing the range removes the open start, so the next mark value is -1.
    slider->AddSelEndPos(250, "a", 1, 2);
    SendMouse(slider, wxEVT_MOTION, 200, 5, true);
    EXPECT_EQ(-1, Events()[0].value) << "no range open any more";
}

// Closing a range drops every existing range it overlaps, ends counted (80 against 80, and 50
// against 50), then inserts the new one after the last range whose start time is not greater than
// its own: time 30 goes after 30 and before 60, time 5 goes first.
TEST_F(VarnSliderTest, ClosingARangeReplacesOverlapsAndKeepsStartTimeOrder) {
    struct Range {
        int start, end, startTime;
    };
    struct Case {
        const char* name;
        std::vector<Range> existing;
        Range added;
        std::vector<Range> expected;
    } cases[] = {
        {"overlapping both neighbours", {{50, 80, 1}, {120, 150, 2}}, {70, 130, 3}, {{70, 130, 3}}},
        {"disjoint ranges are kept", {{50, 80, 1}, {120, 150, 2}}, {90, 110, 3}, {{50, 80, 1}, {120, 150, 2}, {90, 110, 3}}},
        {"start inside a range", {{50, 80, 1}}, {80, 90, 2}, {{80, 90, 2}}},
        {"end reaching a start", {{50, 80, 1}}, {30, 50, 0}, {{30, 50, 0}}},
        {"equal start times keep the order added",
         {{10, 20, 10}, {30, 40, 30}, {60, 70, 60}}, {90, 95, 30}, {{10, 20, 10}, {30, 40, 30}, {90, 95, 30}, {60, 70, 60}}},
        {"earliest time goes first", {{10, 20, 10}}, {90, 95, 5}, {{90, 95, 5}, {10, 20, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh slider for each case keeps the ranges from one case out of the next.
        VarnSlider* slider = MakeSlider();
        for (const Range& r : c.existing) AddRange(slider, r.start, r.end, r.startTime);
        AddRange(slider, c.added.start, c.added.end, c.added.startTime);
        EXPECT_FALSE(slider->IsRangeOpen());
        ASSERT_EQ(c.expected.size(), slider->GetRanges().size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(c.expected[i].start, slider->GetRanges()[i].start);
            EXPECT_EQ(c.expected[i].end, slider->GetRanges()[i].end);
            EXPECT_EQ(c.expected[i].startTime, slider->GetRanges()[i].startTime);
        }
        slider->Destroy();
    }
}

TEST_F(VarnSliderTest, ReadingAndDeletingRanges) {
    VarnSlider* slider = MakeSlider();
    AddRange(slider, 10, 20, 10);
    AddRange(slider, 30, 40, 30);
    int start = -7, end = -7;
    wxString label = "untouched";
    // Indices 2 and -1 lie outside the two ranges, so the outputs keep their values.
    slider->GetStartEndTime(2, start, end, label);
    slider->GetStartEndTime(-1, start, end, label);
    EXPECT_EQ(-7, start);
    EXPECT_EQ("untouched", label);
    slider->GetStartEndTime(1, start, end, label);
    EXPECT_EQ(30, start);
    EXPECT_EQ(35, end);
    EXPECT_EQ("r30", label);

    // With false, only the range at the given index is removed; an index outside 0..count-1
    // removes nothing.
    slider->DeleteList(false, -1);
    EXPECT_EQ(2, slider->GetRangeCount());
    slider->DeleteList(false, 5);
    EXPECT_EQ(2, slider->GetRangeCount());
    slider->DeleteList(false, 0);
    ASSERT_EQ(1, slider->GetRangeCount());
    EXPECT_EQ(30, slider->GetRanges()[0].startTime);
    // An open start is kept only while ranges remain: deleting the last range also clears it.
    slider->AddSelStartPos(100);
    slider->DeleteList(false, 0);
    EXPECT_FALSE(slider->IsRangeOpen()) << "no range left: the open start goes too";
    AddRange(slider, 10, 20, 10);
    // With true, every range is removed, whatever the index.
    slider->DeleteList(true, 0);
    EXPECT_EQ(0, slider->GetRangeCount());
}

TEST_F(VarnSliderTest, MissingPicturesDrawNothingAndNeverDivideByZero) {
    // Replaces the fixture's skin with one read from an empty directory before any slider is made;
    // TearDown deletes this one.
    delete g_skinInfo;
    TempDir empty;
    g_skinInfo = new CSkinInfo(wxString::FromUTF8(empty.path()));
    VarnSlider* slider = MakeSlider(200);
    EXPECT_EQ(0, slider->GetSize().x) << "no pictures, no width";
    AddRange(slider, 0, 40, 1);
    slider->SetValue(5000);
    // With a width of 0 the value maps to thumb position 0 rather than being divided by the width.
    EXPECT_EQ(0, slider->GetThumbPos()) << "a value of a control 0 wide";
    Events();
    // A drag on a control 0 wide posts the pointer's position as it is.
    for (int x : {17, 25}) {
        SendMouse(slider, x == 17 ? wxEVT_LEFT_DOWN : wxEVT_MOTION, x, 0, true);
        EXPECT_EQ(x, slider->GetThumbPos());
        const auto events = Events();
        ASSERT_EQ(2u, events.size()) << x;
        EXPECT_EQ(EVT_SLIDER_POSITION, events[1].code);
        EXPECT_EQ(x, events[1].value);
    }
    // An uncommon background colour makes any pixel the slider draws count as changed.
    const wxColour paper(10, 200, 30);
    wxBitmap bitmap(40, 20, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(paper));
        dc.Clear();
        slider->Draw(dc);
    }
    const wxImage drawn = bitmap.ConvertToImage();
    int changed = 0;
    for (int y = 0; y < drawn.GetHeight(); ++y)
        for (int x = 0; x < drawn.GetWidth(); ++x)
            changed += wxColour(drawn.GetRed(x, y), drawn.GetGreen(x, y), drawn.GetBlue(x, y)) == paper ? 0 : 1;
    EXPECT_EQ(0, changed) << "nothing to draw";
    slider->Update();
}

// Track y = 12 / 4 + 4 = 7 (4 high); marks at y = 11 (5 high); the thumb at y = 4.
TEST_F(VarnSliderTest, DrawsTrackRangesMarksAndThumbWhereTheyBelong) {
    VarnSlider* slider = MakeSlider();
    // The range 50..80 is drawn shifted right by the 6-pixel begin mark, from x 56; six 5-wide
    // pieces cover 56..85.
    slider->SetValue(50 * 10000 / 300);
    slider->AddSelStartPos(50);
    slider->AddSelEndPos(80, "r", 1, 2);  // 30 / 5 = 6 pieces from x = 56
    slider->SetValue(200 * 10000 / 300);
    slider->AddSelStartPos(200);          // still open: its mark shows at the thumb pixel
    slider->SetValue(10000);
    // The 300×21 image is the slider's natural size.
    const wxImage image = Rendered(slider, 300, 21);
    EXPECT_EQ(kTrack, PixelAt(image, 20, 8));
    // Left of x 6, under the begin mark's width, there is no track, so x 3 keeps the black of the
    // bitmap.
    EXPECT_EQ(wxColour(*wxBLACK), PixelAt(image, 3, 8)) << "the track starts after the begin mark's width";
    EXPECT_EQ(kPiece, PixelAt(image, 56, 8));
    EXPECT_EQ(kPiece, PixelAt(image, 85, 8));
    // Pixel 86 lies past the sixth piece, so it shows plain track again.
    EXPECT_EQ(kTrack, PixelAt(image, 86, 8));
    EXPECT_EQ(kBegin, PixelAt(image, 50, 12));
    EXPECT_EQ(kEnd, PixelAt(image, 85, 12)) << "end mark one piece right of the end";
    EXPECT_EQ(kOpen, PixelAt(image, 200, 12));
    // Value 10000 puts the thumb at pixel 300; its 10-wide picture covers 290..299, ending at the
    // right edge.
    EXPECT_EQ(kThumb, PixelAt(image, 299, 5)) << "a thumb at the width ends at the right edge";
    EXPECT_EQ(kThumb, PixelAt(image, 290, 5));
    EXPECT_NE(kThumb, PixelAt(image, 289, 5));
}
