// Mouse, keyboard and focus handling of the rows window.
#include "TreeListCtrl.h"

#include <wx/wxcrt.h>

namespace VARNTREE {

namespace {
// Motion with a button held starts a drag only after this long and a few motion events.
constexpr int kDragDelayMs = 250;
// A drag begins on the third motion event at the earliest, and only after the delay timer has run
// out.
constexpr int kDragMotionCount = 2;
// Label editing is absent; its timer only keeps the click timing of a rename.
constexpr int kRenameDelayMs = 30;
// Type-ahead text is forgotten this long after the last key.
constexpr int kFindDelayMs = 500;
}  // namespace

// Repaints every selected row and the current row, whose look depends on focus and on dragging; it
// does nothing on an empty tree.
void wxTreeListMainWindow::RefreshSelectedAndCurrent() {
    if (!m_rootItem) return;
    wxArrayTreeItemIds selections;
    GetSelections(selections);
    for (size_t i = 0; i < selections.GetCount(); ++i) RefreshLine(ItemOf(selections[i]));
    RefreshLine(m_curItem);
}

void wxTreeListMainWindow::OnSetFocus(wxFocusEvent& event) {
    m_hasFocus = true;
    RefreshSelectedAndCurrent();
    // Skipping lets the default focus handling run as well.
    event.Skip();
}

void wxTreeListMainWindow::OnKillFocus(wxFocusEvent& event) {
    m_hasFocus = false;
    RefreshSelectedAndCurrent();
    event.Skip();
}

void wxTreeListMainWindow::OnMouse(wxMouseEvent& event) {
    // The control (and through it the host) sees every mouse event first, in its own
    // coordinates.
    if (m_owner) {
        wxMouseEvent copy(event);
        copy.SetPosition(event.GetPosition() + GetPosition());
        copy.SetEventObject(m_owner);
        m_owner->GetEventHandler()->ProcessEvent(copy);
    }
    // Right-button events and events on an empty tree are only forwarded to the control.
    if (event.RightDown() || event.RightUp() || !m_rootItem) return;
    const bool wheel = event.GetEventType() == wxEVT_MOUSEWHEEL;
    if (!(event.LeftDown() || event.LeftUp() || event.LeftDClick() || event.Dragging() || wheel)) return;

    int flags = 0;
    int column = -1;
    wxTreeListItem* item = ItemOf(HitTest(event.GetPosition(), flags, column));
    // The clicked column is recorded on each handled event, and it is -1 when no cell was hit.
    m_curColumn = column;

    if (event.Dragging()) {
        // Motion over no row, or during a drag already under way, does nothing.
        if (m_isDragging || !item) return;
        // The first motion event starts the delay timer, and each later one is counted.
        if (m_dragCount == 0) m_dragTimer.StartOnce(kDragDelayMs);
        ++m_dragCount;
        if (m_dragCount <= kDragMotionCount || m_dragTimer.IsRunning()) return;
        m_dragCount = 0;
        m_isDragging = true;
        // Capturing keeps mouse events coming while the pointer leaves the window until the drag
        // ends.
        if (!HasCapture()) CaptureMouse();
        RefreshSelectedAndCurrent();
        // Holding the left button starts a normal drag; otherwise a right drag starts.
        wxTreeEvent drag(event.LeftIsDown() ? wxEVT_COMMAND_TREE_BEGIN_DRAG : wxEVT_COMMAND_TREE_BEGIN_RDRAG,
                         m_owner->GetId());
        drag.SetEventObject(m_owner);
        drag.SetItem(wxTreeItemId(item));
        drag.SetPoint(event.GetPosition());
        m_owner->GetEventHandler()->ProcessEvent(drag);
    } else {
        // Any event other than motion ends a drag under way. The end-drag event may carry an empty
        // item when the release is over no row.
        if (m_isDragging) {
            m_dragCount = 0;
            m_isDragging = false;
            if (HasCapture()) ReleaseMouse();
            RefreshSelectedAndCurrent();
            wxTreeEvent drop(wxEVT_COMMAND_TREE_END_DRAG, m_owner->GetId());
            drop.SetEventObject(m_owner);
            drop.SetItem(wxTreeItemId(item));
            drop.SetPoint(event.GetPosition());
            m_owner->GetEventHandler()->ProcessEvent(drop);
        } else {
            // Resetting the count makes the next drag wait out the delay again.
            m_dragCount = 0;
        }
        if (!item) return;
    }

    if (!event.ShiftDown()) {
        m_shiftItem = nullptr;
    } else if (!m_shiftItem) {
        // The first shifted click records the current item as the anchor of a range. A click
        // without Shift clears it.
        m_shiftItem = m_curItem;
    }
    const bool multiple = HasTreeFlag(wxTR_MULTIPLE);
    // Other items stay selected only in multiple-selection mode with Shift, Ctrl or Meta held.
    const bool unselectOthers = !((event.ShiftDown() || event.ControlDown() || event.MetaDown()) && multiple);
    const bool buttons = m_imageListButtons || HasTreeFlag(wxTR_HAS_BUTTONS | wxTR_TWIST_BUTTONS);
    const bool onButton = (flags & wxTREE_HITTEST_ONITEMBUTTON) && item->HasPlus() && buttons;

    auto selectAndMakeCurrent = [&] {
        SelectItem(wxTreeItemId(item), wxTreeItemId(m_shiftItem), unselectOthers);
        EnsureVisible(wxTreeItemId(item));
        wxTreeListItem* old = m_curItem;
        m_curItem = item;
        RefreshLine(old);
        RefreshLine(item);
    };

    // A press on an unselected row selects it and sets m_leftDownSelection, so the release does
    // nothing more. A press on an already selected row changes nothing, and the selection is made
    // on release, so a drag can start from an existing selection. A release over the button does
    // nothing.
    if (event.LeftUp()) {
        if (onButton) return;
        if (m_leftDownSelection) {
            m_leftDownSelection = false;
        } else {
            selectAndMakeCurrent();
        }
    } else if (event.LeftDown() || event.LeftDClick()) {
        if (event.LeftDown()) {
            if (item == m_curItem && (flags & (wxTREE_HITTEST_ONITEMLABEL | kTreeListHitOnColumn))) {
                // A second press on the current item's label or cell starts the rename timer; a
                // double-click stops it again.
                m_renameTimer.StartOnce(kRenameDelayMs);
            }
            m_lastOnSame = item == m_curItem;
        }
        if (onButton) {
            // The press toggles expansion; a double-click on the button does nothing more.
            if (event.LeftDown()) Toggle(wxTreeItemId(item));
            return;
        }
        if (!item->IsSelected()) {
            selectAndMakeCurrent();
            m_leftDownSelection = true;
        }
        if (event.LeftDClick()) {
            m_renameTimer.Stop();
            m_lastOnSame = false;
            wxTreeEvent activate(wxEVT_COMMAND_TREE_ITEM_ACTIVATED, m_owner->GetId());
            activate.SetEventObject(m_owner);
            activate.SetItem(wxTreeItemId(item));
            activate.SetPoint(event.GetPosition());
            // The item toggles only when no handler processed the activation event and the item
            // can expand.
            if (!m_owner->GetEventHandler()->ProcessEvent(activate) && item->HasPlus()) {
                Toggle(wxTreeItemId(item));
            }
        }
        SetFocus();
    } else {
        // A drag that just started, or a wheel turn: the scrolled window scrolls on.
        event.Skip();
    }
}

void wxTreeListMainWindow::OnKeyDown(wxKeyEvent& event) {
    // GTK turns a key press into a character event only when the key-down event is left
    // unprocessed; every key is handled at the character event.
    if (event.GetEventType() == wxEVT_KEY_DOWN) event.Skip();
}

// The typed text builds up while keys come within kFindDelayMs of each other; after a longer pause
// it starts again from this key.
wxTreeListItem* wxTreeListMainWindow::TypeAhead(wxChar ch) {
    if (!m_findTimer.IsRunning()) m_findStr.clear();
    m_findStr += ch;
    m_findTimer.StartOnce(kFindDelayMs);
    const int mode = kFindExpanded | kFindPrefix | kFindNoCase;
    wxTreeItemId found = FindItem(wxTreeItemId(m_curItem), m_findStr, mode);
    // On no match, characters are dropped from the end until something matches or one character is
    // left. For example, "abx" with no match retries "ab". The shortened text is kept for the next
    // key, and null is returned when nothing matches.
    while (!found.IsOk() && m_findStr.length() >= 2) {
        m_findStr.RemoveLast();
        found = FindItem(wxTreeItemId(m_curItem), m_findStr, mode);
    }
    return ItemOf(found);
}

// The item a key moves to, or none. Keys that act in place (expand, activate, flip) act
// here and set no target; stop is set when the key was not for this window.
wxTreeListItem* wxTreeListMainWindow::KeyTarget(const wxKeyEvent& event, bool& stop) {
    const bool hiddenRoot = HasTreeFlag(wxTR_HIDE_ROOT);
    wxTreeListItem* cur = m_curItem;
    wxTreeListItem* parent = cur->GetItemParent();
    auto backspaceTarget = [&]() -> wxTreeListItem* {
        // Under a hidden root, top-level items have no drawn parent, so they step to the previous
        // sibling instead, or to none for the first one.
        if (hiddenRoot && parent == m_rootItem) return ItemOf(GetPrevSibling(wxTreeItemId(cur)));
        return parent;
    };
    stop = false;
    switch (event.GetKeyCode()) {
        case WXK_BACK:
            return backspaceTarget();
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            SendTreeEvent(wxEVT_COMMAND_TREE_ITEM_ACTIVATED, cur);
            return nullptr;
        case WXK_SPACE:
            // Space selects the current item without unselecting others, and it does not move.
            SelectItem(wxTreeItemId(cur), wxTreeItemId(), false);
            return nullptr;
        case '*':
        case WXK_NUMPAD_MULTIPLY:
            if (cur->HasPlus()) {
                if (!cur->IsExpanded()) {
                    ExpandAll(wxTreeItemId(cur));
                } else {
                    Collapse(wxTreeItemId(cur));
                }
            }
            return nullptr;
        case '+':
        case WXK_NUMPAD_ADD:
            if (cur->HasPlus() && !cur->IsExpanded()) Expand(wxTreeItemId(cur));
            return nullptr;
        case '-':
        case WXK_NUMPAD_SUBTRACT:
            if (cur->HasPlus() && cur->IsExpanded()) Collapse(wxTreeItemId(cur));
            return nullptr;
        case WXK_END:
            // End goes to the last top-level item, not to the deepest visible row.
            return m_rootItem->GetChildren().empty() ? nullptr : m_rootItem->GetChildren().back();
        case WXK_HOME:
            if (!hiddenRoot) return m_rootItem;
            return m_rootItem->GetChildren().empty() ? nullptr : m_rootItem->GetChildren().front();
        case WXK_LEFT:
            if (cur->IsExpanded()) {
                Collapse(wxTreeItemId(cur));
                return nullptr;
            }
            return backspaceTarget();
        case WXK_UP: {
            wxTreeListItem* prev = ItemOf(GetPrevSibling(wxTreeItemId(cur)));
            // On the first child, Up goes to the parent, except under a hidden root, where it
            // stays put.
            if (!prev) return (hiddenRoot && parent == m_rootItem) ? nullptr : parent;
            while (prev->IsExpanded() && !prev->GetChildren().empty()) prev = prev->GetChildren().back();
            return prev;
        }
        case WXK_RIGHT:
            if (cur->HasPlus() && !cur->IsExpanded()) {
                Expand(wxTreeItemId(cur));
                return nullptr;
            }
            // On an expanded item, Right moves to the first child; on a collapsed one, the
            // previous branch has just expanded it.
            if (cur->IsExpanded() && !cur->GetChildren().empty()) return cur->GetChildren().front();
            return nullptr;
        case WXK_DOWN: {
            if (cur->IsExpanded() && !cur->GetChildren().empty()) return cur->GetChildren().front();
            // Down goes to the next sibling of the nearest ancestor that has one, for example from
            // the last child of A to A's next sibling. It returns none at the tree's end.
            for (wxTreeItemId at(cur); at.IsOk(); at = GetItemParent(at)) {
                wxTreeItemId next = GetNextSibling(at);
                if (next.IsOk()) return ItemOf(next);
            }
            return nullptr;
        }
        default:
            break;
    }
    stop = true;
    return nullptr;
}

void wxTreeListMainWindow::OnChar(wxKeyEvent& event) {
    if (m_owner) {
        wxTreeEvent keyEvent(wxEVT_COMMAND_TREE_KEY_DOWN, m_owner->GetId());
        keyEvent.SetEventObject(m_owner);
        keyEvent.SetKeyEvent(event);
        // A handler of the control that processes the key event takes the key entirely.
        if (m_owner->GetEventHandler()->ProcessEvent(keyEvent)) return;
    }

    bool justSet = false;
    if (!m_curItem) {
        // With no current item, a key first makes the first shown item current.
        m_curItem = HasTreeFlag(wxTR_HIDE_ROOT) ? FirstItem() : m_rootItem;
        if (!m_curItem) {
            event.Skip();
            return;
        }
        justSet = true;
    }
    if (!HasTreeFlag(wxTR_MULTIPLE) || !event.ShiftDown()) {
        m_shiftItem = nullptr;
    } else if (!m_shiftItem) {
        m_shiftItem = m_curItem;
    }

    wxTreeListItem* target;
    // When Down has just set the current item, the target is that item, so the first key does not
    // skip past it.
    if (event.GetKeyCode() == WXK_DOWN && justSet) {
        target = m_curItem;
    } else {
        bool notOurs = false;
        target = KeyTarget(event, notOurs);
        if (notOurs) {
            // Unhandled keys are skipped so that parent windows can still act on them.
            event.Skip();
            // Only keys that type a character search; function keys, Delete and the like
            // have key codes of 32 and more too, and command shortcuts are not typing.
            const wxChar ch = event.GetUnicodeKey();
            if (ch != WXK_NONE && ch >= 32 && wxIsprint(ch) && !event.AltDown() && !event.ControlDown()) {
                target = TypeAhead(ch);
            }
        }
    }
    if (!target) return;

    // With Ctrl held, the current item moves but the selection stays as it is.
    if (!event.ControlDown()) {
        const bool unselectOthers = !(event.ShiftDown() || event.MetaDown()) || !HasTreeFlag(wxTR_MULTIPLE);
        SelectItem(wxTreeItemId(target), wxTreeItemId(m_shiftItem), unselectOthers);
    }
    EnsureVisible(wxTreeItemId(target));
    wxTreeListItem* old = m_curItem;
    m_curItem = target;
    RefreshLine(old);
    RefreshLine(target);
}

}  // namespace VARNTREE
