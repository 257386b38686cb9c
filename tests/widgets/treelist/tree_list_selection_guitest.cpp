/*
 * Drives the tree list's selection and keyboard handling with synthetic mouse and key events, then
 * checks the selected rows, the current row and the tree events recorded for the host. Before each
 * test the fixture adds four top-level rows and keeps their ids, and Ids maps row indexes to them
 * so expectations read as row numbers. Table-driven tests clear the selection or rebuild the rows
 * between cases, so no state carries over.
 */
#include "tree_list_fixture.h"

using namespace treelist_test;

namespace {

class TreeListSelection : public TreeListTest {
protected:
    void SetUp() override {
        // The base SetUp must run first, since AddRows needs its list and root.
        TreeListTest::SetUp();
        ids = AddRows({"alpha", "beta", "bravo", "charlie"});
    }
    // Keeps the order of the indexes given, which the comparisons with Selected depend on.
    std::vector<wxTreeItemId> Ids(std::initializer_list<int> indexes) const {
        std::vector<wxTreeItemId> out;
        for (int i : indexes) out.push_back(ids[i]);
        return out;
    }
    std::vector<wxTreeItemId> ids;
};

TEST_F(TreeListSelection, APressOnAnUnselectedRowSelectsItAloneAtOnce) {
    Click(ids[0]);
    events.clear();
    // The press alone replaces the selection and reports it. The release must add nothing.
    SendMouse(rows, wxEVT_LEFT_DOWN, InRow(ids[2]));
    EXPECT_EQ(Ids({2}), Selected());
    EXPECT_EQ(1, Count(wxEVT_COMMAND_TREE_SEL_CHANGED));
    SendMouse(rows, wxEVT_LEFT_UP, InRow(ids[2]));
    EXPECT_EQ(1, Count(wxEVT_COMMAND_TREE_SEL_CHANGED)) << "nothing more at the release";
    EXPECT_EQ(ids[2], list->GetSelection());
    EXPECT_EQ(ids[2], rows->GetCurrentItem());
}

TEST_F(TreeListSelection, AClickOnTheOnlySelectedRowKeepsItAndReportsAtTheRelease) {
    Click(ids[1]);
    events.clear();
    // A press on the row that is already the only selection sends nothing. The change pair is sent
    // at the release.
    SendMouse(rows, wxEVT_LEFT_DOWN, InRow(ids[1]));
    EXPECT_TRUE(events.empty());
    SendMouse(rows, wxEVT_LEFT_UP, InRow(ids[1]));
    EXPECT_EQ(1, Count(wxEVT_COMMAND_TREE_SEL_CHANGING));
    EXPECT_EQ(1, Count(wxEVT_COMMAND_TREE_SEL_CHANGED));
    EXPECT_EQ(Ids({1}), Selected());
}

TEST_F(TreeListSelection, ModifierClicks) {
    struct Step {
        int row;
        int modifiers;
    };
    struct Case {
        const char* what;
        std::vector<Step> clicks;
        std::vector<int> selected;
        int selection;  // GetSelection, -1 none
    };
    const std::vector<Case> cases = {
        {"control adds", {{0, kNone}, {2, kControl}}, {0, 2}, 0},
        {"control removes, the others stay", {{0, kNone}, {2, kControl}, {2, kControl}}, {0}, 0},
        {"meta acts as control", {{0, kNone}, {3, kMeta}}, {0, 3}, 0},
        // A range starts by unselecting all, which forgets the selected item.
        {"shift selects the range downwards", {{1, kNone}, {3, kShift}}, {1, 2, 3}, -1},
        {"shift selects the range upwards", {{3, kNone}, {0, kShift}}, {0, 1, 2, 3}, -1},
        {"a plain click ends a range", {{0, kNone}, {2, kShift}, {3, kNone}}, {3}, 3},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty selection on the same four rows.
        list->UnselectAll();
        for (const Step& s : c.clicks) Click(ids[s.row], s.modifiers);
        std::vector<wxTreeItemId> expected;
        for (int i : c.selected) expected.push_back(ids[i]);
        EXPECT_EQ(expected, Selected()) << c.what;
        EXPECT_EQ(c.selection < 0 ? wxTreeItemId() : ids[c.selection], list->GetSelection()) << c.what;
    }
}

TEST_F(TreeListSelection, RightClicksChangeNothingAndVetoesStopAChange) {
    Click(ids[0]);
    events.clear();
    SendMouse(rows, wxEVT_RIGHT_DOWN, InRow(ids[2]));
    SendMouse(rows, wxEVT_RIGHT_UP, InRow(ids[2]));
    EXPECT_EQ(Ids({0}), Selected());
    EXPECT_TRUE(events.empty());

    // Every change is vetoed, so the click leaves row 0 selected and no changed event follows.
    frame->Bind(wxEVT_COMMAND_TREE_SEL_CHANGING, [](wxTreeEvent& e) { e.Veto(); });
    Click(ids[2]);
    EXPECT_EQ(Ids({0}), Selected());
    EXPECT_EQ(0, Count(wxEVT_COMMAND_TREE_SEL_CHANGED));
}

TEST_F(TreeListSelection, ADragStartsOnlyAfterItsDelayAndSomeMotion) {
    SendMouse(rows, wxEVT_LEFT_DOWN, InRow(ids[1]));
    // Motion with the left button held while the delay runs starts no drag.
    for (int i = 0; i < 3; ++i) SendMouse(rows, wxEVT_MOTION, InRow(ids[1]), kNone, true);
    EXPECT_EQ(0, Count(wxEVT_COMMAND_TREE_BEGIN_DRAG)) << "the delay is still running";
    rows->StopInputTimers();  // as if 250 ms had passed
    // Once the delay is over, motion starts the drag, which is reported at the row under the
    // pointer, not the pressed row.
    SendMouse(rows, wxEVT_MOTION, InRow(ids[2]), kNone, true);
    ASSERT_EQ(1, Count(wxEVT_COMMAND_TREE_BEGIN_DRAG));
    EXPECT_EQ(ids[2], events.back().item);
    SendMouse(rows, wxEVT_LEFT_UP, InRow(ids[3]));
    ASSERT_EQ(1, Count(wxEVT_COMMAND_TREE_END_DRAG));
    EXPECT_EQ(ids[3], events.back().item);
    // The press already selected row 1, and the release that ends the drag changes nothing.
    EXPECT_EQ(Ids({1}), Selected()) << "the release that ends a drag selects nothing new";
}

TEST_F(TreeListSelection, DoubleClickAndReturnActivate) {
    SendMouse(rows, wxEVT_LEFT_DOWN, InRow(ids[2]));
    SendMouse(rows, wxEVT_LEFT_UP, InRow(ids[2]));
    SendMouse(rows, wxEVT_LEFT_DCLICK, InRow(ids[2]));
    ASSERT_EQ(1, Count(wxEVT_COMMAND_TREE_ITEM_ACTIVATED));
    EXPECT_EQ(ids[2], events.back().item);
    // Return is taken by the control, so Char gives false, and the same row is activated a second
    // time.
    EXPECT_FALSE(Char(WXK_RETURN));
    EXPECT_EQ(2, Count(wxEVT_COMMAND_TREE_ITEM_ACTIVATED));
}

TEST_F(TreeListSelection, NavigationKeys) {
    struct Case {
        const char* what;
        int start;  // current row before the key; -1 none yet
        int key;
        int modifiers;
        int current;
        std::vector<int> selected;
    };
    // On a row without children, left and backspace move up and right does nothing. Shift extends
    // the selection, and control moves the current row alone. Space toggles the current row, so
    // the clicked row 1 ends up unselected.
    const std::vector<Case> cases = {
        {"down with no current row picks the first", -1, WXK_DOWN, kNone, 0, {0}},
        {"down", 1, WXK_DOWN, kNone, 2, {2}},
        {"down on the last does nothing", 3, WXK_DOWN, kNone, 3, {3}},
        {"up", 2, WXK_UP, kNone, 1, {1}},
        {"up on the first does nothing", 0, WXK_UP, kNone, 0, {0}},
        {"home", 2, WXK_HOME, kNone, 0, {0}},
        {"end", 1, WXK_END, kNone, 3, {3}},
        {"left acts as up on a title", 2, WXK_LEFT, kNone, 1, {1}},
        {"right does nothing on a title", 2, WXK_RIGHT, kNone, 2, {2}},
        {"backspace acts as left", 2, WXK_BACK, kNone, 1, {1}},
        {"shift extends", 1, WXK_DOWN, kShift, 2, {1, 2}},
        {"control moves without selecting", 1, WXK_DOWN, kControl, 2, {1}},
        {"space flips the current row", 1, WXK_SPACE, kNone, 1, {}},
    };
    for (const Case& c : cases) {
        list->DeleteChildren(root);
        // The rows are rebuilt and the fixture's ids replaced, so no case inherits a selection or
        // a current row.
        ids = AddRows({"alpha", "beta", "bravo", "charlie"});
        if (c.start >= 0) Click(ids[c.start]);
        Char(c.key, c.modifiers);
        EXPECT_EQ(ids[c.current], rows->GetCurrentItem()) << c.what;
        std::vector<wxTreeItemId> expected;
        for (int i : c.selected) expected.push_back(ids[i]);
        EXPECT_EQ(expected, Selected()) << c.what;
    }
}

TEST_F(TreeListSelection, TypeAheadSearchesOnwardAndWraps) {
    Click(ids[3]);
    // The search starts after the current row. From charlie, the last row, it wraps to beta.
    EXPECT_TRUE(Char('b')) << "typed characters stay available to others";
    EXPECT_EQ(ids[1], rows->GetCurrentItem()) << "wrapped from the last row to beta";
    // Matching ignores case and extends the prefix to "br", which first fits bravo.
    Char('R');
    EXPECT_EQ("br", rows->GetFindText().Lower());
    EXPECT_EQ(ids[2], rows->GetCurrentItem());
    EXPECT_EQ(Ids({2}), Selected());
    // "brx" matches nothing, so characters are dropped back to "b". The next b after bravo, past
    // the end, is beta.
    Char('x');
    EXPECT_EQ("b", rows->GetFindText()) << "a dead end drops characters until something matches";
    EXPECT_EQ(ids[1], rows->GetCurrentItem()) << "the next b after bravo, round the end";

    rows->StopInputTimers();  // as if half a second had passed
    // Stopping the timers cleared the typed text, so "a" starts a new search and finds alpha.
    Char('a');
    EXPECT_EQ("a", rows->GetFindText());
    EXPECT_EQ(ids[0], rows->GetCurrentItem());
}

TEST_F(TreeListSelection, KeysThatTypeNothingDoNotSearch) {
    Click(ids[0]);
    rows->StopInputTimers();
    for (int key : {int(WXK_F1), int(WXK_DELETE), int(WXK_ESCAPE), int(WXK_TAB)}) {
        EXPECT_TRUE(Char(key)) << key << " is left to others";
        EXPECT_EQ("", rows->GetFindText()) << key;
        EXPECT_EQ(ids[0], rows->GetCurrentItem()) << key;
    }
    // With control held, a letter is a shortcut, not typed text.
    EXPECT_TRUE(SendKey(wxEVT_CHAR, 'b', 'b', kControl)) << "a shortcut is not typing";
    EXPECT_EQ("", rows->GetFindText());
}

TEST_F(TreeListSelection, KeyDownIsLeftSoThatCharacterEventsFollow) {
    // Each key-down event is left unhandled so that its character event can follow. No row was
    // clicked, so nothing is current.
    for (int key : {int('a'), int(WXK_DOWN), int(WXK_RETURN)}) {
        EXPECT_TRUE(SendKey(wxEVT_KEY_DOWN, key, key == 'a' ? wxChar('a') : wxChar(WXK_NONE))) << key;
    }
    EXPECT_FALSE(rows->GetCurrentItem().IsOk()) << "key-down events move nothing";
}

TEST_F(TreeListSelection, AHostThatHandlesTheKeyTakesItOver) {
    Click(ids[0]);
    int seenKey = 0;
    // The handler does not call Skip, so the control does not go on to move the current row.
    frame->Bind(wxEVT_COMMAND_TREE_KEY_DOWN, [&](wxTreeEvent& e) { seenKey = e.GetKeyCode(); });
    Char(WXK_DOWN);
    EXPECT_EQ(WXK_DOWN, seenKey);
    EXPECT_EQ(ids[0], rows->GetCurrentItem());
}

TEST_F(TreeListSelection, SelectAllAndUnselectAll) {
    Click(ids[1]);
    list->SelectAll();
    EXPECT_EQ(Ids({0, 1, 2, 3}), Selected());
    // SelectAll leaves the single selection as it was, while UnselectAll clears it.
    EXPECT_EQ(ids[1], list->GetSelection()) << "select-all leaves the selected item";
    list->UnselectAll();
    EXPECT_TRUE(Selected().empty());
    EXPECT_FALSE(list->GetSelection().IsOk());
}

}  // namespace
