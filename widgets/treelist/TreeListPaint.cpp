// Painting of the rows window. Works in logical coordinates (the DC is prepared for the
// scroll position); the painter also keeps the items' x, y and text x current.
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include "TreeListCtrl.h"

namespace VARNTREE {

namespace {
// Fill colour of the alternating row bands drawn by PaintStripes, which OnPaint calls only in mac
// style.
const wxColour kStripeColour(237, 243, 254);
// Stripe height of an empty list.
constexpr int kEmptyStripeHeight = 21;
// Width of a row band, enough for any practical set of columns.
constexpr int kRowBandWidth = 10000;
}  // namespace

// Fills every other band of rowHeight, starting at y 0, so a height of 20 paints 0–20, 40–60 and
// so on. The loop runs to the virtual height plus the client height so the bands go on below the
// last row. Each band is twice the larger of the virtual and client widths wide.
void wxTreeListMainWindow::PaintStripes(wxDC& dc, int rowHeight) {
    // A zero or negative height would keep the loop from advancing, so nothing is drawn.
    if (rowHeight <= 0) return;
    int virtualWidth, virtualHeight;
    GetVirtualSize(&virtualWidth, &virtualHeight);
    const int windowHeight = GetClientSize().y;
    dc.SetBrush(wxBrush(kStripeColour));
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (int y = 0; y < virtualHeight + windowHeight; y += 2 * rowHeight) {
        dc.DrawRectangle(0, y, 2 * std::max(virtualWidth, GetClientSize().x), rowHeight);
    }
}

void wxTreeListMainWindow::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    // Shifts the DC by the scroll position, so everything below draws in the same logical
    // coordinates the items' X and Y are stored in.
    DoPrepareDC(dc);
    wxTreeListHeaderWindow* header = Header();

    if (m_rootItem && m_rootItem->GetChildrenCount(true) > 0 && ColumnCount() > 0) {
        // Button sizes must be known before m_indent is derived from them. With an image list, a
        // button width of 9 gives max(16, 11) = 16, and a width of 20 gives 22.
        CalculateButtonAndImageSizes();
        if (m_imageListButtons) {
            m_indent = std::max(16, m_btnWidth + 2);
        } else if (HasTreeFlag(wxTR_HAS_BUTTONS | wxTR_TWIST_BUTTONS)) {
            m_indent = std::max(16, m_btnWidth + 5);
        }
        dc.SetFont(m_normalFont);
        dc.SetPen(m_dottedPen);
        const int x0 = GetColumnStart(m_mainColumn);
        // The stripe height comes from the root's first child, so the bands match rows of that
        // height.
        if (m_macStyle && !m_rootItem->GetChildren().empty()) {
            PaintStripes(dc, GetRowHeight(m_rootItem->GetChildren()[0]));
        }
        // y is passed by reference, and each laid-out row adds its height to it. PaintLevel
        // therefore assigns positions top to bottom while it paints.
        int y = 0;
        PaintLevel(m_rootItem, dc, 0, y, x0);
        if (m_macStyle) {
            int virtualWidth, virtualHeight;
            GetVirtualSize(&virtualWidth, &virtualHeight);
            const int bottom = GetClientSize().y + virtualHeight;
            // Finds the last shown column, so separator lines fall only between shown columns.
            // With columns 0, 1 and 2 all shown, lines are drawn at w0 and at w0+w1, but not after
            // column 2.
            int lastShown = -1;
            for (int i = 0; i < ColumnCount(); ++i) {
                if (header->IsColumnShown(i)) lastShown = i;
            }
            dc.SetPen(*wxLIGHT_GREY_PEN);
            for (int i = 0, x = 0; i < lastShown; ++i) {
                if (!header->IsColumnShown(i)) continue;
                x += header->GetColumnWidth(i);
                dc.DrawLine(x, 0, x, bottom);
            }
        }
    } else if (m_macStyle) {
        PaintStripes(dc, kEmptyStripeHeight);
    }

    // A negative m_columnDragLineX draws no line. Otherwise a line one pixel left of that logical
    // x spans exactly the visible height.
    if (m_columnDragLineX >= 0) {
        // Converts the client top into a logical y, because the DC was prepared for scrolling.
        const int top = CalcUnscrolledPosition(wxPoint(0, 0)).y;
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW)));
        dc.DrawLine(m_columnDragLineX - 1, top, m_columnDragLineX - 1, top + GetClientSize().y);
    }
}

// Gives each item its X from level and indent and its Y from the running y, and paints it only if
// its band is in the update region. It descends only into expanded items, so a collapsed subtree
// takes no height and its items keep their previous X and Y.
void wxTreeListMainWindow::PaintLevel(wxTreeListItem* item, wxDC& dc, int level, int& y, int x0) {
    const bool hiddenRoot = HasTreeFlag(wxTR_HIDE_ROOT);
    // A hidden root gets no row. Its children are painted at level 1, which the X formula below
    // treats as indent level 0.
    if (hiddenRoot && level == 0) {
        for (wxTreeListItem* child : item->GetChildren()) PaintLevel(child, dc, 1, y, x0);
        return;
    }
    // For example, an indent of 16 at level 3 under a hidden root gives ItemBaseX(x0) + 32.
    item->SetX(ItemBaseX(x0) + int(m_indent) * (hiddenRoot ? level - 1 : level));
    item->SetY(y);
    const int h = GetRowHeight(item);
    y += h;

    // IsExposed works in client coordinates, so the row's logical top is converted back. The band
    // is made wide enough to cover any column position.
    const wxPoint bandTop = CalcScrolledPosition(wxPoint(0, item->GetY()));
    if (IsExposed(bandTop.x, bandTop.y, kRowBandWidth, h)) {
        PaintItem(item, dc);
        PaintButton(item, dc, x0);
    }
    // Resets the text colour, because PaintItem may leave the highlight text colour set.
    dc.SetTextForeground(*wxBLACK);

    if (!item->IsExpanded()) return;
    const int mainWidth = Header()->GetColumnWidth(m_mainColumn);
    for (wxTreeListItem* child : item->GetChildren()) {
        PaintLevel(child, dc, level + 1, y, x0);
        // Each connector is drawn after its child is painted, so the child's Y and X are already
        // current. The vertical line runs from below the parent's row to the child's middle, and
        // the horizontal line runs from there to the child's X minus m_imgWidth2.
        if (!HasTreeFlag(wxTR_NO_LINES)) {
            const int childMiddle = child->GetY() + GetRowHeight(child) / 2;
            // Clips to the main column plus 20 px, from the parent's top down to one pixel past
            // the child's middle, so the horizontal line is kept.
            dc.SetClippingRegion(x0, item->GetY(), mainWidth + 20, childMiddle - item->GetY() + 1);
            dc.SetPen(m_dottedPen);
            dc.DrawLine(item->GetX(), item->GetY() + h, item->GetX(), childMiddle);
            dc.DrawLine(item->GetX(), childMiddle, child->GetX() - m_imgWidth2, childMiddle);
            dc.DestroyClippingRegion();
        }
    }
}

// Draws only for items with HasPlus when buttons of some kind are enabled. The button sits left of
// the item's X and is centred vertically in the row.
void wxTreeListMainWindow::PaintButton(wxTreeListItem* item, wxDC& dc, int x0) {
    const bool buttons = m_imageListButtons || HasTreeFlag(wxTR_HAS_BUTTONS | wxTR_TWIST_BUTTONS);
    if (!item->HasPlus() || !buttons) return;
    const int h = GetRowHeight(item);
    const int middle = item->GetY() + h / 2;
    const int left = item->GetX() - m_btnWidth2;
    const int top = middle - m_btnHeight2;
    dc.SetClippingRegion(x0, item->GetY(), Header()->GetColumnWidth(m_mainColumn) + 20, h);
    if (m_imageListButtons) {
        // Index 0 is collapsed, 1 is collapsed and selected, 2 is expanded, and 3 is expanded and
        // selected.
        const int index = (item->IsExpanded() ? 2 : 0) + (item->IsSelected() ? 1 : 0);
        m_imageListButtons->Draw(index, dc, left + 2, top, wxIMAGELIST_DRAW_TRANSPARENT);
    } else if (HasTreeFlag(wxTR_TWIST_BUTTONS)) {
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(m_hilightBrush);
        wxPoint triangle[3];
        // When expanded, the triangle has a flat top edge the full button width and its apex at
        // the bottom middle. When collapsed, its apex points right.
        if (item->IsExpanded()) {
            triangle[0] = wxPoint(left, top);
            triangle[1] = wxPoint(left + m_btnWidth, top);
            triangle[2] = wxPoint(left + m_btnWidth2, top + m_btnHeight);
        } else {
            triangle[0] = wxPoint(left, top);
            triangle[1] = wxPoint(left + m_btnWidth, top + m_btnHeight2);
            triangle[2] = wxPoint(left, top + m_btnHeight);
        }
        dc.DrawPolygon(3, triangle);
    } else {
        wxRendererNative::Get().DrawTreeItemButton(this, dc, wxRect(left, top, m_btnWidth, m_btnHeight),
                                                   item->IsExpanded() ? int(wxCONTROL_EXPANDED) : 0);
    }
    dc.DestroyClippingRegion();
}

// Returns where a cell's content starts and reports the image index (-1 for none) and its room
// (m_imgWidth + 2, or 0). Alignment uses the spare width: a 100 px column with room 18 and text 50
// leaves 30, so right alignment adds 30 and centring adds 15. A negative spare adds nothing.
int wxTreeListMainWindow::CellStartX(wxTreeListItem* item, int column, int columnX, wxDC& dc,
                                     int& image, int& imageRoom) {
    int x;
    if (column == m_mainColumn) {
        const int base = (HasTreeFlag(wxTR_NO_LINES) && !item->HasPlus()) ? columnX : item->GetX();
        const bool buttons = m_imageListButtons || HasTreeFlag(wxTR_HAS_BUTTONS | wxTR_TWIST_BUTTONS);
        // With buttons, the content starts past the button: m_btnWidth 9 and m_btnWidth2 4 give
        // base + 12. Without buttons it starts before base: an indent of 16 gives base - 6.
        x = buttons ? base + m_btnWidth - m_btnWidth2 + 7 : base + 2 - int(m_indent) / 2;
        image = m_imageListNormal ? item->GetCurrentImage() : -1;
    } else {
        x = columnX + 2;
        image = item->GetColumnImage(column);
    }
    imageRoom = image == -1 ? 0 : m_imgWidth + 2;

    // Measures in the item's own font. The caller sets its font again afterwards.
    dc.SetFont(ItemFont(item));
    wxCoord tw = 0, th = 0;
    dc.GetTextExtent(GetItemText(wxTreeItemId(item), column), &tw, &th);
    const int spare = Header()->GetColumnWidth(column) - (imageRoom + tw + 2);
    switch (Header()->GetColumnAlignment(column)) {
        case wxALIGN_RIGHT:
            x += std::max(0, spare);
            break;
        case wxALIGN_CENTRE:
            if (spare >= 0) x += spare / 2;
            break;
        default:
            break;
    }
    return x;
}

// Paints one row: first the row fill or highlight, then each shown column clipped to its cell with
// its image and text. The main column also records the item's text X. In the label column, when
// m_aspectChoice is set, the label is drawn at x - 30, or left out while the combo box covers a
// selected row.
void wxTreeListMainWindow::PaintItem(wxTreeListItem* item, wxDC& dc) {
    wxTreeListHeaderWindow* header = Header();
    const int y = item->GetY();
    const int h = GetRowHeight(item);
    const int totalWidth = header->GetWidth();
    const wxTreeItemAttr* attr = item->GetAttributes();
    const wxFont font = ItemFont(item);
    dc.SetFont(font);

    // The item's attributes override the window colours only where they are set.
    wxColour textColour = attr && attr->HasTextColour() ? attr->GetTextColour() : GetForegroundColour();
    const wxColour background =
        attr && attr->HasBackgroundColour() ? attr->GetBackgroundColour() : GetBackgroundColour();
    dc.SetBrush(wxBrush(background));
    dc.SetPen(*wxTRANSPARENT_PEN);

    bool highlighted = false;
    // Only full-row mode fills the row. The drag item or a selected item gets a highlight, using
    // the unfocused brush while dragging or without focus. The current unselected item keeps the
    // DC's text colour and, with focus outside mac style, gets a light outline pen.
    if (HasTreeFlag(wxTR_FULL_ROW_HIGHLIGHT)) {
        if (item == m_dragItem) {
            dc.SetBrush(m_hilightBrush);
            highlighted = true;
        } else if (item->IsSelected()) {
            dc.SetBrush((m_isDragging || !m_hasFocus) ? m_hilightUnfocusedBrush : m_hilightBrush);
            highlighted = true;
        }
        if (highlighted) {
            textColour = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
        } else if (item == m_curItem) {
            textColour = dc.GetTextForeground();
            if (m_hasFocus && !m_macStyle) dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT)));
        }
        // In mac style, unhighlighted rows are not filled, so the stripes stay visible. With
        // wxTR_ROW_LINES the top pixel of the row is left unpainted.
        if (highlighted || !m_macStyle) {
            const int rowLines = (GetWindowStyleFlag() & wxTR_ROW_LINES) ? 1 : 0;
            dc.DrawRectangle(0, y + rowLines, totalWidth + 20, h - rowLines);
        }
    }
    dc.SetTextForeground(textColour);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

    wxCoord mainTextWidth = 0, mainTextHeight = 0;
    dc.GetTextExtent(GetItemText(wxTreeItemId(item), m_mainColumn), &mainTextWidth, &mainTextHeight);
    // Centres vertically: a 24 px row with 16 px text gives an offset of 4. Text taller than the
    // row gives 0.
    const int textOffset = mainTextHeight < h ? (h - mainTextHeight) / 2 : 0;
    const int imageOffset = m_imgHeight < h ? (h - m_imgHeight) / 2 : 0;

    int columnX = 0;
    for (int i = 0; i < header->GetColumnCount(); ++i) {
        if (!header->IsColumnShown(i)) continue;
        const int columnWidth = header->GetColumnWidth(i);
        // Clips to the cell, so text or images that are too wide stop at the column edge.
        dc.SetClippingRegion(columnX, y, columnWidth, h);
        int image, imageRoom;
        const int x = CellStartX(item, i, columnX, dc, image, imageRoom);
        // CellStartX changed the font for measuring, so the row font is set again before drawing.
        dc.SetFont(font);
        if (i == m_mainColumn) {
            // Top-tagged items draw no image (see below), so their text starts at x with no image
            // room.
            item->SetTextX(item->IsTopTagged() ? x : x + imageRoom);
            // Outside full-row mode, only the main column's text area is highlighted for a
            // selected item.
            if (!HasTreeFlag(wxTR_FULL_ROW_HIGHLIGHT) && item->IsSelected()) {
                dc.SetBrush(m_hasFocus ? m_hilightBrush : m_hilightUnfocusedBrush);
                dc.SetPen(*wxTRANSPARENT_PEN);
                dc.DrawRectangle(item->GetTextX(), y, mainTextWidth, h);
                dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
            }
        }
        if (image != -1 && !item->IsTopTagged() && m_imageListNormal) {
            // The image is drawn 10 px left of the content start.
            m_imageListNormal->Draw(image, dc, x - 10, y + imageOffset, wxIMAGELIST_DRAW_TRANSPARENT);
        }
        if (i == m_labelColumn && m_aspectChoice) {
            const bool boxOnRow = item->IsSelected() && IsAspectChoiceShown();
            if (!boxOnRow) dc.DrawText(item->GetLabelText(), x - 30, y + textOffset);
            if (item->IsSelected() && m_aspectCombo) {
                const wxPoint cell = CalcScrolledPosition(wxPoint(columnX, y + 1));
                const wxPoint boxAt = AspectBoxPosition(wxRect(cell.x, cell.y, columnWidth, item->GetHeight()));
                // The combo box is placed in client coordinates from the cell's scrolled position.
                // It is moved only when its position differs.
                if (m_aspectCombo->GetPosition() != boxAt) m_aspectCombo->Move(boxAt);
            }
        } else {
            dc.DrawText(GetItemText(wxTreeItemId(item), i), x, y + textOffset);
        }
        dc.DestroyClippingRegion();
        columnX += columnWidth;
    }
    // Restores the normal font for the connector lines and later rows.
    dc.SetFont(m_normalFont);
}

}  // namespace VARNTREE
