/*
 * Tests the icon-mode list control through its public calls and through synthetic mouse and key
 * events sent to its main window. Each test builds a list with MakeList inside a fresh host frame.
 * Record stores every list event the control emits in `seen`, and Take hands back only the events
 * since the previous Take, so each expected sequence covers exactly one action. Layout forces the
 * positions that idle processing would otherwise compute. The geometry checks derive their numbers
 * from the 80 x 60 pictures and from ItemHeight. The image list made in SetUp is handed to the
 * list, so a test that destroys a list must make a new one.
 */
#include <gtest/gtest.h>

#include <functional>

#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "VarnListCtrl.h"
#include "widget_test_helpers.h"

using VARNHOLT::wxVarnListCtrl;

namespace {

// One recorded list event, kept as its type and item index. Equality compares both fields, so
// whole expected sequences can be checked with a single EXPECT_EQ.
struct Seen {
    wxEventType type;
    long index;
    bool operator==(const Seen& o) const { return type == o.type && index == o.index; }
};

// Lets gtest print a mismatching Seen as a readable event name and index. Any type not listed
// prints as "other".
std::ostream& operator<<(std::ostream& os, const Seen& s) {
    const char* name = s.type == wxEVT_LIST_ITEM_SELECTED     ? "SELECTED"
                       : s.type == wxEVT_LIST_ITEM_DESELECTED ? "DESELECTED"
                       : s.type == wxEVT_LIST_ITEM_FOCUSED    ? "FOCUSED"
                       : s.type == wxEVT_LIST_ITEM_ACTIVATED  ? "ACTIVATED"
                       : s.type == wxEVT_LIST_ITEM_RIGHT_CLICK ? "RIGHT_CLICK"
                       : s.type == wxEVT_LIST_INSERT_ITEM     ? "INSERT"
                       : s.type == wxEVT_LIST_DELETE_ITEM     ? "DELETE"
                       : s.type == wxEVT_LIST_DELETE_ALL_ITEMS ? "DELETE_ALL"
                       : s.type == wxEVT_LIST_BEGIN_DRAG      ? "BEGIN_DRAG"
                       : s.type == wxEVT_LIST_KEY_DOWN        ? "KEY_DOWN"
                                                              : "other";
    return os << name << " " << s.index;
}

// Short aliases that keep the long expected event sequences below readable.
const wxEventType& SEL = wxEVT_LIST_ITEM_SELECTED;
const wxEventType& DESEL = wxEVT_LIST_ITEM_DESELECTED;
const wxEventType& FOCUS = wxEVT_LIST_ITEM_FOCUSED;

// ItemHeight and the expected cell and icon rectangles in the layout tests assume pictures of this
// size.
constexpr int kPictureW = 80, kPictureH = 60;  // the main window's template pictures

// Fixture owning the host frame, the image list for the next list, the list under test and
// everything its events recorded.
class VarnListTest : public ::testing::Test {
protected:
    // A fresh image list is made for each test because AssignImageList gives it to the list, which
    // then owns it.
    void SetUp() override {
        host = new HostFrame;
        images = MakeImages();
    }

    // Three green 80 x 60 pictures.
    static wxImageList* MakeImages() {
        // Three slots are reserved up front, matching the three pictures added below.
        wxImageList* made = new wxImageList(kPictureW, kPictureH, true, 3);
        wxImage picture(kPictureW, kPictureH);
        picture.SetRGB(wxRect(0, 0, kPictureW, kPictureH), 0, 200, 0);
        for (int i = 0; i < 3; ++i) made->Add(wxBitmap(picture));
        return made;
    }
    // Destroying the host frame also takes the list, and the image list the list owns, with it.
    void TearDown() override { host->Destroy(); }

    // All ten list event types are bound to Record before any item is inserted, so the insert
    // events are recorded too. Item i is captioned "T<i>" and uses picture i % 3; for example,
    // item 4 gets picture 1.
    wxVarnListCtrl* MakeList(int width, int height, int items, bool withImages = true) {
        list = new wxVarnListCtrl(host, 10088, wxPoint(0, 0), wxSize(width, height), wxLC_ICON);
        if (withImages) list->AssignImageList(images, wxIMAGE_LIST_NORMAL);
        list->Bind(wxEVT_LIST_ITEM_SELECTED, &VarnListTest::Record, this);
        list->Bind(wxEVT_LIST_ITEM_DESELECTED, &VarnListTest::Record, this);
        list->Bind(wxEVT_LIST_ITEM_FOCUSED, &VarnListTest::Record, this);
        list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &VarnListTest::Record, this);
        list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &VarnListTest::Record, this);
        list->Bind(wxEVT_LIST_INSERT_ITEM, &VarnListTest::Record, this);
        list->Bind(wxEVT_LIST_DELETE_ITEM, &VarnListTest::Record, this);
        list->Bind(wxEVT_LIST_DELETE_ALL_ITEMS, &VarnListTest::Record, this);
        list->Bind(wxEVT_LIST_BEGIN_DRAG, &VarnListTest::Record, this);
        list->Bind(wxEVT_LIST_KEY_DOWN, &VarnListTest::Record, this);
        for (int i = 0; i < items; ++i) list->InsertItem(i, wxString::Format("T%d", i), i % 3);
        return list;
    }

    // Keeps the type and index of every event. For a selection it also keeps the full item and
    // checks that the event names the list as its source with the list's id. For a deletion it
    // notes the item count seen inside the handler, which tells whether the item was already gone.
    void Record(wxListEvent& event) {
        seen.push_back({event.GetEventType(), event.GetIndex()});
        if (event.GetEventType() == wxEVT_LIST_ITEM_SELECTED) {
            lastSelected = event.GetItem();
            EXPECT_EQ(list, event.GetEventObject());
            EXPECT_EQ(list->GetId(), event.GetId());
        }
        if (event.GetEventType() == wxEVT_LIST_DELETE_ITEM) countAtDelete = list->GetItemCount();
    }

    // Returns the events since the last call and empties the record, so each check sees only what
    // one action produced.
    std::vector<Seen> Take() {
        std::vector<Seen> result = seen;
        seen.clear();
        return result;
    }

    // Computes the item positions now instead of waiting for idle processing. The first such
    // layout also makes item 0 current.
    void Layout() { list->GetMainWindow()->RecalculatePositions(); }

    // Height of an item with an 80 x 60 picture and a one-line caption.
    int ItemHeight() const {
        // The caption box is the text height plus 4. The item is that plus the 68-pixel icon
        // rectangle and 4 more, but never under 88. For example, text 15 high gives 68 + 19 + 4 =
        // 91, while text 12 high gives 88.
        const int labelHeight = list->GetTextExtent("T0").y + 4;
        return std::max(88, 68 + labelHeight + 4);
    }

    // A point 20 pixels in from the icon rectangle's top-left corner, which lies on the picture
    // whatever the item's size.
    wxPoint IconCentre(long index) const {
        wxRect rect;
        list->GetItemRect(index, rect, wxLIST_RECT_ICON);
        return rect.GetPosition() + wxPoint(20, 20);
    }

    // A press with the left button down followed by a release at the same point. Shift and control
    // are carried on both events.
    void Click(long index, bool control = false, bool shift = false) {
        const wxPoint at = IconCentre(index);
        SendMouse(list->GetMainWindow(), wxEVT_LEFT_DOWN, at.x, at.y, true, shift, control);
        SendMouse(list->GetMainWindow(), wxEVT_LEFT_UP, at.x, at.y, false, shift, control);
    }

    // Sends both a key-down and a char event for the code, so handling bound to either one is
    // exercised.
    void Key(int code) {
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.m_keyCode = code;
        list->GetMainWindow()->GetEventHandler()->ProcessEvent(down);
        wxKeyEvent character(wxEVT_CHAR);
        character.m_keyCode = code;
        list->GetMainWindow()->GetEventHandler()->ProcessEvent(character);
    }

    HostFrame* host = nullptr;
    wxImageList* images = nullptr;
    wxVarnListCtrl* list = nullptr;
    std::vector<Seen> seen;
    wxListItem lastSelected;
    // Stays -1 until a delete event arrives.
    int countAtDelete = -1;
};

}  // namespace

// Cells are 88 wide and start at x 2, so the columns begin at 2, 90, 178 and so on. Rows start at
// y 2 and are ItemHeight apart. Each width below sets a different number of items per row.
TEST_F(VarnListTest, ItemsFlowLeftToRightAndWrapDownwards) {
    struct Case {
        int width;
        std::vector<wxPoint> cells;  // x and row of each item
    } cases[] = {
        {270, {{2, 0}, {90, 0}, {178, 0}, {2, 1}, {90, 1}}},
        {266, {{2, 0}, {90, 0}, {2, 1}, {90, 1}, {2, 2}}},
        {600, {{2, 0}, {90, 0}, {178, 0}, {266, 0}, {354, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        MakeList(c.width, 600, 5);
        const int h = ItemHeight();
        for (size_t i = 0; i < c.cells.size(); ++i) {
            wxRect all;
            ASSERT_TRUE(list->GetItemRect(i, all));
            // With 91-high items, for example, item 3 at width 270 is expected at (2, 93, 88, 91).
            EXPECT_EQ(wxRect(c.cells[i].x, 2 + c.cells[i].y * h, 88, h), all) << "item " << i;
            wxRect icon;
            list->GetItemRect(i, icon, wxLIST_RECT_ICON);
            // The icon rectangle is inset 4 pixels from the item's corner and is always 88 x 68.
            EXPECT_EQ(wxRect(all.x + 4, all.y + 4, 88, 68), icon);
        }
        // The third cell ends at 178 + 88 = 266. That fits a 270-wide window but not a 266-wide
        // one, so a cell must end strictly inside the width. In this list the count per page is
        // the number of items per row.
        EXPECT_EQ(c.width == 266 ? 2 : c.width == 270 ? 3 : 5, list->GetCountPerPage());
        list->Destroy();
        // The destroyed list took the previous image list with it.
        images = MakeImages();
    }
}

// A caption narrower than the spacing is its text width plus 4, centred on the cell at x + 2 + 44,
// with its bottom 2 pixels below the item's bottom edge. A wider caption is cut to 88 and starts
// at x + 2. For example, "A" at 8 pixels gives a label 12 wide at all.x + 40.
TEST_F(VarnListTest, CaptionsAreCentredOrCutAtTheSpacing) {
    MakeList(400, 400, 0);
    list->InsertItem(0, "A", 0);
    list->InsertItem(1, "A caption far wider than eighty-eight pixels", 0);
    const wxSize narrow = list->GetTextExtent("A");
    wxRect all, label;
    list->GetItemRect(0, all);
    list->GetItemRect(0, label, wxLIST_RECT_LABEL);
    EXPECT_EQ(narrow.x + 4, label.width);
    EXPECT_EQ(all.x + 2 + 44 - label.width / 2, label.x);
    EXPECT_EQ(all.y + all.height + 2 - (narrow.y + 4), label.y);
    list->GetItemRect(1, all);
    list->GetItemRect(1, label, wxLIST_RECT_LABEL);
    EXPECT_EQ(88, label.width);
    EXPECT_EQ(all.x + 2, label.x);
}

// The image list is assigned while it still holds no picture, and the picture is added afterwards.
// The test expects the spacing to be taken at assignment, so it comes out as 8 and not 88.
TEST_F(VarnListTest, AnImageListSetWhileEmptyGivesASpacingOfEight) {
    wxImageList* empty = new wxImageList(kPictureW, kPictureH, true, 1);
    MakeList(400, 400, 0, false);
    list->AssignImageList(empty, wxIMAGE_LIST_NORMAL);
    empty->Add(wxBitmap(wxImage(kPictureW, kPictureH)));
    list->InsertItem(0, "Caption", 0);
    list->InsertItem(1, "", -1);
    wxRect all, label;
    list->GetItemRect(0, all);
    list->GetItemRect(0, label, wxLIST_RECT_LABEL);
    EXPECT_EQ(88, all.width) << "as wide as the icon rectangle";
    EXPECT_EQ(8, label.width);
    EXPECT_EQ(all.x + 2, label.x);
    list->GetItemRect(1, all);
    // The second item has neither picture nor caption, so only the 8-pixel spacing gives it any
    // size.
    EXPECT_EQ(wxSize(8, 0), all.GetSize()) << "no picture, no caption: a new item has no height";
    delete images;  // never handed to the list in this test
}

// Six items in a 270 x 150 window need more height than the window has, so a vertical scroll bar
// appears and narrows the room for the rows.
TEST_F(VarnListTest, RowsThatDoNotFitAreArrangedAgainBesideTheScrollBar) {
    MakeList(270, 150, 6);
    Layout();
    const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list->GetMainWindow());
    // The first test always holds, so the choice rests on 266 >= 270 - scrollBar. Any scroll bar
    // at least 4 pixels wide pushes the third cell out and leaves 2 items per row.
    const int perRow = 266 + 88 >= 270 - scrollBar && 178 + 88 >= 270 - scrollBar ? 2 : 3;
    EXPECT_EQ(perRow, list->GetCountPerPage());
    const int rows = (6 + perRow - 1) / perRow;
    // Scrolling is in 15-pixel lines. For example, 2 per row gives 3 rows; with 91-high items that
    // is (19 + 273 + 15) / 15 = 20 lines.
    EXPECT_EQ((19 + rows * ItemHeight() + 15) / 15, list->GetMainWindow()->GetScrollLines(wxVERTICAL));
    int x = -1, y = -1;
    list->GetMainWindow()->GetViewStart(&x, &y);
    EXPECT_EQ(0, y) << "every layout goes back to the top";
}

// Each step's action is followed by a check of exactly the events it caused. The selection state
// carries over from one step to the next.
TEST_F(VarnListTest, MouseSelectionEvents) {
    MakeList(600, 400, 4);
    Layout();
    EXPECT_EQ((std::vector<Seen>{{wxEVT_LIST_INSERT_ITEM, 0}, {wxEVT_LIST_INSERT_ITEM, 1}, {wxEVT_LIST_INSERT_ITEM, 2},
                                 {wxEVT_LIST_INSERT_ITEM, 3}, {FOCUS, 0}}),
              Take())
        << "the first layout makes item 0 current";
    // A named action with the events it must produce, in order.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<Seen> expected;
    } steps[] = {
        {"click", [&] { Click(1); }, {{FOCUS, 1}, {SEL, 1}}},
        {"click the only selected item again", [&] { Click(1); }, {{FOCUS, 1}, {DESEL, 1}, {SEL, 1}}},
        {"click another", [&] { Click(2); }, {{DESEL, 1}, {FOCUS, 2}, {SEL, 2}}},
        {"control-click adds", [&] { Click(0, true); }, {{FOCUS, 0}, {SEL, 0}}},
        {"control-click removes", [&] { Click(0, true); }, {{FOCUS, 0}, {DESEL, 0}}},
        {"shift-click selects the run", [&] { Click(3, false, true); }, {{FOCUS, 3}, {SEL, 0}, {SEL, 1}, {SEL, 3}}},
        {"press beside the items", [&] {
             SendMouse(list->GetMainWindow(), wxEVT_LEFT_DOWN, 590, 390, true);
             SendMouse(list->GetMainWindow(), wxEVT_LEFT_UP, 590, 390);
         }, {}},
        {"click one of several selected", [&] { Click(2); }, {{FOCUS, 2}, {DESEL, 0}, {DESEL, 1}, {DESEL, 2}, {DESEL, 3}, {SEL, 2}}},
        {"double click on the item clicked last", [&] {
             const wxPoint at = IconCentre(2);
             SendMouse(list->GetMainWindow(), wxEVT_LEFT_DCLICK, at.x, at.y, true);
         }, {{wxEVT_LIST_ITEM_ACTIVATED, 2}}},
        {"right press on an unselected item", [&] {
             const wxPoint at = IconCentre(3);
             SendMouse(list->GetMainWindow(), wxEVT_RIGHT_DOWN, at.x, at.y);
         }, {{DESEL, 2}, {FOCUS, 3}, {SEL, 3}, {wxEVT_LIST_ITEM_RIGHT_CLICK, 3}}},
        {"drag", [&] {
             const wxPoint at = IconCentre(1);
             SendMouse(list->GetMainWindow(), wxEVT_LEFT_DOWN, at.x, at.y, true);
             for (int i = 1; i <= 3; ++i) SendMouse(list->GetMainWindow(), wxEVT_MOTION, at.x + i, at.y, true);
         }, {{DESEL, 3}, {FOCUS, 1}, {SEL, 1}, {wxEVT_LIST_BEGIN_DRAG, 1}}},
    };
    for (auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(step.expected, Take());
    }
    // The last selection event was for item 1, and it carried the item's caption and picture index
    // (1 % 3).
    EXPECT_EQ("T1", lastSelected.GetText());
    EXPECT_EQ(1, lastSelected.GetImage());
}

// Programmatic state changes fire their events while SetItem or SetItemState is still running. The
// test also covers what a state of 0, a repeated change and an index of -1 or 9 do.
TEST_F(VarnListTest, SelectionSetByTheProgramReportsAtOnce) {
    MakeList(600, 400, 4);
    Layout();
    list->SetItemData(2, 0xABCD);
    Take();
    wxListItem item;
    item.SetId(2);
    // A mask of 0 still lets GetItem succeed for an existing index.
    item.SetMask(0);
    ASSERT_TRUE(list->GetItem(item));
    item.SetMask(wxLIST_MASK_STATE);
    item.SetState(wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED);
    item.SetStateMask(wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED);
    list->SetItem(item);
    EXPECT_EQ((std::vector<Seen>{{FOCUS, 2}, {SEL, 2}}), Take()) << "inside SetItem";
    // The selection event carries the item's data and caption even though SetItem was only given
    // the state.
    EXPECT_EQ(0xABCDu, lastSelected.GetData());
    EXPECT_EQ("T2", lastSelected.GetText());
    EXPECT_EQ(wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED, list->GetItemState(2, 6));
    EXPECT_EQ(2, list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
    EXPECT_EQ(-1, list->GetNextItem(2, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
    // A state mask of 0 matches every item, so the first item is found.
    EXPECT_EQ(0, list->GetNextItem(-1, wxLIST_NEXT_ALL, 0));

    item.SetState(0);
    list->SetItem(item);
    // SetItem with state 0 changes nothing and reports nothing, even though the state mask covers
    // both flags. Only SetItemState clears selection.
    EXPECT_TRUE(Take().empty()) << "state 0 neither clears selection nor focus";
    list->SetItem(item);
    list->SetItemState(2, 0, wxLIST_STATE_SELECTED);
    EXPECT_EQ((std::vector<Seen>{{DESEL, 2}}), Take());
    list->SetItemState(2, 0, wxLIST_STATE_SELECTED);
    EXPECT_TRUE(Take().empty()) << "no event without a change";
    // Index -1 applies the state to every item.
    list->SetItemState(-1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_EQ(4, list->GetSelectedItemCount());
    list->SetItemState(2, 0, wxLIST_STATE_FOCUSED);
    EXPECT_EQ(-1, list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED));

    // Invalid indices are ignored.
    wxListItem missing;
    // Index 9 lies past the four items. Reads fail or return 0, the passed item is left alone, and
    // the write is ignored.
    missing.SetId(9);
    missing.SetText("untouched");
    EXPECT_FALSE(list->GetItem(missing));
    EXPECT_EQ("untouched", missing.GetText());
    EXPECT_EQ(0, list->GetItemState(9, 6));
    list->SetItemState(9, 6, 6);
    EXPECT_EQ(0u, list->GetItemData(9));
}

// Items 0 to 6 are laid out as rows 0-2, 3-5 and 6. Here Right and Left move a whole row at a time
// (0 to 3, 4 to 1), Up and Down move one item, and PageDown and PageUp go to the end or start of
// the current row. A move with no item to land on stays put, as Right from 6 and Left from 0 show.
// After every move the current item is the only selected one.
TEST_F(VarnListTest, KeyboardMovesByItemsAndRows) {
    MakeList(270, 600, 7);  // three per row
    Layout();
    ASSERT_EQ(3, list->GetCountPerPage());
    Take();
    struct Move {
        int key;
        long current;
    } moves[] = {{WXK_RIGHT, 3}, {WXK_DOWN, 4}, {WXK_LEFT, 1}, {WXK_PAGEDOWN, 2}, {WXK_PAGEUP, 0},
                 {WXK_RIGHT, 3}, {WXK_RIGHT, 6}, {WXK_RIGHT, 6}, {WXK_PAGEDOWN, 6}, {WXK_UP, 5},
                 {WXK_HOME, 0},  {WXK_LEFT, 0},  {WXK_END, 6}};
    for (const Move& m : moves) {
        SCOPED_TRACE(m.key);
        Key(m.key);
        EXPECT_EQ(m.current, list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED));
        EXPECT_EQ(1, list->GetSelectedItemCount());
        EXPECT_EQ(m.current, list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
    }
    Take();
    Key(WXK_RETURN);
    // Return reports a key-down and then activates the current item, item 6.
    EXPECT_EQ((std::vector<Seen>{{wxEVT_LIST_KEY_DOWN, 6}, {wxEVT_LIST_ITEM_ACTIVATED, 6}}), Take());
}

// Before any layout, the page keys must not fail. The test expects PageDown from item 2 to leave
// it in place, and PageUp to reach item 0 once the list has been laid out.
TEST_F(VarnListTest, PageKeysBeforeTheFirstLayoutDoNotFail) {
    MakeList(270, 600, 5);
    list->SetItemState(2, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    ASSERT_TRUE(list->GetMainWindow()->IsDirty());
    Key(WXK_PAGEDOWN);
    EXPECT_EQ(2, list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED)) << "a row counts as one item";
    Key(WXK_PAGEUP);
    EXPECT_EQ(0, list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED)) << "laid out by now: row start";
}

// The focus starts on item 1 and follows the item through inserts and deletes.
TEST_F(VarnListTest, InsertingAndDeletingKeepTheCurrentItem) {
    MakeList(600, 400, 3);
    Layout();
    list->SetItemState(1, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    Take();
    // An index of -1 is refused with -1, and an index past the end appends.
    EXPECT_EQ(-1, list->InsertItem(-1, "x", 0));
    EXPECT_EQ(3, list->GetItemCount());
    // Inserting at 0 pushes the focused item from index 1 to index 2.
    EXPECT_EQ(3, list->InsertItem(99, "appended", 0));
    EXPECT_EQ(0, list->InsertItem(0, "first", 0));
    EXPECT_EQ(2, list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED)) << "moved with its item";
    // Only the two inserts that happened are reported.
    EXPECT_EQ((std::vector<Seen>{{wxEVT_LIST_INSERT_ITEM, 3}, {wxEVT_LIST_INSERT_ITEM, 0}}), Take());

    EXPECT_TRUE(list->DeleteItem(0));
    // Five items were present before this delete, so the count of 4 seen by the handler shows the
    // item was removed before the event was sent.
    EXPECT_EQ(4, countAtDelete) << "the event follows the removal";
    EXPECT_EQ(1, list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED));
    EXPECT_TRUE(list->DeleteItem(1));
    // Deleting the focused item leaves the focus on the same index, which the next item now holds.
    EXPECT_EQ(1, list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED)) << "the next item takes its place";
    list->SetItemState(2, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    EXPECT_TRUE(list->DeleteItem(2));
    // With three items, deleting the focused last one moves the focus back to index 1, the new
    // last item.
    EXPECT_EQ(1, list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED)) << "the last item hands over";
    EXPECT_FALSE(list->DeleteItem(5));
    Take();

    list->DeleteAllItems();
    // Emptying the list first drops the focus, reported with index -1, and then reports the bulk
    // delete. Emptying an empty list reports nothing.
    EXPECT_EQ((std::vector<Seen>{{FOCUS, -1}, {wxEVT_LIST_DELETE_ALL_ITEMS, -1}}), Take());
    EXPECT_EQ(0, list->GetItemCount());
    list->DeleteAllItems();
    EXPECT_TRUE(Take().empty());
}

// Paints the main window into a red-backed bitmap, so any pixel the control leaves untouched stays
// red.
TEST_F(VarnListTest, EmptyOrFrozenListShowsBandsAndItemsOtherwise) {
    MakeList(300, 200, 0);
    Layout();
    const wxSize size = list->GetMainWindow()->GetSize();
    auto paint = [&] {
        wxBitmap bitmap(size.x, size.y, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxRED_BRUSH);
        dc.Clear();
        list->GetMainWindow()->PaintContents(dc);
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    };
    auto colourAt = [](const wxImage& image, int x, int y) {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    };
    wxImage image = paint();
    // The empty list paints white bands 21 pixels high every 42 pixels (0-20, 42-62, 84-...), and
    // the gaps between them are left unpainted.
    for (int y : {0, 20, 42, 62, 84}) EXPECT_EQ(*wxWHITE, colourAt(image, 5, y)) << y;
    for (int y : {21, 41, 63}) EXPECT_EQ(*wxRED, colourAt(image, 5, y)) << y;

    list->InsertItem(0, "T0", 0);
    // While frozen, the list paints the empty-list bands even though it holds an item.
    list->Freeze();
    Layout();
    image = paint();
    EXPECT_EQ(*wxWHITE, colourAt(image, 10, 10)) << "frozen: bands, no picture";
    EXPECT_EQ(*wxRED, colourAt(image, 10, 30));
    list->Thaw();
    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // Moving the focus to the frame makes the selection unfocused, so the item shows the
    // button-shadow outline just outside the label instead of the focused look.
    host->SetFocus();
    image = paint();
    wxRect icon, label;
    list->GetItemRect(0, icon, wxLIST_RECT_ICON);
    list->GetItemRect(0, label, wxLIST_RECT_LABEL);
    EXPECT_EQ(wxColour(0, 200, 0), colourAt(image, icon.x + 10, icon.y + 10)) << "the picture";
    EXPECT_EQ(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW), colourAt(image, label.x - 1, label.y - 1))
        << "an unfocused selection";
    EXPECT_EQ(*wxRED, colourAt(image, 250, 150)) << "nothing painted beside the item";
}

// The control reports its own class name and derives from wxControl, so it is not taken for one of
// the toolkit's list controls when those are registered. It can also be created by class name.
TEST_F(VarnListTest, RegistersOnlyItsOwnClassName) {
    MakeList(100, 100, 0);
    EXPECT_STREQ(L"wxVarnListCtrl", list->GetClassInfo()->GetClassName());
    EXPECT_STREQ(L"wxControl", list->GetClassInfo()->GetBaseClassName1());
    wxObject* made = wxClassInfo::FindClass("wxVarnListCtrl")->CreateObject();
    EXPECT_NE(nullptr, dynamic_cast<wxVarnListCtrl*>(made));
    delete made;
    for (const char* toolkitName : {"wxListCtrl", "wxGenericListCtrl"}) {
        const wxClassInfo* info = wxClassInfo::FindClass(toolkitName);
        if (info) {
            EXPECT_FALSE(list->IsKindOf(info)) << toolkitName;
        }
    }
    EXPECT_EQ("listctrlmainwindow", list->GetMainWindow()->GetName());
    EXPECT_EQ("ListCtrl", list->GetName());
}

// Idle processing alone must lay out a list left dirty by its inserts and make item 0 current. The
// calls that follow pass if painting a selected, frozen and then emptied list does not fail.
TEST_F(VarnListTest, LaysOutWhenIdleAndPaintsOnScreen) {
    MakeList(300, 200, 3);
    ASSERT_TRUE(list->GetMainWindow()->IsDirty());
    Take();
    for (int i = 0; i < 5; ++i) {
        wxTheApp->ProcessIdle();
        wxTheApp->Yield(true);
    }
    EXPECT_FALSE(list->GetMainWindow()->IsDirty());
    EXPECT_EQ(0, list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED));
    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    list->Update();
    list->Freeze();
    list->Update();
    list->Thaw();
    list->DeleteAllItems();
    list->Update();
}

// The template lists reload themselves from their handlers; the control must not touch
// an item that a handler removed.
TEST_F(VarnListTest, HandlersMayEmptyTheListInsideAnEvent) {
    // On any focus event for a real item, the handler empties the list. It skips the event so the
    // other handlers bound to the list still run.
    MakeList(600, 400, 4);
    Layout();
    list->Bind(wxEVT_LIST_ITEM_FOCUSED, [this](wxListEvent& event) {
        if (event.GetIndex() >= 0) list->DeleteAllItems();
        event.Skip();
    });
    // The control-click focuses item 2, and the list is emptied while the click is still being
    // handled.
    Click(2, true);
    EXPECT_EQ(0, list->GetItemCount());
    for (int i = 0; i < 4; ++i) list->InsertItem(i, "again", 0);
    Layout();
    EXPECT_EQ(0, list->GetItemCount()) << "the first layout's focus event emptied it again";
    EXPECT_EQ(-1, list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED));
}
