// The control's column operations: the header does the work, the control refreshes it.
#include "TreeListCtrl.h"

namespace VARNTREE {

void wxTreeListCtrl::AddColumn(const wxString& text, int width, int alignment, int image,
                               bool shown, bool editable) {
    // Both AddColumn overloads end in the info version, so only one path touches the header.
    AddColumn(wxTreeListColumnInfo(text, width, alignment, image, shown, editable));
}

void wxTreeListCtrl::AddColumn(const wxTreeListColumnInfo& info) {
    m_header_win->AddColumn(info);
    // After adding, the header layout is run again, instead of only refreshing the header as the
    // other column setters do.
    DoHeaderLayout();
}

void wxTreeListCtrl::InsertColumn(int before, const wxString& text, int width, int alignment,
                                  int image, bool shown, bool editable) {
    InsertColumn(before, wxTreeListColumnInfo(text, width, alignment, image, shown, editable));
}

void wxTreeListCtrl::InsertColumn(int before, const wxTreeListColumnInfo& info) {
    // The header ignores an out-of-range before, but the refresh happens either way.
    m_header_win->InsertColumn(before, info);
    m_header_win->Refresh();
}

void wxTreeListCtrl::RemoveColumn(int column) {
    m_header_win->RemoveColumn(column);
    m_header_win->Refresh();
}

void wxTreeListCtrl::SetColumnWidth(int column, int width) {
    // The header adjusts its total width and the rows window's scroll bars; the refresh then
    // redraws the titles.
    m_header_win->SetColumnWidth(column, width);
    m_header_win->Refresh();
}

void wxTreeListCtrl::SetMainColumn(int column) {
    // An index outside 0..GetColumnCount()-1 leaves the main column unchanged and raises no error.
    if (column >= 0 && column < GetColumnCount()) m_main_win->SetMainColumn(column);
}

void wxTreeListCtrl::SetColumnText(int column, const wxString& text) {
    m_header_win->SetColumnText(column, text);
    m_header_win->Refresh();
}

void wxTreeListCtrl::SetColumn(int column, const wxTreeListColumnInfo& info) {
    m_header_win->SetColumn(column, info);
    m_header_win->Refresh();
}

void wxTreeListCtrl::SetColumnAlignment(int column, int alignment) {
    if (column < 0 || column >= GetColumnCount()) return;
    // The range check above keeps GetColumn from returning the invalid column. SetColumn then
    // writes the copy back and refreshes the header.
    wxTreeListColumnInfo info = GetColumn(column);
    info.SetAlignment(alignment);
    SetColumn(column, info);
}

void wxTreeListCtrl::SetColumnImage(int column, int image) {
    if (column < 0 || column >= GetColumnCount()) return;
    wxTreeListColumnInfo info = GetColumn(column);
    info.SetImage(image);
    SetColumn(column, info);
}

void wxTreeListCtrl::SetColumnShown(int column, bool shown) {
    if (column < 0 || column >= GetColumnCount()) return;
    wxTreeListColumnInfo info = GetColumn(column);
    info.SetShown(shown);
    SetColumn(column, info);
}

void wxTreeListCtrl::SetColumnEditable(int column, bool editable) {
    if (column < 0 || column >= GetColumnCount()) return;
    wxTreeListColumnInfo info = GetColumn(column);
    info.SetEditable(editable);
    m_header_win->SetColumn(column, info);  // editing is absent: nothing to redraw
}

}  // namespace VARNTREE
