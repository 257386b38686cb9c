// Measuring, positions, scroll bars and hit tests of the rows window. Item positions are
// logical (unscrolled): row tops start at 0, x = 0 is the left edge of column 0.
#include <algorithm>

#include <wx/dcclient.h>

#include "TreeListCtrl.h"

namespace VARNTREE {

namespace {
// Row heights from 30 pixels up get a tenth more room, smaller ones two pixels.
int WithBreathingRoom(int height) { return height >= 30 ? height + height / 10 : height + 2; }
}  // namespace

void wxTreeListMainWindow::CalculateLineHeight() {
    wxClientDC dc(this);
    dc.SetFont(m_normalFont);
    m_lineHeight = dc.GetCharHeight() + m_lineSpacing;
    for (wxImageList* list : {m_imageListNormal, m_imageListButtons}) {
        if (!list) continue;
        for (int i = 0; i < list->GetImageCount(); ++i) {
            int w, h;
            list->GetSize(i, w, h);
            // An image taller than the current height replaces it, plus the spacing; with text 13
            // and spacing 4 the height is 17, and a 20-pixel image makes it 24.
            if (m_lineHeight < h) m_lineHeight = h + m_lineSpacing;
        }
    }
    // The padding is added once after the maximum is found: 24 becomes 26, and 40 would become 44.
    m_lineHeight = WithBreathingRoom(m_lineHeight);
}

void wxTreeListMainWindow::CalculateButtonAndImageSizes() {
    m_btnWidth = m_btnHeight = 0;
    if (m_imageListButtons && m_imageListButtons->GetImageCount() > 0) {
        // Only the first image sets the size, so every image in a list is treated as that size.
        m_imageListButtons->GetSize(0, m_btnWidth, m_btnHeight);
    } else if (HasTreeFlag(wxTR_HAS_BUTTONS | wxTR_TWIST_BUTTONS)) {
        // Without a buttons list, the button styles fall back to a 9-by-9 button.
        m_btnWidth = m_btnHeight = 9;
    }
    // The halves are rounded down: a 9-pixel button gives 4.
    m_btnWidth2 = m_btnWidth / 2;
    m_btnHeight2 = m_btnHeight / 2;
    m_imgWidth = m_imgHeight = 0;
    if (m_imageListNormal && m_imageListNormal->GetImageCount() > 0) {
        m_imageListNormal->GetSize(0, m_imgWidth, m_imgHeight);
    }
    m_imgWidth2 = m_imgWidth / 2;
    m_imgHeight2 = m_imgHeight / 2;
}

wxFont wxTreeListMainWindow::ItemFont(const wxTreeListItem* item) const {
    const wxTreeItemAttr* attr = item->GetAttributes();
    // A font set through the item's attributes wins over its bold flag.
    if (attr && attr->HasFont()) return attr->GetFont();
    return item->IsBold() ? m_boldFont : m_normalFont;
}

void wxTreeListMainWindow::MeasureItem(wxTreeListItem* item, wxDC& dc) {
    CalculateButtonAndImageSizes();
    dc.SetFont(ItemFont(item));
    wxCoord tw = 0, th = 0;
    dc.GetTextExtent(GetItemText(wxTreeItemId(item), m_mainColumn), &tw, &th);
    // The row takes the taller of the text and the image plus padding; text 15 with a 16-pixel
    // image gives 18.
    const int h = WithBreathingRoom(std::max<int>(th, m_imgHeight));
    item->SetHeight(h);
    // The shared line height only grows here, up to the tallest item measured.
    if (m_lineHeight < h) m_lineHeight = h;
    item->SetWidth(m_imgWidth + tw + 2);
}

int wxTreeListMainWindow::GetRowHeight(const wxTreeListItem* item) const {
    return (GetWindowStyleFlag() & wxTR_HAS_VARIABLE_ROW_HEIGHT) ? item->GetHeight() : m_lineHeight;
}

int wxTreeListMainWindow::GetColumnStart(int column) const {
    wxTreeListHeaderWindow* header = Header();
    int x = 0;
    // Hidden columns add no width; with widths 100, hidden and 50, column 3 starts at 150.
    for (int i = 0; header && i < column && i < header->GetColumnCount(); ++i) {
        if (header->IsColumnShown(i)) x += header->GetColumnWidth(i);
    }
    return x;
}

int wxTreeListMainWindow::ItemBaseX(int x0) const {
    // The first level's offset is 7 pixels with root lines and 2 without, then half a button
    // (rounded up) or half the indent is added; a 9-pixel button adds 5.
    int base = x0 + (HasTreeFlag(wxTR_LINES_AT_ROOT) ? 7 : 2);
    const bool buttons = m_imageListButtons || HasTreeFlag(wxTR_HAS_BUTTONS | wxTR_TWIST_BUTTONS);
    return base + (buttons ? m_btnWidth - m_btnWidth / 2 : int(m_indent) - int(m_indent) / 2);
}

void wxTreeListMainWindow::CalculateLevel(wxTreeListItem* item, wxDC& dc, int level, int& y, int x0) {
    const bool hiddenRoot = HasTreeFlag(wxTR_HIDE_ROOT);
    // A hidden root is neither measured nor placed, and its children are always walked, whether or
    // not it is expanded.
    if (!(hiddenRoot && level == 0)) {
        MeasureItem(item, dc);
        // Indentation counts from the first shown level, so the children of a hidden root sit at
        // the base x.
        item->SetX(ItemBaseX(x0) + int(m_indent) * (hiddenRoot ? level - 1 : level));
        item->SetY(y);
        int image, imageRoom;
        const int x = CellStartX(item, m_mainColumn, GetColumnStart(m_mainColumn), dc, image, imageRoom);
        // Text starts after the image room unless the item is top-tagged.
        item->SetTextX(item->IsTopTagged() ? x : x + imageRoom);
        // y is running in depth-first order, so each laid-out row starts where the previous one
        // ended.
        y += GetRowHeight(item);
        // Children of a collapsed item get no position and keep their old values.
        if (!item->IsExpanded()) return;
    }
    for (wxTreeListItem* child : item->GetChildren()) CalculateLevel(child, dc, level + 1, y, x0);
}

void wxTreeListMainWindow::CalculatePositions() {
    if (!m_rootItem) return;
    wxClientDC dc(this);
    CalculateButtonAndImageSizes();
    int y = 0;
    CalculateLevel(m_rootItem, dc, 0, y, GetColumnStart(m_mainColumn));
}

void wxTreeListMainWindow::CalculatePositionsIfDirty() {
    // The dirty flag stays for the idle handler, which also repaints and sets the scroll bars.
    if (m_dirty) CalculatePositions();
}

static int ExtentBelow(const wxTreeListMainWindow* win, const wxTreeListItem* item, bool hiddenRoot) {
    // The extent is the bottom of the lowest laid-out row; a hidden root adds nothing itself and
    // is always descended into.
    int extent = hiddenRoot ? 0 : item->GetY() + win->GetRowHeight(item);
    if (!hiddenRoot && !item->IsExpanded()) return extent;
    for (const wxTreeListItem* child : item->GetChildren()) extent = std::max(extent, ExtentBelow(win, child, false));
    return extent;
}

int wxTreeListMainWindow::ContentHeight() const {
    return m_rootItem ? ExtentBelow(this, m_rootItem, HasTreeFlag(wxTR_HIDE_ROOT)) : 0;
}

void wxTreeListMainWindow::AdjustMyScrollbars() {
    if (!m_rootItem || !Header()) {
        SetScrollbars(0, 0, 0, 0);
        return;
    }
    int xu, yu;
    GetScrollPixelsPerUnit(&xu, &yu);
    // A tiny font can measure 0 pixels; the steps divide the sizes below.
    if (xu <= 0) xu = std::max(1, GetCharWidth());
    if (yu <= 0) yu = std::max(1, m_lineHeight);
    const int width = Header()->GetWidth() + 2;
    // One extra step and 2 pixels below the content: with a 20-pixel step and 400 pixels of rows,
    // 422 pixels give 21 units.
    const int height = ContentHeight() + yu + 2;
    int xPos, yPos;
    GetViewStart(&xPos, &yPos);
    // When the header fits in the client width, horizontal scrolling is reset to the left edge.
    if (width < GetClientSize().x) xPos = 0;
    SetScrollbars(xu, yu, width / xu, height / yu, xPos, yPos);
}

void wxTreeListMainWindow::OnIdle(wxIdleEvent& event) {
    // The event is skipped so other idle handlers still see it.
    event.Skip();
    if (!m_dirty) return;
    // The flag is cleared before the work, so any change made during it marks the window dirty for
    // the next idle pass.
    m_dirty = false;
    CalculatePositions();
    Refresh();
    AdjustMyScrollbars();
}

void wxTreeListMainWindow::OnScroll(wxScrollWinEvent& event) {
    HandleOnScroll(event);
    // The header is repainted at once on horizontal scrolls so its columns stay over the rows.
    if (event.GetOrientation() == wxHORIZONTAL && Header()) {
        Header()->Refresh();
        Header()->Update();
    }
}

// ---- scrolling to items

void wxTreeListMainWindow::ScrollTo(const wxTreeItemId& itemId) {
    wxTreeListItem* item = ItemOf(itemId);
    if (!item || !Header()) return;
    // Positions must be current before item y values are compared with the view.
    CalculatePositionsIfDirty();
    int xu, yu, xs, ys;
    GetScrollPixelsPerUnit(&xu, &yu);
    GetViewStart(&xs, &ys);
    const int viewTop = ys * yu;
    const int clientHeight = GetClientSize().y;
    const int width = Header()->GetWidth();
    const int height = ContentHeight() + yu + 2;
    int newTop;
    // An item above the view, or within 3 pixels of its top, is aligned to the top of the view.
    if (item->GetY() < viewTop + 3) {
        newTop = item->GetY();
    } else if (item->GetY() + GetRowHeight(item) > viewTop + clientHeight) {
        // An item below the view is scrolled up until its bottom is shown, plus one step and 2
        // pixels; with a client height of 200, y 300, row 20 and step 20, the new top is 142,
        // which is 7 units.
        newTop = item->GetY() + yu + GetRowHeight(item) - clientHeight + 2;
    } else {
        // An item already fully in view leaves the scroll position unchanged.
        return;
    }
    SetScrollbars(xu, yu, xu ? width / xu : 0, yu ? height / yu : 0, xs, yu ? newTop / yu : 0);
}

void wxTreeListMainWindow::EnsureVisible(const wxTreeItemId& itemId) {
    wxTreeListItem* item = ItemOf(itemId);
    if (!item) return;
    // Every ancestor up to the root is expanded so the item is laid out.
    for (wxTreeListItem* parent = item->GetItemParent(); parent; parent = parent->GetItemParent()) {
        Expand(wxTreeItemId(parent));
    }
    ScrollTo(itemId);
    RefreshLine(item);
}

void wxTreeListMainWindow::RefreshLine(wxTreeListItem* item) {
    // While dirty, the stored y is stale, and the idle pass repaints the whole window anyway.
    if (m_dirty || !item) return;
    int virtualWidth, virtualHeight;
    GetVirtualSize(&virtualWidth, &virtualHeight);
    const wxPoint top = CalcScrolledPosition(wxPoint(0, item->GetY()));
    // The strip spans the wider of the virtual and client widths, so the whole row is repainted
    // however far it scrolls.
    RefreshRect(wxRect(top.x, top.y, std::max(virtualWidth, GetClientSize().x), GetRowHeight(item)));
}

void wxTreeListMainWindow::SetColumnDragLine(int x) {
    const int height = GetClientSize().y;
    if (m_columnDragLineX >= 0) {
        // The old line's 3-pixel strip is repainted to erase it before the new position is stored.
        RefreshRect(wxRect(CalcScrolledPosition(wxPoint(m_columnDragLineX - 2, 0)).x, 0, 3, height));
    }
    m_columnDragLineX = x;
    if (x >= 0) RefreshRect(wxRect(CalcScrolledPosition(wxPoint(x - 2, 0)).x, 0, 3, height));
}

}  // namespace VARNTREE
