// Mouse and keyboard of the icon list's item area.
#include <algorithm>

#include "VarnListCtrl.h"
#include "VarnListMainWindow.h"

namespace VARNHOLT {

// Entering, leaving and wheel events are skipped so that the scrolled window's default handling
// still scrolls on the wheel.
void wxListMainWindow::OnMouse(wxMouseEvent& event) {
    if (event.Entering() || event.Leaving() || event.GetWheelRotation() != 0) {
        event.Skip();
        return;
    }
    if (event.Dragging()) {
        // Drag events are counted, and the first one records where the drag began. A drag is only
        // reported on the third event, and it starts from that first position, so a small jitter
        // during a click does not begin a drag.
        if (++m_dragCount == 1) m_dragStart = event.GetPosition();
        if (m_dragCount == 3 && IsValid(m_lastClicked)) {
            // Cancelling the pending release-selects-alone keeps a multiple selection intact for
            // the drag. The drag is only reported when the last left press hit an item.
            m_selectSingleOnUp = -1;
            SendNotify(m_lastClicked, event.RightIsDown() && !event.LeftIsDown() ? wxEVT_LIST_BEGIN_RDRAG
                                                                                 : wxEVT_LIST_BEGIN_DRAG,
                       m_dragStart);
        }
        return;
    }
    // Any event that is not a drag ends the count, so the next drag again waits for three events.
    m_dragCount = 0;
    if (event.Moving()) return;

    int flags = 0;
    const long hit = HitTest(event.GetPosition(), flags);

    // The release does not have to land on the pressed item. Any release over an item completes a
    // pending plain press on a selected item by making that item the only selection.
    if (event.LeftUp()) {
        const long pressed = m_selectSingleOnUp;
        m_selectSingleOnUp = -1;
        if (hit != -1 && IsValid(pressed)) {
            HighlightAll(false);
            HighlightLine(pressed, true);
        }
        return;
    }
    // Only presses that hit an item go further, so clicking empty space neither clears the
    // selection nor takes the focus.
    if (hit == -1) return;  // presses beside the items leave the selection alone

    if (event.LeftDown() || event.RightDown() || event.MiddleDown()) SetFocus();

    if (event.LeftDClick()) {
        // The first click of a double click went through LeftDown and set m_lastClicked.
        // Activation therefore needs both clicks on the same item.
        if (hit == m_lastClicked) SendNotify(hit, wxEVT_LIST_ITEM_ACTIVATED);
        return;
    }
    if (event.RightDown()) {
        // Right-clicking inside the selection keeps it whole for the context menu. Right-clicking
        // outside it makes the clicked item the only selection and the new anchor.
        if (!m_lines[hit].m_highlighted) {
            HighlightAll(false);
            ChangeCurrent(hit);
            HighlightLine(hit, true);
            m_anchor = hit;
        }
        SendNotify(hit, wxEVT_LIST_ITEM_RIGHT_CLICK, event.GetPosition());
        return;
    }
    if (event.MiddleDown()) {
        SendNotify(hit, wxEVT_LIST_ITEM_MIDDLE_CLICK, event.GetPosition());
        return;
    }
    if (!event.LeftDown()) return;

    m_lastClicked = hit;
    const bool single = m_owner->HasFlag(wxLC_SINGLE_SEL);
    // With Cmd held, the item's selection is toggled and the anchor moves to it. With
    // wxLC_SINGLE_SEL set, both modifiers fall through to the plain-click branches.
    if (!single && event.CmdDown()) {
        const bool select = !m_lines[hit].m_highlighted;
        ChangeCurrent(hit);
        HighlightLine(hit, select);
        m_anchor = hit;
    } else if (!single && event.ShiftDown()) {
        // A Shift range starts at the anchor, else the current item, else the clicked item itself.
        // The anchor is not moved, so successive Shift clicks all extend from the same start.
        const long from = m_anchor != -1 ? m_anchor : (m_current != -1 ? m_current : hit);
        ChangeCurrent(hit);
        HighlightRange(from, hit);
    } else if (m_lines[hit].m_highlighted) {
        // Keep a multiple selection alive for a drag; the release makes it single.
        ChangeCurrent(hit);
        m_selectSingleOnUp = hit;
        m_anchor = hit;
    } else {
        HighlightAll(false);
        ChangeCurrent(hit);
        HighlightLine(hit, true);
        m_anchor = hit;
    }
}

void wxListMainWindow::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // After losing capture no release will arrive, so the drag count and the pending single
    // selection are dropped.
    m_dragCount = 0;
    m_selectSingleOnUp = -1;
}

void wxListMainWindow::OnKeyDown(wxKeyEvent& event) {
    // KEY_DOWN is sent only when there is a current item. Skip lets the character event follow,
    // and that is where OnChar does the moving.
    if (m_current != -1) SendNotify(m_current, wxEVT_LIST_KEY_DOWN, wxDefaultPosition, event.GetKeyCode());
    event.Skip();
}

void wxListMainWindow::MoveToItem(long index, const wxKeyEvent& event) {
    if (!IsValid(index)) return;
    const bool single = m_owner->HasFlag(wxLC_SINGLE_SEL);
    if (!single && event.ShiftDown()) {
        // Shift keeps the anchor, so repeated Shift moves grow or shrink one range. Without an
        // anchor or current item, the range is just the target.
        const long from = m_anchor != -1 ? m_anchor : m_current;
        ChangeCurrent(index);
        HighlightRange(from != -1 ? from : index, index);
    } else if (!single && event.ControlDown()) {
        ChangeCurrent(index);  // moves the focus only
    } else {
        // Deselecting every item except the target means an already selected target gets no
        // DESELECTED/SELECTED pair.
        HighlightAll(false, index);
        ChangeCurrent(index);
        HighlightLine(index, true);
        m_anchor = index;
    }
    EnsureVisible(index);
}

void wxListMainWindow::OnChar(wxKeyEvent& event) {
    if (m_current == -1 || m_lines.empty()) {
        event.Skip();
        return;
    }
    const long last = static_cast<long>(m_lines.size()) - 1;
    // Lines per page is 0 until the first layout that found items; count a row as one
    // item then rather than dividing by zero.
    const long perRow = std::max(m_linesPerPage, 1);
    // Clamping guards against a current index that is past the end of the list.
    const long current = std::min(m_current, last);
    switch (event.GetKeyCode()) {
        case WXK_UP:
            if (current > 0) MoveToItem(current - 1, event);
            break;
        case WXK_DOWN:
            if (current < last) MoveToItem(current + 1, event);
            break;
        case WXK_LEFT:
            if (current > 0) MoveToItem(std::max(current - perRow, 0L), event);
            break;
        case WXK_RIGHT:
            if (current < last) MoveToItem(std::min(current + perRow, last), event);
            break;
        case WXK_PAGEUP:
            // PageUp goes to the first item of the current row. With 5 per row, item 7 goes to 5.
            MoveToItem(current - current % perRow, event);
            break;
        case WXK_PAGEDOWN:
            // PageDown goes to the last item of the current row, clamped to the list's end. With 5
            // per row, item 7 goes to 7 + 5 - 2 - 1 = 9.
            MoveToItem(std::min(current + perRow - current % perRow - 1, last), event);
            break;
        case WXK_HOME:
            MoveToItem(0, event);
            break;
        case WXK_END:
            MoveToItem(last, event);
            break;
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
        case WXK_EXECUTE:
            SendNotify(current, wxEVT_LIST_ITEM_ACTIVATED);
            break;
        case WXK_SPACE:
            // In single-selection mode Space only selects. Otherwise it toggles the current item.
            if (m_owner->HasFlag(wxLC_SINGLE_SEL))
                HighlightLine(current, true);
            else
                HighlightLine(current, !m_lines[current].m_highlighted);
            break;
        default:
            event.Skip();
    }
}

void wxListMainWindow::OnFocus(wxFocusEvent& event) {
    // Selected items change their highlight colour with the focus.
    for (long i = 0; i < static_cast<long>(m_lines.size()); ++i)
        if (m_lines[i].m_highlighted) RefreshLine(i);
    // Skipping keeps the default focus handling.
    event.Skip();
}

}  // namespace VARNHOLT
