/*
 * Implements the header strip: the column list with a running total of widths, one native header
 * button painted per shown column, and mouse handling for clicks and border drags. Horizontal
 * scrolling comes from the rows window: ScrollOffsetX turns its view start into pixels, and
 * painting and hit testing both add that offset to work in unscrolled column coordinates. A border
 * drag spans several mouse events: a left press captures the mouse, moves shift the divider in
 * both windows, and the release sets the new width. Changes to the columns call back into the rows
 * window so its scroll bars and drawing follow.
 */
#include "TreeListHeaderWindow.h"

#include <wx/dcclient.h>
#include <wx/listbase.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include "TreeListCtrl.h"

namespace VARNTREE {

namespace {
// A press this close to a column's right edge grabs the border.
constexpr int kBorderSlack = 2;
// Borders can be grabbed only this close to the top of the strip.
constexpr int kBorderGrabHeight = 22;
// No column can be dragged narrower than this.
constexpr int kMinColumnWidth = 7;
// No divider is shown this close to the header's right end.
constexpr int kDividerRightMargin = 6;
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(wxTreeListHeaderWindow, wxWindow);

// clang-format off
wxBEGIN_EVENT_TABLE(wxTreeListHeaderWindow, wxWindow)
    EVT_PAINT(wxTreeListHeaderWindow::OnPaint)
    EVT_ERASE_BACKGROUND(wxTreeListHeaderWindow::OnEraseBackground)
    EVT_MOUSE_EVENTS(wxTreeListHeaderWindow::OnMouse)
    EVT_SET_FOCUS(wxTreeListHeaderWindow::OnSetFocus)
wxEND_EVENT_TABLE()
// clang-format on

wxTreeListHeaderWindow::wxTreeListHeaderWindow() = default;

wxTreeListHeaderWindow::wxTreeListHeaderWindow(wxWindow* parent, wxWindowID id,
                                               wxTreeListMainWindow* owner, const wxPoint& pos,
                                               const wxSize& size, long style, const wxString& name)
    : wxWindow(parent, id, pos, size, style, name), m_owner(owner) {
    // Owned by this window and deleted in the destructor; OnMouse switches between it and the
    // standard cursor.
    m_resizeCursor = new wxCursor(wxCURSOR_SIZEWE);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
}

wxTreeListHeaderWindow::~wxTreeListHeaderWindow() { delete m_resizeCursor; }

// ---- columns

void wxTreeListHeaderWindow::ColumnsChanged() {
    // Without a rows window the column data still changes, but nothing is rescrolled or marked for
    // redrawing.
    if (!m_owner) return;
    m_owner->AdjustMyScrollbars();
    m_owner->MarkDirty();
}

void wxTreeListHeaderWindow::AddColumn(const wxTreeListColumnInfo& info) {
    m_columns.Add(info);
    // Each change adjusts m_total_col_width by the difference only, so GetWidth stays the sum of
    // all widths, hidden ones included, without a loop.
    m_total_col_width += info.GetWidth();
    ColumnsChanged();
}

void wxTreeListHeaderWindow::InsertColumn(int before, const wxTreeListColumnInfo& info) {
    // before == GetColumnCount() fails this check, so this method never inserts at the end.
    if (!InRange(before)) return;
    m_columns.Insert(info, before);
    m_total_col_width += info.GetWidth();
    ColumnsChanged();
}

void wxTreeListHeaderWindow::RemoveColumn(int column) {
    if (!InRange(column)) return;
    // Subtracts the width before RemoveAt, while the entry still exists.
    m_total_col_width -= m_columns[column].GetWidth();
    m_columns.RemoveAt(column);
    ColumnsChanged();
}

void wxTreeListHeaderWindow::RemoveAllColumns() {
    // Removes back to front so each remaining index stays valid; every removal calls
    // ColumnsChanged on its own.
    for (int column = GetColumnCount() - 1; column >= 0; --column) RemoveColumn(column);
}

void wxTreeListHeaderWindow::SetColumn(int column, const wxTreeListColumnInfo& info) {
    if (!InRange(column)) return;
    const int oldWidth = m_columns[column].GetWidth();
    m_columns[column] = info;
    // Scroll bars need adjusting only when the width changes; a change of text, image or alignment
    // just marks the rows dirty.
    if (oldWidth != info.GetWidth()) {
        m_total_col_width += info.GetWidth() - oldWidth;
        if (m_owner) m_owner->AdjustMyScrollbars();
    }
    if (m_owner) m_owner->MarkDirty();
}

void wxTreeListHeaderWindow::SetColumnWidth(int column, int width) {
    if (!InRange(column)) return;
    // For example, a total of 300 with a 100-pixel column set to 150 becomes 350.
    m_total_col_width += width - m_columns[column].GetWidth();
    m_columns[column].SetWidth(width);
    ColumnsChanged();
}

void wxTreeListHeaderWindow::SetColumnText(int column, const wxString& text) {
    // Unlike the other setters, this one does not notify the rows window; the control refreshes
    // the header afterwards.
    if (InRange(column)) m_columns[column].SetText(text);
}

const wxTreeListColumnInfo& wxTreeListHeaderWindow::GetColumn(int column) const {
    return InRange(column) ? m_columns[column] : wxTreeListColumnInfo::Invalid();
}

wxString wxTreeListHeaderWindow::GetColumnText(int column) const {
    return InRange(column) ? m_columns[column].GetText() : wxString();
}

int wxTreeListHeaderWindow::GetColumnWidth(int column) const {
    return InRange(column) ? m_columns[column].GetWidth() : -1;
}

int wxTreeListHeaderWindow::GetColumnAlignment(int column) const {
    return InRange(column) ? m_columns[column].GetAlignment() : wxALIGN_LEFT;
}

bool wxTreeListHeaderWindow::IsColumnShown(int column) const {
    return InRange(column) ? m_columns[column].IsShown() : true;
}

bool wxTreeListHeaderWindow::IsColumnEditable(int column) const {
    return InRange(column) ? m_columns[column].IsEditable() : false;
}

int wxTreeListHeaderWindow::GetColumnImage(int column) const {
    return InRange(column) ? m_columns[column].GetImage() : -1;
}

// ---- drawing

int wxTreeListHeaderWindow::ScrollOffsetX() const {
    if (!m_owner) return 0;
    int unit = 0, start = 0;
    m_owner->GetScrollPixelsPerUnit(&unit, nullptr);
    m_owner->GetViewStart(&start, nullptr);
    // For example, 10 pixels per unit and a view start of 3 units give an offset of 30 pixels.
    return start * unit;
}

void wxTreeListHeaderWindow::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const int offset = ScrollOffsetX();
    // Shifting the origin left by the scroll offset lets the loop draw in column coordinates.
    dc.SetDeviceOrigin(-offset, 0);
    dc.SetFont(GetFont());
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

    int w, h;
    GetClientSize(&w, &h);
    // Widening the limit by the offset makes the loop stop at the first column that starts past
    // the visible right edge.
    w += offset;
    wxImageList* images = m_owner ? m_owner->GetButtonsImageList() : nullptr;

    int x = 1;
    for (int i = 0; i < GetColumnCount() && x < w; ++i) {
        const wxTreeListColumnInfo& column = m_columns[i];
        // Hidden columns are skipped without advancing x, so they take no horizontal space.
        if (!column.IsShown()) continue;
        const int c = column.GetWidth();
        // Twice the strip's height, so only the button's upper half shows: a flat strip.
        wxRendererNative::Get().DrawHeaderButton(this, dc, wxRect(x, 1, c + 1, 2 * h - 2));

        const int image = column.GetImage();
        // Without an image, ix = -2 makes the ix + 2 terms below vanish, so the text falls back to
        // plain placement.
        int ix = -2, iy = 0;
        if (image != -1 && images) images->GetSize(image, ix, iy);

        int tw, th;
        dc.GetTextExtent(column.GetText(), &tw, &th);
        int textX, clipWidth, imageOffset;
        // Take c = 100 and tw = 40 with no image: right alignment gives textX = x + 54, centre
        // gives x + 30 and left gives x + 4. With a 16-pixel image in a left column, the image
        // sits at offset 83 and the text is clipped to 82 pixels, ending before the image.
        switch (column.GetAlignment()) {
            case wxALIGN_RIGHT:
                textX = x + c - tw - 6;
                clipWidth = c;
                imageOffset = 0;
                break;
            case wxALIGN_CENTRE:
                textX = x + (c - tw) / 2 + ix + 2;
                clipWidth = c;
                imageOffset = (c - tw - ix - 2) / 2 - 2;
                break;
            case wxALIGN_LEFT:
                textX = x + 4;
                clipWidth = c - ix - 2;
                imageOffset = c - ix - 1;
                break;
            default:
                textX = x;
                clipWidth = c;
                imageOffset = c - ix - 1;
                break;
        }
        if (image != -1 && images) {
            images->Draw(image, dc, x + imageOffset, (h - iy - 4) / 2 + 1, wxIMAGELIST_DRAW_TRANSPARENT);
        }
        // The title's line is centred on the strip and clipped only at its edges: fonts with
        // Japanese or Chinese glyphs measure taller than the strip, though the glyphs are
        // not, and descenders reach below the strip's middle.
        dc.SetClippingRegion(x, 0, clipWidth, h);
        dc.DrawText(column.GetText(), textX, (h - th) / 2);
        dc.DestroyClippingRegion();
        x += c;
    }

    // m_dividerX is in column coordinates too, so the shifted origin places the line over the
    // dragged border.
    if (m_dividerX >= 0) {
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW)));
        dc.DrawLine(m_dividerX, 0, m_dividerX, h);
    }
}

// The divider is part of what both windows paint, so moving it is a refresh of two thin
// strips: inverted drawing on the screen cannot be erased reliably on every desktop.
void wxTreeListHeaderWindow::RefreshDividerStrip(int x) {
    if (x < 0) return;
    const int offset = ScrollOffsetX();
    // Converts the column coordinate to client pixels and invalidates a 3-pixel strip centred on
    // the 1-pixel line.
    RefreshRect(wxRect(x - offset - 1, 0, 3, GetClientSize().y));
}

void wxTreeListHeaderWindow::ShowDivider(bool show) {
    // The old position is invalidated before moving and the new one after, so the next paint
    // erases the old line and draws the new one. The rows window gets the same position, with -1
    // meaning no line.
    RefreshDividerStrip(m_dividerX);
    m_dividerX = show ? m_currentX : -1;
    RefreshDividerStrip(m_dividerX);
    if (m_owner) m_owner->SetColumnDragLine(m_dividerX);
}

// ---- mouse

void wxTreeListHeaderWindow::SendListEvent(wxEventType type, const wxPoint& pos) {
    wxWindow* control = GetParent();
    if (!control) return;
    wxListEvent event(type, control->GetId());
    event.SetEventObject(control);
    // Makes y relative to the row area below, so a point in the header turns negative; with a
    // header 17 pixels tall, y = 5 becomes -12.
    event.SetPoint(wxPoint(pos.x, pos.y - GetClientSize().y));
    // m_column is whatever OnMouse last found: the column under the pointer or the one whose
    // border was grabbed.
    event.SetColumn(m_column);
    control->GetEventHandler()->ProcessEvent(event);
}

void wxTreeListHeaderWindow::OnMouse(wxMouseEvent& event) {
    const int offset = ScrollOffsetX();
    // Puts x in column coordinates, the same space as the edges summed below.
    const int x = event.GetX() + offset;
    const int y = event.GetY();

    if (m_isDragging) {
        // While dragging, every mouse event, moves and the release alike, first goes out as a
        // dragging event.
        SendListEvent(wxEVT_COMMAND_LIST_COL_DRAGGING, event.GetPosition());
        // No divider is shown within kDividerRightMargin pixels of the header's visible right end.
        const int rightLimit = GetClientSize().x + offset - kDividerRightMargin;
        if (m_currentX < rightLimit) ShowDivider(false);
        if (event.ButtonUp()) {
            m_isDragging = false;
            if (HasCapture()) ReleaseMouse();
            // The new width is the distance from the column's left edge, so a column starting at
            // 100 and released at 178 becomes 78 wide.
            SetColumnWidth(m_column, m_currentX - m_minX);
            Refresh();
            SendListEvent(wxEVT_COMMAND_LIST_COL_END_DRAG, event.GetPosition());
        } else {
            // Clamps so the column never drops below kMinColumnWidth; with m_minX = 100, a pointer
            // at 103 gives m_currentX = 107.
            m_currentX = std::max(m_minX + kMinColumnWidth, x);
            if (m_currentX < rightLimit) ShowDivider(true);
        }
        // During a drag the event ends here, with no border search or click handling.
        return;
    }

    m_minX = 0;
    int edge = 0;
    bool onBorder = false;
    // Walks the shown columns, summing their right edges. Take widths 100 and 80 and a pointer at
    // x = 178 in the top 22 pixels: edge 100 is too far, so m_minX becomes 100; edge 180 is within
    // 2, so column 1's border is grabbed with m_minX = 100.
    for (int i = 0; i < GetColumnCount(); ++i) {
        if (!IsColumnShown(i)) continue;
        edge += GetColumnWidth(i);
        m_column = i;
        if (std::abs(x - edge) <= kBorderSlack && y < kBorderGrabHeight) {
            onBorder = true;
            break;
        }
        // With the pointer inside a column, that column stays m_column and m_minX is its left
        // edge. Past every edge, the last shown column is reported.
        if (edge > x) break;
        m_minX = edge;
    }

    // Right clicks are reported on release; left clicks and drag starts are reported on press.
    if (event.LeftDown() || event.RightUp()) {
        if (onBorder && event.LeftDown()) {
            m_isDragging = true;
            // Capturing the mouse keeps moves and the release coming here even when the pointer
            // leaves the strip.
            CaptureMouse();
            m_currentX = x;
            ShowDivider(true);
            SendListEvent(wxEVT_COMMAND_LIST_COL_BEGIN_DRAG, event.GetPosition());
        } else if (event.LeftDown()) {
            SendListEvent(wxEVT_COMMAND_LIST_COL_CLICK, event.GetPosition());
        } else {
            SendListEvent(wxEVT_COMMAND_LIST_COL_RIGHT_CLICK, event.GetPosition());
        }
    } else if (event.Moving()) {
        // A null cursor counts as standard, so the first move onto a border installs the resize
        // cursor.
        const bool standard = !m_currentCursor || m_currentCursor == wxSTANDARD_CURSOR;
        if (onBorder) {
            if (standard) {
                m_currentCursor = m_resizeCursor;
                SetCursor(*m_resizeCursor);
            }
        } else if (m_currentCursor != wxSTANDARD_CURSOR) {
            m_currentCursor = wxSTANDARD_CURSOR;
            SetCursor(*wxSTANDARD_CURSOR);
        }
    }
}

void wxTreeListHeaderWindow::OnSetFocus(wxFocusEvent&) {
    // Passes focus straight on to the rows window.
    if (m_owner) m_owner->SetFocus();
}

}  // namespace VARNTREE
