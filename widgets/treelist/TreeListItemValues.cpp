// Per-item values of the rows window: cell texts and images, data, bold, colours, fonts.
#include <wx/dcclient.h>

#include "TreeListCtrl.h"

namespace VARNTREE {

// ---- item attributes

wxString wxTreeListMainWindow::GetItemText(const wxTreeItemId& item, int column) const {
    wxTreeListItem* i = ItemOf(item);
    if (!i || column < 0) return wxString();
    // In virtual mode the stored texts are not read, and the owner supplies the text from the
    // item's data.
    if (HasTreeFlag(kTreeListVirtual)) return m_owner->OnGetItemText(i->GetData(), column);
    return i->GetText(column);
}

void wxTreeListMainWindow::SetItemText(const wxTreeItemId& item, int column, const wxString& text) {
    wxTreeListItem* i = ItemOf(item);
    if (!i || column < 0 || column >= ColumnCount()) return;
    // The texts are padded to the full column count by rewriting the last column with its own
    // value.
    if (i->GetTextCount() < static_cast<size_t>(ColumnCount())) i->SetText(ColumnCount() - 1, i->GetText(ColumnCount() - 1));
    i->SetText(column, text);
    wxClientDC dc(this);
    // The item is remeasured because its new text can change its width and layout.
    MeasureItem(i, dc);
    RefreshLine(i);
}

int wxTreeListMainWindow::GetItemImage(const wxTreeItemId& item, int column, wxTreeItemIcon which) const {
    wxTreeListItem* i = ItemOf(item);
    if (!i) return -1;
    // Only the main column has images per state; for other columns which is ignored and -1 is
    // returned for negative columns.
    if (column == m_mainColumn) return i->GetImage(which);
    return column < 0 ? -1 : i->GetColumnImage(column);
}

void wxTreeListMainWindow::SetItemImage(const wxTreeItemId& item, int column, int image, wxTreeItemIcon which) {
    wxTreeListItem* i = ItemOf(item);
    if (!i) return;
    if (column == m_mainColumn) {
        i->SetImage(image, which);
    } else {
        if (column < 0 || column >= ColumnCount()) return;
        // The column images are padded to the column count by rewriting the last slot with its own
        // value; new slots get -1.
        i->SetColumnImage(ColumnCount() - 1, i->GetColumnImage(ColumnCount() - 1));
        i->SetColumnImage(column, image);
    }
    wxClientDC dc(this);
    MeasureItem(i, dc);
    RefreshLine(i);
}

wxTreeItemData* wxTreeListMainWindow::GetItemData(const wxTreeItemId& item) const {
    wxTreeListItem* i = ItemOf(item);
    return i ? i->GetData() : nullptr;
}

void wxTreeListMainWindow::SetItemData(const wxTreeItemId& item, wxTreeItemData* data) {
    wxTreeListItem* i = ItemOf(item);
    if (i) i->SetData(data);
}

bool wxTreeListMainWindow::GetItemBold(const wxTreeItemId& item) const {
    wxTreeListItem* i = ItemOf(item);
    return i && i->IsBold();
}

void wxTreeListMainWindow::SetItemBold(const wxTreeItemId& item, bool bold) {
    wxTreeListItem* i = ItemOf(item);
    if (!i || i->IsBold() == bold) return;
    i->SetBold(bold);
    RefreshLine(i);
}

wxColour wxTreeListMainWindow::GetItemTextColour(const wxTreeItemId& item) const {
    wxTreeListItem* i = ItemOf(item);
    // Reading a colour creates the item's attribute object if it has none.
    return i ? i->Attributes().GetTextColour() : wxNullColour;
}

void wxTreeListMainWindow::SetItemTextColour(const wxTreeItemId& item, const wxColour& colour) {
    wxTreeListItem* i = ItemOf(item);
    if (!i) return;
    i->Attributes().SetTextColour(colour);
    RefreshLine(i);
}

wxColour wxTreeListMainWindow::GetItemBackgroundColour(const wxTreeItemId& item) const {
    wxTreeListItem* i = ItemOf(item);
    return i ? i->Attributes().GetBackgroundColour() : wxNullColour;
}

void wxTreeListMainWindow::SetItemBackgroundColour(const wxTreeItemId& item, const wxColour& colour) {
    wxTreeListItem* i = ItemOf(item);
    if (!i) return;
    i->Attributes().SetBackgroundColour(colour);
    RefreshLine(i);
}

wxFont wxTreeListMainWindow::GetItemFont(const wxTreeItemId& item) const {
    wxTreeListItem* i = ItemOf(item);
    return i ? i->Attributes().GetFont() : wxNullFont;
}

void wxTreeListMainWindow::SetItemFont(const wxTreeItemId& item, const wxFont& font) {
    wxTreeListItem* i = ItemOf(item);
    if (!i) return;
    i->Attributes().SetFont(font);
    RefreshLine(i);
}

int wxTreeListMainWindow::GetItemHeight(const wxTreeItemId& item) const {
    wxTreeListItem* i = ItemOf(item);
    // -1 is returned for an empty id.
    return i ? i->GetHeight() : -1;
}

void wxTreeListMainWindow::SetItemHeight(const wxTreeItemId& item, const int& height) {
    wxTreeListItem* i = ItemOf(item);
    // Only the stored height changes here; no remeasure or repaint follows.
    if (i) i->SetHeight(height);
}

bool wxTreeListMainWindow::IsExpanded(const wxTreeItemId& item) const {
    wxTreeListItem* i = ItemOf(item);
    return i && i->IsExpanded();
}

bool wxTreeListMainWindow::IsSelected(const wxTreeItemId& item) const {
    wxTreeListItem* i = ItemOf(item);
    return i && i->IsSelected();
}

void wxTreeListMainWindow::SetDragItem(const wxTreeItemId& item) {
    // Both the previous and the new drag rows are repainted, so the old one drops its drag look
    // and the new one shows it.
    wxTreeListItem* old = m_dragItem;
    m_dragItem = ItemOf(item);
    if (old) RefreshLine(old);
    if (m_dragItem) RefreshLine(m_dragItem);
}

}  // namespace VARNTREE
