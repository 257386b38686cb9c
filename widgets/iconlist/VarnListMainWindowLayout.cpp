// Layout and painting of the icon list's item area.
#include <algorithm>

#include <wx/dcclient.h>
#include <wx/imaglist.h>
#include <wx/settings.h>

#include "VarnListCtrl.h"
#include "VarnListMainWindow.h"

namespace VARNHOLT {

namespace {
constexpr int kScrollUnit = 15;     // pixels per scroll step, both directions
constexpr int kStripeHeight = 21;   // bands of an empty or frozen list
}  // namespace

// Any image list change needs a new layout.
void wxListMainWindow::SetImageList(wxImageList* list, int which) {
    m_dirty = true;
    int width = 0, height = 0;
    // The spacing comes from the width of image 0. A null or empty list leaves width 0.
    if (list && list->GetImageCount() > 0) list->GetSize(0, width, height);
    if (which == wxIMAGE_LIST_NORMAL) {
        m_normalImages = list;
        // For example, 32-pixel icons give a normal spacing of 40.
        m_normalSpacing = width + 8;
    } else if (which == wxIMAGE_LIST_SMALL) {
        m_smallImages = list;
        // The small spacing uses a larger margin, so 16-pixel icons give 30.
        m_smallSpacing = width + 14;
        m_lineHeight = 0;
    } else if (which == wxIMAGE_LIST_STATE) {
        m_stateImages = list;
    }
}

wxImageList* wxListMainWindow::GetImageList(int which) const {
    if (which == wxIMAGE_LIST_NORMAL) return m_normalImages;
    if (which == wxIMAGE_LIST_SMALL) return m_smallImages;
    if (which == wxIMAGE_LIST_STATE) return m_stateImages;
    return nullptr;
}

void wxListMainWindow::SetItemSpacing(int spacing, bool small) {
    (small ? m_smallSpacing : m_normalSpacing) = spacing;
    m_dirty = true;
}

// Every style without wxLC_ICON is laid out with the small images and small spacing.
bool wxListMainWindow::IsSmallIconView() const { return !m_owner->HasFlag(wxLC_ICON); }

int wxListMainWindow::Spacing() const { return IsSmallIconView() ? m_smallSpacing : m_normalSpacing; }

wxImageList* wxListMainWindow::ViewImages() const { return IsSmallIconView() ? m_smallImages : m_normalImages; }

wxSize wxListMainWindow::PictureSize(const wxListLineData& line) const {
    wxImageList* images = ViewImages();
    int width = 0, height = 0;
    // When there is no image list or the index is out of range, the picture is 0 by 0 and the item
    // is sized as text only.
    if (images && line.m_image >= 0 && line.m_image < images->GetImageCount())
        images->GetSize(line.m_image, width, height);
    return wxSize(width, height);
}

wxSize wxListMainWindow::TextSize(const wxString& text) const {
    // Empty text is not measured. Text is measured in the owning control's font, which is the same
    // font PaintContents selects.
    if (text.empty()) return wxSize(0, 0);
    int width = 0, height = 0;
    const wxFont font = m_owner->GetFont();
    GetTextExtent(text, &width, &height, nullptr, nullptr, &font);
    return wxSize(width, height);
}

void wxListMainWindow::CalculateLine(wxListLineData& line) {
    line.CalculateSize(Spacing(), TextSize(line.m_text), PictureSize(line));
}

// The layout takes up to two passes. The first uses the full width, and as soon as the rows
// outgrow the window height it gives up. The second pass then narrows the width by a vertical
// scroll bar and runs to the end without that check.
void wxListMainWindow::RecalculatePositions(bool noRefresh) {
    const int spacing = Spacing();
    int width = GetSize().x;
    const int height = GetSize().y;
    const long count = static_cast<long>(m_lines.size());
    int total = 0;
    for (int pass = 0; pass < 2; ++pass) {
        total = pass == 0 ? 4 : 19;
        m_linesPerPage = 0;
        int x = 2, y = 2, rowMax = 0, inRow = 0;
        bool arranged = false;
        for (long i = 0; i < count; ++i) {
            wxListLineData& line = m_lines[i];
            ++inRow;
            CalculateLine(line);
            line.SetPosition(x, y, spacing);
            const int w = line.m_gi.all.width;
            const int h = line.m_gi.all.height;
            rowMax = std::max(rowMax, h);
            x += w;
            // Lines per page ends as the count of the fullest row, which OnChar uses as its row
            // step.
            m_linesPerPage = std::max(m_linesPerPage, inRow);
            if (x + w >= width) {
                // The next item of the same width would reach the right edge.
                y += h;
                total += rowMax;
                x = 2;
                rowMax = 0;
                inRow = 0;
            }
            // The last row's height is only added here when it did not wrap; after a wrap rowMax
            // is already 0.
            if (i == count - 1) total += rowMax;
            if (pass == 0 && total + 15 > height) {
                width -= wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
                m_linesPerPage = 0;
                break;
            }
            // Only a pass that placed every item ends the loop early.
            if (i == count - 1) arranged = true;
        }
        if (arranged) break;
    }
    m_dirty = false;
    // The virtual height is counted in 15-pixel units. For example, total 300 gives (300 + 15) /
    // 15 = 21 units.
    SetScrollbars(kScrollUnit, kScrollUnit, 2, (total + 15) / kScrollUnit, 0, 0, true);
    if (noRefresh) return;
    // After a layout that may refresh, a list without a current item gets item 0 as current.
    if (m_current == -1 && !m_lines.empty()) ChangeCurrent(0);
    Refresh();
}

bool wxListMainWindow::GetItemRect(long index, wxRect& rect, int code) {
    if (!IsValid(index)) return false;
    // Pending layout is done without the refresh side effects, and then the window is repainted.
    if (m_dirty) {
        RecalculatePositions(true);
        Refresh();
    }
    const GeometryInfo& gi = m_lines[index].m_gi;
    // Codes other than icon and label give the whole item.
    rect = code == wxLIST_RECT_ICON ? gi.icon : code == wxLIST_RECT_LABEL ? gi.label : gi.all;
    rect.SetPosition(CalcScrolledPosition(rect.GetPosition()));
    return true;
}

void wxListMainWindow::EnsureVisible(long index) {
    // Rows are never scrolled into view here: the view only ever scrolls sideways to an
    // item, and it is never wider than the window.
    if (!IsValid(index)) return;
    if (m_dirty) {
        RecalculatePositions(true);
        Refresh();
    }
}

long wxListMainWindow::HitTest(const wxPoint& windowPoint, int& flags) {
    flags = wxLIST_HITTEST_NOWHERE;
    if (m_dirty) {
        RecalculatePositions(true);
        Refresh();
    }
    // Item geometry is stored in virtual coordinates, so the window point is first unscrolled.
    const wxPoint point = CalcUnscrolledPosition(windowPoint);
    for (long i = 0; i < static_cast<long>(m_lines.size()); ++i) {
        const GeometryInfo& gi = m_lines[i].m_gi;
        // The icon is tested before the label, and the lowest index wins. An item without an image
        // or text cannot be hit on that part, and a gap between an item's icon and label is a
        // miss.
        if (m_lines[i].HasImage() && gi.icon.Contains(point)) {
            flags = wxLIST_HITTEST_ONITEMICON;
            return i;
        }
        if (!m_lines[i].m_text.empty() && gi.label.Contains(point)) {
            flags = wxLIST_HITTEST_ONITEMLABEL;
            return i;
        }
    }
    return -1;
}

void wxListMainWindow::DecFreeze() {
    // Extra DecFreeze calls are ignored. The list repaints once the last freeze ends.
    if (m_freezeCount == 0) return;
    if (--m_freezeCount == 0) Refresh();
}



void wxListMainWindow::PaintContents(wxDC& dc) {
    const int height = GetSize().y;
    const wxSize virtualSize = GetVirtualSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    if (m_lines.empty() || m_freezeCount > 0) {
        // Alternate bands in window coordinates, whatever the scroll position.
        dc.SetBrush(*wxWHITE_BRUSH);
        for (int k = 0; kStripeHeight * k < height + virtualSize.y; ++k)
            if (k % 2 == 0) dc.DrawRectangle(0, kStripeHeight * k, 2 * virtualSize.x, kStripeHeight);
        return;
    }
    // A list awaiting layout paints nothing. The layout paths call Refresh once positions exist.
    if (m_dirty) return;
    // Shifting the origin by the scroll position lets item rectangles in virtual coordinates land
    // in the right place.
    DoPrepareDC(dc);
    dc.SetFont(m_owner->GetFont());
    // The focused and unfocused highlight brushes differ, which is why OnFocus repaints the
    // selected items.
    LineDrawStyle style{ViewImages(), FindFocus() == this ? m_highlightBrush : m_highlightUnfocusedBrush,
                        wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT), GetForegroundColour()};
    for (const wxListLineData& line : m_lines) line.Draw(dc, style);
}

void wxListMainWindow::OnPaint(wxPaintEvent&) {
    // Paint handlers must create a wxPaintDC even when nothing is drawn.
    wxPaintDC dc(this);
    PaintContents(dc);
}

}  // namespace VARNHOLT
