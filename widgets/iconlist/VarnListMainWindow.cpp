/*
 * Holds the items as a vector of wxListLineData, along with the focused index (m_current), the
 * selection anchor and the last click. Insertions and deletions shift or reset those indices.
 * Changes to size mark the layout dirty, idle time recalculates positions, and until then
 * RefreshLine does nothing. Focus and selection change through ChangeCurrent and HighlightLine,
 * which refresh the affected items and send wxListEvents at once through the owner's handler.
 * Handlers may therefore alter the list during these calls.
 */
#include "VarnListMainWindow.h"

#include <algorithm>

#include <wx/settings.h>

#include "VarnListCtrl.h"

namespace VARNHOLT {

wxBEGIN_EVENT_TABLE(wxListMainWindow, wxScrolledWindow)
    EVT_PAINT(wxListMainWindow::OnPaint)
    EVT_MOUSE_EVENTS(wxListMainWindow::OnMouse)
    EVT_CHAR(wxListMainWindow::OnChar)
    EVT_KEY_DOWN(wxListMainWindow::OnKeyDown)
    EVT_SET_FOCUS(wxListMainWindow::OnFocus)
    EVT_KILL_FOCUS(wxListMainWindow::OnFocus)
    EVT_IDLE(wxListMainWindow::OnIdle)
    EVT_MOUSE_CAPTURE_LOST(wxListMainWindow::OnCaptureLost)
wxEND_EVENT_TABLE()

wxListMainWindow::wxListMainWindow(wxVarnListCtrl* owner, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxScrolledWindow(owner, id, pos, size, wxHSCROLL | wxVSCROLL | wxWANTS_CHARS | wxBORDER_NONE,
                       "listctrlmainwindow"),
      m_owner(owner),
      m_highlightBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)),
      m_highlightUnfocusedBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)) {
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX));
    SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    // Scrolling uses 15-pixel units, with no scrollable area until a layout sets one.
    SetScrollbars(15, 15, 0, 0, 0, 0, true);
}

wxListMainWindow::~wxListMainWindow() {
    // Gives back any mouse capture still held when the window goes.
    if (HasCapture()) ReleaseMouse();
}

// ---- items and their state ----

const wxListLineData* wxListMainWindow::GetLine(long index) const { return IsValid(index) ? &m_lines[index] : nullptr; }

wxListLineData* wxListMainWindow::GetLine(long index) { return IsValid(index) ? &m_lines[index] : nullptr; }

long wxListMainWindow::InsertItem(long index, const wxString& text, int image) {
    // A negative index is refused, and one past the end appends. For example, with 5 items, index
    // 9 becomes 5.
    if (index < 0) return -1;
    const long count = static_cast<long>(m_lines.size());
    if (index > count) index = count;
    wxListLineData line;
    line.m_text = text;
    line.m_image = image;
    m_lines.insert(m_lines.begin() + index, line);
    // Indices at or after the insertion point move up one so they still name the same item. For
    // example, current 2 with an insert at 2 becomes 3.
    if (m_current >= index) ++m_current;
    if (m_anchor >= index) ++m_anchor;
    if (m_lastClicked >= index) ++m_lastClicked;
    m_selectSingleOnUp = -1;
    m_dirty = true;
    SendNotify(index, wxEVT_LIST_INSERT_ITEM);
    return index;
}

bool wxListMainWindow::DeleteItem(long index) {
    if (!IsValid(index)) return false;
    const long last = static_cast<long>(m_lines.size()) - 1;
    // Focus after the deleted item moves back one. Deleting the focused last item moves focus to
    // the new last item, or to -1 when none is left. Deleting a focused middle item leaves focus
    // on the item that takes its place.
    if (m_current > index || (m_current == index && index == last)) --m_current;
    m_lines.erase(m_lines.begin() + index);
    m_anchor = m_lastClicked = m_selectSingleOnUp = -1;
    m_dirty = true;
    // The event goes out after the erase, and SendNotify attaches no item fields to it.
    SendNotify(index, wxEVT_LIST_DELETE_ITEM);
    return true;
}

void wxListMainWindow::DeleteAllItems() {
    if (m_lines.empty()) return;
    m_current = -1;
    // Handlers of both events still see the items, which are cleared only afterwards.
    SendNotify(-1, wxEVT_LIST_ITEM_FOCUSED);
    SendNotify(-1, wxEVT_LIST_DELETE_ALL_ITEMS);
    m_lines.clear();
    m_anchor = m_lastClicked = m_selectSingleOnUp = -1;
    m_dirty = true;
    // Lays out at once rather than waiting for idle.
    RecalculatePositions();
}

bool wxListMainWindow::GetItem(wxListItem& info) const {
    const wxListLineData* line = GetLine(info.m_itemId);
    if (!line) return false;
    info.m_text = line->m_text;
    info.m_image = line->m_image;
    info.m_data = line->m_data;
    if (info.m_mask & wxLIST_MASK_STATE)
        info.m_state = GetItemState(info.m_itemId, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED);
    return true;
}

bool wxListMainWindow::SetItem(const wxListItem& info) {
    wxListLineData* line = GetLine(info.m_itemId);
    if (!line) return false;
    if (info.m_mask & wxLIST_MASK_TEXT) line->m_text = info.m_text;
    if (info.m_mask & wxLIST_MASK_IMAGE) line->m_image = info.m_image;
    if (info.m_mask & wxLIST_MASK_DATA) line->m_data = info.m_data;
    // A new caption or picture may change the item's size.
    if (info.m_mask & (wxLIST_MASK_TEXT | wxLIST_MASK_IMAGE)) m_dirty = true;
    // State and mask are both the requested bits, so SetItem can set a state but never clear one.
    if (info.m_mask & wxLIST_MASK_STATE) SetItemState(info.m_itemId, info.m_state, info.m_state);
    RefreshLine(info.m_itemId);
    return true;
}

void wxListMainWindow::SetItemState(long index, long state, long mask) {
    // Index -1 applies the change to every item.
    if (index == -1) {
        for (long i = 0; i < static_cast<long>(m_lines.size()); ++i) SetItemState(i, state, mask);
        return;
    }
    if (!IsValid(index)) return;
    const bool single = m_owner->HasFlag(wxLC_SINGLE_SEL);
    if (mask & wxLIST_STATE_FOCUSED) {
        if (state & wxLIST_STATE_FOCUSED) {
            if (m_current != index) ChangeCurrent(index);
        } else if (m_current == index) {
            ChangeCurrent(-1);
        }
    }
    if (mask & wxLIST_STATE_SELECTED) {
        const bool on = (state & wxLIST_STATE_SELECTED) != 0;
        // With single selection, selecting moves focus to the item and unhighlights the previously
        // focused one. Deselecting works only on the focused item.
        if (single) {
            if (on) {
                if (m_current != index) {
                    const long previous = m_current;
                    ChangeCurrent(index);
                    if (previous != -1) HighlightLine(previous, false);
                }
                HighlightLine(index, true);
            } else if (m_current == index) {
                HighlightLine(index, false);
            }
        } else {
            // With multiple selection, only this item changes.
            HighlightLine(index, on);
        }
    }
}

int wxListMainWindow::GetItemState(long index, long mask) const {
    if (!IsValid(index)) return 0;
    int bits = 0;
    if (index == m_current) bits |= wxLIST_STATE_FOCUSED;
    if (m_lines[index].m_highlighted) bits |= wxLIST_STATE_SELECTED;
    return bits & mask;
}

long wxListMainWindow::GetNextItem(long item, long state) const {
    // The search starts after `item`, and -1 starts at 0; a state of 0 matches the first item
    // reached.
    for (long i = std::max(item + 1, 0L); i < static_cast<long>(m_lines.size()); ++i) {
        if (state == 0) return i;
        if ((state & wxLIST_STATE_FOCUSED) && i == m_current) return i;
        if ((state & wxLIST_STATE_SELECTED) && m_lines[i].m_highlighted) return i;
    }
    return -1;
}

void wxListMainWindow::SendNotify(long index, wxEventType type, const wxPoint& point, int keyCode) {
    wxListEvent event(type, m_owner->GetId());
    event.SetEventObject(m_owner);
    event.m_itemIndex = index;
    event.m_pointDrag = point;
    event.m_code = keyCode;
    event.m_item.m_itemId = index;
    // Item fields are filled only for an index that is still valid, and never for a deletion.
    if (type != wxEVT_LIST_DELETE_ITEM && IsValid(index)) {
        const wxListLineData& line = m_lines[index];
        event.m_item.m_mask = wxLIST_MASK_TEXT | wxLIST_MASK_IMAGE | wxLIST_MASK_DATA;
        event.m_item.m_text = line.m_text;
        event.m_item.m_image = line.m_image;
        event.m_item.m_data = line.m_data;
    }
    // ProcessEvent runs the handlers before this returns.
    m_owner->GetEventHandler()->ProcessEvent(event);
}

void wxListMainWindow::ChangeCurrent(long index) {
    // A handler of an earlier event may have deleted items meanwhile.
    if (index != -1 && !IsValid(index)) return;
    const long previous = m_current;
    m_current = index;
    // Both the old and new focus are redrawn; RefreshLine ignores -1.
    RefreshLine(previous);
    RefreshLine(index);
    SendNotify(index, wxEVT_LIST_ITEM_FOCUSED);
}

void wxListMainWindow::HighlightLine(long index, bool on) {
    // An unchanged state neither redraws nor sends an event.
    if (!IsValid(index) || m_lines[index].m_highlighted == on) return;
    m_lines[index].m_highlighted = on;
    RefreshLine(index);
    SendNotify(index, on ? wxEVT_LIST_ITEM_SELECTED : wxEVT_LIST_ITEM_DESELECTED);
}

void wxListMainWindow::HighlightAll(bool on, long except) {
    // A handler may delete items, so the bound is read anew every time.
    for (long i = 0; i < static_cast<long>(m_lines.size()); ++i)
        if (i != except) HighlightLine(i, on);
}

void wxListMainWindow::HighlightRange(long from, long to) {
    // The ends may come in either order. For example, 5 to 2 first clears everything outside 2..5,
    // then highlights 2 through 5.
    if (from > to) std::swap(from, to);
    for (long i = 0; i < static_cast<long>(m_lines.size()); ++i)
        if (i < from || i > to) HighlightLine(i, false);
    for (long i = from; i <= to && i < static_cast<long>(m_lines.size()); ++i) HighlightLine(i, true);
}

void wxListMainWindow::RefreshLine(long index) {
    // While the layout is dirty the stored rectangles are stale, so nothing is refreshed.
    if (!IsValid(index) || m_dirty) return;
    wxRect rect = m_lines[index].m_gi.all;
    rect.Union(m_lines[index].m_gi.icon);
    // Item rectangles are unscrolled, so they are moved to window coordinates and widened by 2
    // pixels on each side.
    rect.SetPosition(CalcScrolledPosition(rect.GetPosition()));
    RefreshRect(rect.Inflate(2), false);
}

void wxListMainWindow::OnIdle(wxIdleEvent& event) {
    // Deferred layout: several changes in a row cost one recalculation.
    if (m_dirty) RecalculatePositions();
    // Skip lets other idle handling still run.
    event.Skip();
}

}  // namespace VARNHOLT
