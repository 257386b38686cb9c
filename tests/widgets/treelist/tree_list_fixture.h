/*
 * Shared fixture for the tree list tests. SetUp binds one recorder on the frame for each of six
 * tree event types and five column event types. Each recorder ignores events from other objects,
 * checks the list's id and appends a SeenEvent to `events`; tests clear that record, inspect it or
 * tally it with Count. Rows are added with AddRows and located with InRow. Click, SendMouse,
 * SendKey and Char build an event and process it directly on the rows or header window. TearDown
 * deletes the root while the list still exists, then lets idle processing finish destroying the
 * frame.
 */
#pragma once
// A shown frame holding the title list as the main window builds it (hidden root, six
// centred columns 100 pixels wide, multiple selection, aspect choice), plus helpers
// that send synthetic mouse and key events to the list's own windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/listbase.h>

#include "TreeList.h"

namespace treelist_test {

// Bit flags that can be combined; for example, kShift | kControl is 3.
enum Modifier { kNone = 0, kShift = 1, kControl = 2, kMeta = 4 };

// Counts deletions so a test can tell whether a row's data object was freed.
struct CountedData : wxTreeItemData {
    // The counter must outlive the data, because the destructor increments it when the tree frees
    // the item's data.
    explicit CountedData(int* deletions) : deletions(deletions) {}
    ~CountedData() override { ++*deletions; }
    int* deletions;
};

// A recorded event. Tree events store their item and column -1; column events store an empty item
// and the column.
struct SeenEvent {
    wxEventType type;
    wxTreeItemId item;
    int column;
};

class TreeListTest : public testing::Test {
protected:
    // Multiple selection, a hidden root and highlighting across the whole row.
    static constexpr long kTitleListStyle = wxTR_MULTIPLE | wxTR_HIDE_ROOT | wxTR_FULL_ROW_HIGHLIGHT;
    static constexpr int kListId = 10000;

    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "tree list");
        frame->SetClientSize(800, 400);
        list = new wxTreeListCtrl(frame, kListId, wxPoint(0, 0), wxSize(800, 400), kTitleListStyle,
                                  false, false, true);
        for (int i = 0; i < 6; ++i) list->AddColumn(wxString::Format("c%d", i), 100, wxALIGN_CENTRE);
        root = list->AddRoot("root");
        rows = list->GetMainWindow();
        header = list->GetHeaderWindow();
        // The recorders skip their event so it still reaches other handlers, such as the box
        // wiring in the aspect tests. Events from windows other than the list are not recorded.
        for (const wxEventTypeTag<wxTreeEvent>& type : {wxEVT_COMMAND_TREE_SEL_CHANGING, wxEVT_COMMAND_TREE_SEL_CHANGED,
                                 wxEVT_COMMAND_TREE_DELETE_ITEM, wxEVT_COMMAND_TREE_ITEM_ACTIVATED,
                                 wxEVT_COMMAND_TREE_BEGIN_DRAG, wxEVT_COMMAND_TREE_END_DRAG}) {
            frame->Bind(type, [this](wxTreeEvent& e) {
                e.Skip();
                if (e.GetEventObject() != list) return;
                EXPECT_EQ(kListId, e.GetId());
                EXPECT_EQ(list, e.GetEventObject());
                events.push_back({e.GetEventType(), e.GetItem(), -1});
                e.Skip();
            });
        }
        for (const wxEventTypeTag<wxListEvent>& type : {wxEVT_COMMAND_LIST_COL_CLICK, wxEVT_COMMAND_LIST_COL_RIGHT_CLICK,
                                 wxEVT_COMMAND_LIST_COL_BEGIN_DRAG, wxEVT_COMMAND_LIST_COL_DRAGGING,
                                 wxEVT_COMMAND_LIST_COL_END_DRAG}) {
            frame->Bind(type, [this](wxListEvent& e) {
                e.Skip();
                if (e.GetEventObject() != list) return;
                EXPECT_EQ(kListId, e.GetId());
                events.push_back({e.GetEventType(), wxTreeItemId(), e.GetColumn()});
                e.Skip();
            });
        }
        frame->Show();
    }

    void TearDown() override {
        // The root is deleted while the list and frame still exist, so any delete events reach
        // live handlers.
        list->DeleteRoot();
        frame->Destroy();
        // A destroyed top-level frame is only freed during idle processing, so this lets that
        // happen before the next test.
        wxTheApp->ProcessIdle();
    }

    // Appends each name under the hidden root, then computes positions, so the new rows have
    // rectangles before a test clicks them.
    std::vector<wxTreeItemId> AddRows(const std::vector<std::string>& names) {
        std::vector<wxTreeItemId> ids;
        for (const std::string& name : names) ids.push_back(list->AppendItem(root, name));
        rows->CalculatePositionsIfDirty();
        return ids;
    }

    // Events of one type seen so far.
    int Count(wxEventType type) const {
        int n = 0;
        for (const SeenEvent& e : events) n += e.type == type;
        return n;
    }

    // A point inside a row of the rows window, in its client coordinates.
    wxPoint InRow(const wxTreeItemId& item, int x = 350) {
        rows->CalculatePositionsIfDirty();
        wxRect r;
        rows->GetBoundingRect(item, r);
        return wxPoint(x, r.y + r.height / 2);
    }

    static void ApplyModifiers(wxKeyboardState& state, int modifiers) {
        state.SetShiftDown(modifiers & kShift);
        state.SetControlDown(modifiers & kControl);
        state.SetMetaDown(modifiers & kMeta);
    }

    // The left-button state is set for a left press or double click, and also for motion when
    // leftHeld is passed, as a drag needs. Returns whether the window left the event skipped.
    bool SendMouse(wxWindow* window, wxEventType type, wxPoint pos, int modifiers = kNone,
                   bool leftHeld = false) {
        wxMouseEvent event(type);
        event.SetEventObject(window);
        event.SetPosition(pos);
        ApplyModifiers(event, modifiers);
        event.SetLeftDown(leftHeld || type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK);
        window->GetEventHandler()->ProcessEvent(event);
        return event.GetSkipped();
    }

    // Press and release, as a plain click does.
    void Click(const wxTreeItemId& item, int modifiers = kNone) {
        SendMouse(rows, wxEVT_LEFT_DOWN, InRow(item), modifiers);
        SendMouse(rows, wxEVT_LEFT_UP, InRow(item), modifiers);
    }

    // Returns whether the event was left for others (skipped).
    bool SendKey(wxEventType type, int keyCode, wxChar unicode = WXK_NONE, int modifiers = kNone) {
        wxKeyEvent event(type);
        event.SetEventObject(rows);
        event.m_keyCode = keyCode;
        event.m_uniChar = unicode;
        ApplyModifiers(event, modifiers);
        rows->GetEventHandler()->ProcessEvent(event);
        return event.GetSkipped();
    }

    // Codes from 32 up to WXK_START count as printable and are also sent as the Unicode character.
    // For example, 'a' carries 'a', while WXK_LEFT carries WXK_NONE.
    bool Char(int keyCode, int modifiers = kNone) {
        const bool printable = keyCode >= 32 && keyCode < WXK_START;
        return SendKey(wxEVT_CHAR, keyCode, printable ? wxChar(keyCode) : wxChar(WXK_NONE), modifiers);
    }

    std::vector<wxTreeItemId> Selected() const {
        wxArrayTreeItemIds ids;
        list->GetSelections(ids);
        return std::vector<wxTreeItemId>(ids.begin(), ids.end());
    }

    // Captions of the root's direct children, in their current order.
    std::vector<wxString> RowOrder() const {
        std::vector<wxString> names;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId at = list->GetFirstChild(root, cookie); at.IsOk(); at = list->GetNextChild(root, cookie)) {
            names.push_back(list->GetItemText(at));
        }
        return names;
    }

    wxFrame* frame = nullptr;
    wxTreeListCtrl* list = nullptr;
    wxTreeListMainWindow* rows = nullptr;
    wxTreeListHeaderWindow* header = nullptr;
    wxTreeItemId root;
    std::vector<SeenEvent> events;
};

}  // namespace treelist_test
