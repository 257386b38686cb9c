/*
 * Tests the tree list's header strip: how a border is grabbed, how dragging resizes a column, how
 * hidden and invalid columns behave, where the header sits and how column titles are drawn. Press,
 * DragTo and Release send mouse events to the header near its top, and DragTo holds the left
 * button down. Results are read from the recorded column events, from the column widths and from
 * the header's total width. The last test compares titles captured from the screen with the same
 * text drawn off-screen.
 */
#include "tree_list_fixture.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>

using namespace treelist_test;

namespace {

class TreeListHeader : public TreeListTest {
protected:
    // y 5 lies inside the header strip, where a border can be grabbed.
    void Press(int x, int y = 5) { SendMouse(header, wxEVT_LEFT_DOWN, wxPoint(x, y)); }
    void DragTo(int x) { SendMouse(header, wxEVT_MOTION, wxPoint(x, 5), kNone, true); }
    void Release(int x) { SendMouse(header, wxEVT_LEFT_UP, wxPoint(x, 5)); }
};

// Columns are 100 wide, so the borders lie at 100, 200, ...
TEST_F(TreeListHeader, ABorderIsGrabbedWithinTwoPixelsNearTheTop) {
    // The grab zone reaches 2 pixels either side of a border (98 to 102 for the border at 100) and
    // from the top of the strip down to y 21. A press just outside it is a click on the column
    // under the pointer. The border at 600 is the right border of column 5.
    struct Case {
        int x, y;
        wxEventType expected;
        int column;
    };
    const Case cases[] = {
        {98, 5, wxEVT_COMMAND_LIST_COL_BEGIN_DRAG, 0},
        {100, 5, wxEVT_COMMAND_LIST_COL_BEGIN_DRAG, 0},
        {102, 21, wxEVT_COMMAND_LIST_COL_BEGIN_DRAG, 0},
        {97, 5, wxEVT_COMMAND_LIST_COL_CLICK, 0},
        {103, 5, wxEVT_COMMAND_LIST_COL_CLICK, 1},
        {100, 22, wxEVT_COMMAND_LIST_COL_CLICK, 1},
        {350, 5, wxEVT_COMMAND_LIST_COL_CLICK, 3},
        {599, 5, wxEVT_COMMAND_LIST_COL_BEGIN_DRAG, 5},
    };
    for (const Case& c : cases) {
        // Every column is reset to 100 before each case, since a drag in the previous case may
        // have changed one.
        for (int column = 0; column < 6; ++column) list->SetColumnWidth(column, 100);
        events.clear();
        Press(c.x, c.y);
        ASSERT_EQ(1u, events.size()) << c.x << "," << c.y;
        EXPECT_EQ(c.expected, events[0].type) << c.x << "," << c.y;
        EXPECT_EQ(c.column, events[0].column) << c.x << "," << c.y;
        if (header->IsDragging()) {
            Release(c.x);
            // Releasing where the border was grabbed sets the width to the distance from the
            // column's left edge. For example, x 102 on column 0 gives 102, and x 599 on column 5
            // gives 599 - 500 = 99.
            EXPECT_EQ(c.x - 100 * c.column, list->GetColumnWidth(c.column)) << "the border goes where it was let go";
        }
    }
}

// The border at 200 belongs to column 1. Dragging it to 260 leaves the width at 100 and sends one
// dragging event; the release then sets 160, and the total width becomes 660.
TEST_F(TreeListHeader, DraggingABorderResizesAtTheEndOnly) {
    int widthAtEnd = -1;
    frame->Bind(wxEVT_COMMAND_LIST_COL_END_DRAG, [&](wxListEvent& e) {
        widthAtEnd = list->GetColumnWidth(e.GetColumn());
        e.Skip();
    });
    Press(200);
    ASSERT_TRUE(header->IsDragging());
    DragTo(260);
    EXPECT_EQ(100, list->GetColumnWidth(1)) << "not before the release";
    EXPECT_EQ(1, Count(wxEVT_COMMAND_LIST_COL_DRAGGING));
    Release(260);
    EXPECT_FALSE(header->IsDragging());
    EXPECT_EQ(160, list->GetColumnWidth(1));
    EXPECT_EQ(160, widthAtEnd) << "the end event comes after the new width is in place";
    EXPECT_EQ(660, header->GetWidth());
}

TEST_F(TreeListHeader, NoColumnIsDraggedNarrowerThanSevenPixels) {
    Press(200);
    DragTo(20);
    EXPECT_EQ(107, header->GetDragLineX());
    Release(20);
    EXPECT_EQ(7, list->GetColumnWidth(1));
}

// Dragging toward the window's right edge hides the divider line. The release still widens column
// 5 to 797 - 500 = 297.
TEST_F(TreeListHeader, PastTheRightEndNoDividerShowsButTheWidthStillChanges) {
    list->SetColumnWidth(5, 50);  // the last border now lies at 550 of 800
    Press(550);
    EXPECT_TRUE(header->IsDividerShown());
    DragTo(797);
    EXPECT_FALSE(header->IsDividerShown());
    Release(797);
    EXPECT_EQ(297, list->GetColumnWidth(5));
}

// With column 0 hidden, the header spans 600 and column 1 is drawn from 0 to 100, so a press at
// 100 grabs column 1's border. Column 0 keeps its width of 100.
TEST_F(TreeListHeader, AHiddenColumnTakesNoRoomButCountsInTheTotalWidth) {
    list->SetColumnShown(0, false);
    EXPECT_EQ(600, header->GetWidth());
    Press(100);
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(wxEVT_COMMAND_LIST_COL_BEGIN_DRAG, events[0].type);
    EXPECT_EQ(1, events[0].column) << "the first shown column's border";
    DragTo(130);
    Release(130);
    EXPECT_EQ(130, list->GetColumnWidth(1));
    EXPECT_EQ(100, list->GetColumnWidth(0));
}

// A double click neither starts a drag nor sends a column event. Right releases report the column
// under the pointer, column 1 at x 150, and never change a width.
TEST_F(TreeListHeader, DoubleClicksAndRightClicks) {
    SendMouse(header, wxEVT_LEFT_DCLICK, wxPoint(100, 5));
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(header->IsDragging());
    SendMouse(header, wxEVT_RIGHT_UP, wxPoint(100, 5));
    SendMouse(header, wxEVT_RIGHT_UP, wxPoint(150, 5));
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(wxEVT_COMMAND_LIST_COL_RIGHT_CLICK, events[0].type);
    EXPECT_EQ(wxEVT_COMMAND_LIST_COL_RIGHT_CLICK, events[1].type);
    EXPECT_EQ(1, events[1].column);
    EXPECT_EQ(100, list->GetColumnWidth(0));
}

// InsertColumn at index 6, equal to the column count, is refused, while index 0 is accepted.
// Removing an index that does not exist, or setting a width at -1, is ignored. Each accepted
// change moves the total width by the size difference: 600 + 50, back to 600, minus 60 for column
// 2 and minus 90 for column 3, giving 450.
TEST_F(TreeListHeader, ColumnOperationsKeepTheTotalWidthAndRefuseBadIndexes) {
    list->InsertColumn(6, "at the end", 50);
    EXPECT_EQ(6, list->GetColumnCount()) << "insert needs an existing column";
    list->InsertColumn(0, "first", 50);
    EXPECT_EQ(7, list->GetColumnCount());
    EXPECT_EQ("first", list->GetColumnText(0));
    EXPECT_EQ(650, header->GetWidth());
    list->RemoveColumn(0);
    list->RemoveColumn(42);
    EXPECT_EQ(600, header->GetWidth());
    list->SetColumnWidth(2, 40);
    list->SetColumnWidth(-1, 40);
    EXPECT_EQ(540, header->GetWidth());
    wxTreeListColumnInfo info = list->GetColumn(3);
    info.SetWidth(10);
    list->SetColumn(3, info);
    EXPECT_EQ(450, header->GetWidth());

    // Queries on column 6, past the end, return defaults instead of failing.
    EXPECT_EQ(-1, list->GetColumnWidth(6));
    EXPECT_EQ("", list->GetColumnText(6));
    EXPECT_TRUE(list->IsColumnShown(6));
    EXPECT_FALSE(list->IsColumnEditable(6));
    EXPECT_EQ(wxALIGN_LEFT, list->GetColumnAlignment(6));
    EXPECT_EQ(-1, list->GetColumnImage(6));
    EXPECT_EQ(100, list->GetColumn(6).GetWidth()) << "the invalid column";
    header->RemoveAllColumns();
    EXPECT_EQ(0, list->GetColumnCount());
    EXPECT_EQ(0, header->GetWidth());
}

TEST_F(TreeListHeader, LayoutPutsTheHeaderAboveTheRows) {
    const wxSize client = list->GetClientSize();
    // The header strip is 17 high at the top, and the rows start one pixel below it at 18.
    EXPECT_EQ(wxRect(0, 0, client.x, 17), header->GetRect());
    EXPECT_EQ(wxRect(0, 18, client.x, client.y - 18), rows->GetRect());
    list->SetFont(wxFont(wxFontInfo(20)));
    EXPECT_EQ(17, header->GetSize().y) << "the strip keeps its height whatever the font";
    header->Update();  // paints without complaint
}

}  // namespace

namespace {
// Dark pixels of `bitmap` inside `area`: the ink of black text on a light background.
int Ink(const wxBitmap& bitmap, const wxRect& area) {
    const wxImage image = bitmap.ConvertToImage();
    int count = 0;
    for (int y = area.y; y < area.GetBottom() + 1 && y < image.GetHeight(); ++y)
        for (int x = area.x; x < area.GetRight() + 1 && x < image.GetWidth(); ++x)
            count += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 110;
    return count;
}
}  // namespace

// Column titles show whole, also in fonts whose line is taller than the header strip
// (Japanese and Chinese) and with descenders.
TEST_F(TreeListHeader, ColumnTitlesAreNotCutByTheStrip) {
    // The same three titles, with every column 130 wide so the text is not cut at the sides. The
    // header is repainted and the queued events are processed before the screen is captured.
    const wxString titles[] = {wxString::FromUTF8("再生時間"), wxString::FromUTF8("宽高比"), "Aspect gjpqy"};
    for (int column = 0; column < 6; ++column) list->SetColumnWidth(column, 130);
    for (int i = 0; i < 3; ++i) list->SetColumnText(i, titles[i]);
    header->Refresh();
    header->Update();
    wxYield();

    // What the header shows, from the screen.
    const wxSize size = header->GetClientSize();
    // Copies the header's client area from the screen, so the captured pixels are what it actually
    // drew.
    wxBitmap shown(size);
    {
        wxMemoryDC memory(shown);
        wxClientDC screen(header);
        memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    for (int i = 0; i < 3; ++i) {
        // The same title drawn with room to spare.
        wxBitmap whole(200, 60);
        {
            wxMemoryDC dc(whole);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetFont(header->GetFont());
            dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
            dc.DrawText(titles[i], 10, 10);
        }
        // The reference ink comes from the title drawn in a 200 x 60 white bitmap with the
        // header's font. Requiring more than 20 pixels rules out an empty drawing.
        const int expected = Ink(whole, wxRect(0, 0, 200, 60));
        ASSERT_GT(expected, 20) << i;
        // Column i spans 130 * i to 130 * i + 129; the sampled area starts 3 pixels in and is 126
        // wide, over the strip's full height. At least 90% of the reference ink must appear there;
        // for example, 400 reference pixels need 360.
        const int seen = Ink(shown, wxRect(1 + 130 * i + 2, 0, 126, size.y));
        EXPECT_GE(seen, expected * 9 / 10) << "column " << i << " shows " << seen << " of " << expected;
    }
}
