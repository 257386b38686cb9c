// Where items lie on the rows window: bounding and cell rectangles, visibility and hit tests.
#include "TreeListCtrl.h"

namespace VARNTREE {

// ---- geometry queries

bool wxTreeListMainWindow::GetBoundingRect(const wxTreeItemId& itemId, wxRect& rect, bool) const {
    // Returns false only for an empty id. The rectangle converts the item's logical position to
    // window coordinates by subtracting the view start times the pixels per scroll unit; for
    // example, a view start of 3 units at 10 pixels per unit moves an item at y=100 to y=70. The
    // height comes from GetRowHeight, not the item's stored height.
    wxTreeListItem* item = ItemOf(itemId);
    if (!item) return false;
    int xu, yu, xs, ys;
    GetScrollPixelsPerUnit(&xu, &yu);
    GetViewStart(&xs, &ys);
    rect = wxRect(item->GetX() - xs * xu, item->GetY() - ys * yu, item->GetWidth(), GetRowHeight(item));
    return true;
}

bool wxTreeListMainWindow::IsVisible(const wxTreeItemId& itemId, bool fullRow) const {
    wxTreeListItem* item = ItemOf(itemId);
    if (!item) return false;
    // An item is hidden when any ancestor is collapsed. The walk stops at a hidden root, because
    // that root is never drawn and its expanded state does not matter.
    for (wxTreeListItem* parent = item->GetItemParent(); parent; parent = parent->GetItemParent()) {
        if (parent == m_rootItem && HasTreeFlag(wxTR_HIDE_ROOT)) break;
        if (!parent->IsExpanded()) return false;
    }
    wxRect rect;
    GetBoundingRect(itemId, rect);
    int cw, ch;
    GetClientSize(&cw, &ch);
    // A zero height always means the item is not visible. A zero width counts only when fullRow is
    // false, because a full-row test ignores horizontal extent.
    if (rect.height == 0 || (!fullRow && rect.width == 0)) return false;
    // The rectangle is visible when any of its rows lies in 0..ch; for example, rect.y=-19 with
    // height 20 still shows its last row at y=0.
    if (rect.y + rect.height - 1 < 0 || rect.y > ch) return false;
    if (!fullRow && (rect.x + rect.width - 1 < 0 || rect.x > cw)) return false;
    return true;
}

wxRect wxTreeListMainWindow::GetItemRect(const wxTreeItemId& itemId, int column) {
    wxTreeListItem* item = ItemOf(itemId);
    // An empty rectangle is returned for a bad item or a column outside 0..ColumnCount()-1.
    if (!item || column < 0 || column >= ColumnCount()) return wxRect();
    // Positions are recomputed first so that GetTextX and GetY are current.
    CalculatePositionsIfDirty();
    int x, width;
    if (column == m_mainColumn) {
        x = item->GetTextX() - 2;
        // The main-column cell starts just left of the text and is clipped so it does not reach
        // past the header's total width.
        width = std::min(item->GetWidth(), Header()->GetWidth() - x);
    } else {
        x = GetColumnStart(column);
        width = Header()->GetColumnWidth(column);
    }
    // The logical position is converted to window coordinates; the +1 moves the cell one pixel
    // below the row's top.
    const wxPoint device = CalcScrolledPosition(wxPoint(x, item->GetY() + 1));
    return wxRect(device.x, device.y, width, item->GetHeight());
}

wxTreeItemId wxTreeListMainWindow::HitTest(const wxPoint& point, int& flags, int& column) {
    flags = 0;
    column = -1;
    int w, h;
    GetSize(&w, &h);
    // A point outside the window's size gets only the outside flags and returns an empty id
    // without searching the tree.
    if (point.x < 0) flags |= wxTREE_HITTEST_TOLEFT;
    if (point.x > w) flags |= wxTREE_HITTEST_TORIGHT;
    if (point.y < 0) flags |= wxTREE_HITTEST_ABOVE;
    if (point.y > h) flags |= wxTREE_HITTEST_BELOW;
    if (flags) return wxTreeItemId();
    wxTreeListItem* hit = nullptr;
    if (m_rootItem && Header()) {
        CalculatePositionsIfDirty();
        // The tree walk works in logical coordinates, so the point is unscrolled first.
        hit = HitTestItem(m_rootItem, CalcUnscrolledPosition(point), flags, column, 0);
    }
    if (!hit) {
        // When no row is hit, any flags left by the walk are replaced by NOWHERE.
        flags = wxTREE_HITTEST_NOWHERE;
        column = -1;
    }
    return wxTreeItemId(hit);
}

wxTreeListItem* wxTreeListMainWindow::HitTestItem(wxTreeListItem* item, const wxPoint& p, int& flags,
                                                  int& column, int level) {
    // A hidden root is not tested itself, and its children are searched whether or not it is
    // expanded.
    if (!(HasTreeFlag(wxTR_HIDE_ROOT) && level == 0)) {
        flags = 0;
        column = -1;
        // A point right of the header's total width matches no row. The walk then ends with null,
        // because this return comes before the children are searched.
        if (p.x > Header()->GetWidth()) return nullptr;
        const int h = GetRowHeight(item);
        const int top = item->GetY();
        // Both edges are inclusive, so a point on the boundary between two rows matches the upper
        // row, which is visited first. With top=40 and h=20, middle is 50: y=45 is the upper part
        // and y=50 is the lower part.
        if (p.y >= top && p.y <= top + h) {
            const int middle = top + h / 2;
            flags |= p.y < middle ? wxTREE_HITTEST_ONITEMUPPERPART : wxTREE_HITTEST_ONITEMLOWERPART;
            const bool buttons = m_imageListButtons || HasTreeFlag(wxTR_HAS_BUTTONS | wxTR_TWIST_BUTTONS);
            const int buttonLeft = item->GetX() - m_btnWidth2;
            const int buttonTop = middle - m_btnHeight2;
            const int imageLeft = item->GetTextX() - m_imgWidth - 2;
            const int imageTop = middle - m_imgHeight2;
            const int mainRight = GetColumnStart(m_mainColumn) + Header()->GetColumnWidth(m_mainColumn);
            // The button box is tested first, so a button overlapping the image takes the click.
            // It counts only when the item can expand and buttons are drawn.
            if (item->HasPlus() && buttons && p.x >= buttonLeft && p.x <= buttonLeft + m_btnWidth &&
                p.y >= buttonTop && p.y <= buttonTop + m_btnHeight) {
                flags |= wxTREE_HITTEST_ONITEMBUTTON;
                column = m_mainColumn;
            } else if (m_imgWidth > 0 && p.x >= imageLeft && p.x <= imageLeft + m_imgWidth &&
                       p.y >= imageTop && p.y <= imageTop + m_imgHeight) {
                flags |= wxTREE_HITTEST_ONITEMICON;
                column = m_mainColumn;
            } else if (p.x >= 0 && p.x <= item->GetWidth()) {
                flags |= wxTREE_HITTEST_ONITEMLABEL;
                column = m_mainColumn;
            } else if (p.x < item->GetX()) {
                flags |= wxTREE_HITTEST_ONITEMINDENT;
            } else if (p.x > item->GetTextX() + item->GetWidth() && p.x <= mainRight) {
                flags |= wxTREE_HITTEST_ONITEMRIGHT;
            } else {
                // Shown columns are laid side by side from x=0, and hidden ones add no width. The
                // main column's width is still added, but a point inside it does not match here.
                // For example, widths 100, 80 and 60 with main column 0: x=150 gives column 1.
                for (int i = 0, x = 0; i < ColumnCount(); ++i) {
                    if (!Header()->IsColumnShown(i)) continue;
                    const int width = Header()->GetColumnWidth(i);
                    if (i != m_mainColumn && p.x >= x && p.x < x + width) {
                        flags |= kTreeListHitOnColumn;
                        column = i;
                        break;
                    }
                    x += width;
                }
            }
            return item;
        }
        // The descendants of a collapsed row are not drawn, so they are not searched.
        if (!item->IsExpanded()) return nullptr;
    }
    for (wxTreeListItem* child : item->GetChildren()) {
        // Children are searched in display order and the first hit wins.
        if (wxTreeListItem* hit = HitTestItem(child, p, flags, column, level + 1)) return hit;
    }
    return nullptr;
}

}  // namespace VARNTREE
