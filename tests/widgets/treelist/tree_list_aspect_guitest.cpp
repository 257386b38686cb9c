/*
 * Tests the aspect choice box that the tree list places over column 3 of the selected row. The
 * fixture wires frame handlers as the main window does: a selection change calls OnSelect, and a
 * column border drag calls OnMoveBox, plus ReSizeBox when the drag ends. Tests click rows, pick a
 * choice by sending the combo box event by hand, drag header borders and move rows with Move. They
 * then compare the box's visibility, position and size with the cell rectangle of the row.
 */
#include "tree_list_fixture.h"

#include <wx/combobox.h>

using namespace treelist_test;

namespace {

// The host wiring the main window uses: selection changes place the box, column drags
// move and resize it.
class TreeListAspect : public TreeListTest {
protected:
    void SetUp() override {
        TreeListTest::SetUp();
        // Each handler skips its event, so the fixture's recorders on the same frame still receive
        // it.
        frame->Bind(wxEVT_COMMAND_TREE_SEL_CHANGED, [this](wxTreeEvent& e) {
            list->OnSelect();
            e.Skip();
        });
        frame->Bind(wxEVT_COMMAND_LIST_COL_BEGIN_DRAG, [this](wxListEvent& e) {
            list->OnMoveBox();
            e.Skip();
        });
        frame->Bind(wxEVT_COMMAND_LIST_COL_END_DRAG, [this](wxListEvent& e) {
            list->OnMoveBox();
            list->ReSizeBox();
            e.Skip();
        });
        box = rows->GetAspectChoiceBox();
        ids = AddRows({"r1", "r2", "r3", "r4"});
    }

    // The box's left edge is the left edge of the row's column-3 cell, and its top is a quarter of
    // the way down the cell. For example, a cell at y 40 that is 20 high gives y 45.
    wxPoint ExpectedBoxPosition(const wxTreeItemId& row) {
        const wxRect cell = list->GetItemRect(row, 3);
        return wxPoint(cell.x, cell.y + cell.height / 4);
    }

    // SetSelection alone sends no event, so the combo box event the box would send for a user's
    // pick is built and processed by hand.
    void Pick(int choice) {
        box->SetSelection(choice);
        wxCommandEvent event(wxEVT_COMMAND_COMBOBOX_SELECTED, VARNTREE::ID_ASPECT_COMBO);
        event.SetEventObject(box);
        event.SetInt(choice);
        event.SetString(box->GetString(choice));
        box->GetEventHandler()->ProcessEvent(event);
    }

    wxComboBox* box = nullptr;
    std::vector<wxTreeItemId> ids;
};

TEST_F(TreeListAspect, TheBoxShowsOnlyForExactlyOneSelectedRow) {
    ASSERT_NE(nullptr, box);
    EXPECT_FALSE(box->IsShown());
    list->SetItemLabelText(ids[1], "Full Screen");
    Click(ids[1]);
    ASSERT_TRUE(box->IsShown());
    EXPECT_EQ(ExpectedBoxPosition(ids[1]), box->GetPosition());
    // The box is 100 wide, the width of column 3, and 33 high.
    EXPECT_EQ(wxSize(100, 33), box->GetSize());
    EXPECT_EQ("Full Screen", box->GetValue());
    EXPECT_EQ(3u, box->GetCount());

    // Control-click toggles the row into or out of a multiple selection, and the box shows only
    // while exactly one row is selected.
    Click(ids[2], kControl);
    EXPECT_FALSE(box->IsShown()) << "two rows";
    Click(ids[2], kControl);
    EXPECT_TRUE(box->IsShown()) << "back to one";
    EXPECT_EQ(ExpectedBoxPosition(ids[1]), box->GetPosition());
    Click(ids[1], kControl);
    EXPECT_FALSE(box->IsShown()) << "none";
}

TEST_F(TreeListAspect, APickBecomesTheSelectedRowsLabel) {
    Click(ids[2]);
    Pick(1);
    // The pick is written to the selected row's label only, and the other row keeps its label.
    EXPECT_EQ("Pan and Scan", list->GetItemLabelText(ids[2]));
    EXPECT_EQ("Letterbox", list->GetItemLabelText(ids[1]));
}

TEST_F(TreeListAspect, TheBoxCoversTheLabelColumnWhereverItIsDrawn) {
    // With column 0 hidden, the drawn columns shift 100 pixels left, so column 3 starts at 200.
    list->SetColumnShown(0, false);
    Click(ids[0]);
    EXPECT_EQ(200, box->GetPosition().x);
    EXPECT_EQ(100, box->GetSize().x);

    // Dragging column 2's right border (now at 200) moves the box with column 3.
    SendMouse(header, wxEVT_LEFT_DOWN, wxPoint(200, 5));
    SendMouse(header, wxEVT_MOTION, wxPoint(240, 5), kNone, true);
    SendMouse(header, wxEVT_LEFT_UP, wxPoint(240, 5));
    EXPECT_EQ(240, box->GetPosition().x);
    EXPECT_EQ(100, box->GetSize().x);
    // Dragging column 3's own border resizes it.
    SendMouse(header, wxEVT_LEFT_DOWN, wxPoint(340, 5));
    SendMouse(header, wxEVT_MOTION, wxPoint(400, 5), kNone, true);
    SendMouse(header, wxEVT_LEFT_UP, wxPoint(400, 5));
    // Column 3 starts at 240 after the first drag, so releasing its right border (340) at 400
    // makes it 100 + 60 = 160 wide. The box's height stays at 33.
    EXPECT_EQ(160, box->GetSize().x);
    EXPECT_EQ(33, box->GetSize().y);
}

TEST_F(TreeListAspect, UnselectingSelectingAllAndDeletingHideTheBox) {
    // Each operation runs on a rebuilt set of four rows with row 0 selected by a click, and each
    // must hide the box.
    for (const char* what : {"UnselectAll", "SelectAll", "Unselect", "Delete", "DeleteChildren"}) {
        list->DeleteChildren(root);
        ids = AddRows({"r1", "r2", "r3", "r4"});
        Click(ids[0]);
        ASSERT_TRUE(box->IsShown()) << what;
        const std::string w = what;
        if (w == "UnselectAll") list->UnselectAll();
        if (w == "SelectAll") list->SelectAll();
        if (w == "Unselect") list->Unselect();
        if (w == "Delete") list->Delete(ids[3]);
        if (w == "DeleteChildren") list->DeleteChildren(root);
        EXPECT_FALSE(box->IsShown()) << what;
    }
}

// Rebuilds four rows for each case, selects the listed rows without events, and moves them one
// place up or down. A selected first row cannot move up, a selected last row cannot move down, and
// an empty selection changes nothing. Moves send no tree events and keep the same number of rows
// selected.
TEST_F(TreeListAspect, MovingSelectedRows) {
    struct Case {
        std::vector<int> selected;
        bool up;
        std::vector<wxString> order;
    };
    const std::vector<Case> cases = {
        {{1, 3}, true, {"r2", "r1", "r4", "r3"}},
        {{0, 2}, false, {"r2", "r1", "r4", "r3"}},
        {{0, 1, 3}, true, {"r2", "r1", "r4", "r3"}},
        {{0}, true, {"r1", "r2", "r3", "r4"}},
        {{3}, false, {"r1", "r2", "r3", "r4"}},
        {{}, true, {"r1", "r2", "r3", "r4"}},
    };
    for (const Case& c : cases) {
        list->DeleteChildren(root);
        ids = AddRows({"r1", "r2", "r3", "r4"});
        for (int i : c.selected) list->SelectItem(ids[i], wxTreeItemId(), false);
        events.clear();
        list->Move(c.up);
        EXPECT_EQ(c.order, RowOrder());
        EXPECT_TRUE(events.empty()) << "moves send no tree event";
        EXPECT_EQ(c.selected.size(), Selected().size()) << "the same rows stay selected";
    }
}

// After a move the box sits over the moved row at once, and the selection and current row stay on
// the moved item.
TEST_F(TreeListAspect, TheBoxFollowsAMovedRow) {
    Click(ids[2]);
    const wxTreeItemId current = rows->GetCurrentItem();
    list->Move(true);
    ASSERT_TRUE(box->IsShown());
    EXPECT_EQ(ExpectedBoxPosition(ids[2]), box->GetPosition());
    // Row 2 moved above row 1, so row 1 now lies exactly one line below it.
    EXPECT_EQ(list->GetItemRect(ids[1], 3).y, list->GetItemRect(ids[2], 3).y + rows->GetLineHeight())
        << "the rows changed places at once";
    EXPECT_EQ(ids[2], list->GetSelection());
    EXPECT_EQ(current, rows->GetCurrentItem());
    list->Move(false);
    EXPECT_EQ(ExpectedBoxPosition(ids[2]), box->GetPosition());
}

}  // namespace
