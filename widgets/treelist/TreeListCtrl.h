/*
 * Declares the outer control, which keeps no item or column data of its own. Most item, selection,
 * layout and appearance calls are one-line forwards to the rows window in m_main_win. Column calls
 * go to the header window in m_header_win, and most are followed by a header refresh or relayout
 * in TreeListCtrlColumns.cpp. The shorthand item overloads that take no column fill in
 * GetMainColumn(), so they act on the main column. Both window pointers start as nullptr and the
 * inline forwarders dereference them unchecked, so the windows must exist before any forwarder is
 * called.
 */
#pragma once
// The multi-column tree list: a column header (wxTreeListHeaderWindow) above a scrolled
// rows window (wxTreeListMainWindow). This outer control lays the two out and forwards
// nearly every operation to the rows window; see there for contracts. Include
// "TreeList.h" rather than this file: it brings the names into the global namespace.
// GUI thread only.
#include <wx/control.h>
#include <wx/validate.h>

#include "TreeListHeaderWindow.h"
#include "TreeListMainWindow.h"

namespace VARNTREE {

// Height of the header strip; the rows start one pixel below it.
constexpr int kTreeListHeaderHeight = 17;

class wxTreeListCtrl : public wxControl {
public:
    // Builds no windows, so it must be followed by Create. Until then m_main_win and m_header_win
    // stay nullptr, and the forwarders below would dereference null.
    wxTreeListCtrl();
    // aspectChoice: show the aspect choice box over the label column of the one selected
    // row. flag1 and flag2 are kept for the construction signature.
    wxTreeListCtrl(wxWindow* parent, wxWindowID id = -1, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = wxTR_DEFAULT_STYLE,
                   bool flag1 = false, bool flag2 = false, bool aspectChoice = false,
                   const wxValidator& validator = wxDefaultValidator,
                   const wxString& name = "treelistctrl");
    // Takes no flag1, flag2 or aspectChoice parameters. A control made in two steps therefore
    // keeps those members at their false defaults unless something else sets them.
    bool Create(wxWindow* parent, wxWindowID id = -1, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTR_DEFAULT_STYLE,
                const wxValidator& validator = wxDefaultValidator,
                const wxString& name = "treelistctrl");

    // ---- hooks for derived controls
    virtual void OnCheckStateChange(bool) {}
    // Cell text in virtual mode (style kTreeListVirtual).
    virtual wxString OnGetItemText(wxTreeItemData* data, long column) const;
    // Sort order of SortChildren: negative when a sorts first.
    virtual int OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b);

    // Gives direct access to the rows window for calls this class does not forward. The pointer is
    // nullptr before the windows exist.
    wxTreeListMainWindow* GetMainWindow() const { return m_main_win; }
    wxTreeListHeaderWindow* GetHeaderWindow() const { return m_header_win; }

    // ---- appearance
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;
    bool SetBackgroundColour(const wxColour& colour) override;
    bool SetForegroundColour(const wxColour& colour) override;
    bool SetFont(const wxFont& font) override;
    void SetFocus() override;
    void SetDropTarget(wxDropTarget* target) override;
    void SetWindowStyleFlag(long style) override;
    long GetWindowStyleFlag() const override;
    // Calls the overridden GetWindowStyleFlag, so both names always give the same answer.
    long GetWindowStyle() const { return GetWindowStyleFlag(); }
    void EnableMacStyle(bool enable) { m_main_win->EnableMacStyle(enable); }
    // Only records the request in m_headerHidden; this call neither moves, resizes nor refreshes
    // anything.
    void HideHeader() { m_headerHidden = true; }
    unsigned int GetIndent() const { return m_main_win->GetIndent(); }
    void SetIndent(unsigned int indent) { m_main_win->SetIndent(indent); }
    unsigned int GetLineSpacing() const { return m_main_win->GetLineSpacing(); }
    void SetLineSpacing(unsigned int spacing) { m_main_win->SetLineSpacing(spacing); }
    wxImageList* GetImageList() const { return m_main_win->GetImageList(); }
    wxImageList* GetStateImageList() const { return m_main_win->GetStateImageList(); }
    // The header draws column title images from this buttons list, not from the normal item list,
    // so a column's image index is an index into this list.
    wxImageList* GetButtonsImageList() const { return m_main_win->GetButtonsImageList(); }
    void SetImageList(wxImageList* list) { m_main_win->SetImageList(list); }
    void AssignImageList(wxImageList* list) { m_main_win->AssignImageList(list); }
    void SetStateImageList(wxImageList* list) { m_main_win->SetStateImageList(list); }
    void AssignStateImageList(wxImageList* list) { m_main_win->AssignStateImageList(list); }
    void SetButtonsImageList(wxImageList* list) { m_main_win->SetButtonsImageList(list); }
    void AssignButtonsImageList(wxImageList* list) { m_main_win->AssignButtonsImageList(list); }

    // ---- columns (TreeListCtrlColumns.cpp)
    void AddColumn(const wxString& text, int width = 100, int alignment = wxALIGN_LEFT,
                   int image = -1, bool shown = true, bool editable = false);
    // The header adds the new width to its running total and has the rows window adjust its scroll
    // bars and redraw.
    void AddColumn(const wxTreeListColumnInfo& info);
    void InsertColumn(int before, const wxString& text, int width = 100,
                      int alignment = wxALIGN_LEFT, int image = -1, bool shown = true,
                      bool editable = false);
    // before must satisfy 0 <= before < GetColumnCount(); otherwise the header drops the column.
    // With 3 columns, before = 3 adds nothing, so appending needs AddColumn.
    void InsertColumn(int before, const wxTreeListColumnInfo& info);
    // An index out of range changes nothing. Otherwise the removed column's width is taken off the
    // header's total.
    void RemoveColumn(int column);
    // Counts hidden columns too, so it gives the valid index range rather than the number of
    // columns on screen.
    int GetColumnCount() const { return m_header_win->GetColumnCount(); }
    void SetColumnWidth(int column, int width);
    // Returns -1 for an index out of range; a hidden column still reports its stored width.
    int GetColumnWidth(int column) const { return m_header_win->GetColumnWidth(column); }
    void SetMainColumn(int column);
    int GetMainColumn() const { return m_main_win->GetMainColumn(); }
    void SetColumnText(int column, const wxString& text);
    wxString GetColumnText(int column) const { return m_header_win->GetColumnText(column); }
    void SetColumn(int column, const wxTreeListColumnInfo& info);
    // Returns a reference into the header's storage, or the shared wxTreeListColumnInfo::Invalid()
    // object for a bad index.
    const wxTreeListColumnInfo& GetColumn(int column) const { return m_header_win->GetColumn(column); }
    // Each per-column setter copies the column, changes one field and writes it back through
    // SetColumn. An index out of range returns without effect.
    void SetColumnAlignment(int column, int alignment);
    // Reports wxALIGN_LEFT for an index out of range, the same as a real left-aligned column, so
    // it cannot reveal a bad index.
    int GetColumnAlignment(int column) const { return m_header_win->GetColumnAlignment(column); }
    void SetColumnImage(int column, int image);
    int GetColumnImage(int column) const { return m_header_win->GetColumnImage(column); }
    void SetColumnShown(int column, bool shown = true);
    // Reports true for a bad index, so check the index against GetColumnCount() first when that
    // matters.
    bool IsColumnShown(int column) const { return m_header_win->IsColumnShown(column); }
    void SetColumnEditable(int column, bool editable = true);
    // Reports false for a bad index.
    bool IsColumnEditable(int column) const { return m_header_win->IsColumnEditable(column); }

    // ---- items: see wxTreeListMainWindow
    wxTreeItemId AddRoot(const wxString& text, int image = -1, int selectedImage = -1,
                         wxTreeItemData* data = nullptr) {
        return m_main_win->AddRoot(text, image, selectedImage, data);
    }
    wxTreeItemId AppendItem(const wxTreeItemId& parent, const wxString& text, int image = -1,
                            int selectedImage = -1, wxTreeItemData* data = nullptr) {
        return m_main_win->AppendItem(parent, text, image, selectedImage, data);
    }
    wxTreeItemId PrependItem(const wxTreeItemId& parent, const wxString& text, int image = -1,
                             int selectedImage = -1, wxTreeItemData* data = nullptr) {
        return m_main_win->PrependItem(parent, text, image, selectedImage, data);
    }
    wxTreeItemId InsertItem(const wxTreeItemId& parent, size_t index, const wxString& text,
                            int image = -1, int selectedImage = -1, wxTreeItemData* data = nullptr) {
        return m_main_win->InsertItem(parent, index, text, image, selectedImage, data);
    }
    wxTreeItemId InsertItem(const wxTreeItemId& parent, const wxTreeItemId& previous,
                            const wxString& text, int image = -1, int selectedImage = -1,
                            wxTreeItemData* data = nullptr) {
        return m_main_win->InsertItem(parent, previous, text, image, selectedImage, data);
    }
    void Delete(const wxTreeItemId& item) { m_main_win->Delete(item); }
    void DeleteChildren(const wxTreeItemId& item) { m_main_win->DeleteChildren(item); }
    void DeleteRoot() { m_main_win->DeleteRoot(); }

    wxTreeItemId GetRootItem() const { return m_main_win->GetRootItem(); }
    wxTreeItemId GetItemParent(const wxTreeItemId& item) const { return m_main_win->GetItemParent(item); }
    wxTreeItemId GetFirstChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const {
        return m_main_win->GetFirstChild(item, cookie);
    }
    wxTreeItemId GetNextChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const {
        return m_main_win->GetNextChild(item, cookie);
    }
    wxTreeItemId GetPrevChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const {
        return m_main_win->GetPrevChild(item, cookie);
    }
    wxTreeItemId GetLastChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const {
        return m_main_win->GetLastChild(item, cookie);
    }
    wxTreeItemId GetNextSibling(const wxTreeItemId& item) const { return m_main_win->GetNextSibling(item); }
    wxTreeItemId GetPrevSibling(const wxTreeItemId& item) const { return m_main_win->GetPrevSibling(item); }
    wxTreeItemId GetNext(const wxTreeItemId& item) const { return m_main_win->GetNext(item); }
    wxTreeItemId GetPrev(const wxTreeItemId& item) const { return m_main_win->GetPrev(item); }
    wxTreeItemId GetNextExpanded(const wxTreeItemId& item) const { return m_main_win->GetNextExpanded(item); }
    wxTreeItemId GetPrevExpanded(const wxTreeItemId& item) const { return m_main_win->GetPrevExpanded(item); }
    wxTreeItemId GetNextVisible(const wxTreeItemId& item, bool fullRow = false) const {
        return m_main_win->GetNextVisible(item, fullRow);
    }
    wxTreeItemId GetPrevVisible(const wxTreeItemId& item, bool fullRow = false) const {
        return m_main_win->GetPrevVisible(item, fullRow);
    }
    wxTreeItemId GetFirstVisibleItem(bool fullRow = false) const { return m_main_win->GetFirstVisibleItem(fullRow); }
    wxTreeItemId GetFirstExpandedItem() const { return m_main_win->GetFirstExpandedItem(); }
    bool HasChildren(const wxTreeItemId& item) const { return m_main_win->HasChildren(item); }
    void SetItemHasChildren(const wxTreeItemId& item, bool has = true) { m_main_win->SetItemHasChildren(item, has); }
    size_t GetChildrenCount(const wxTreeItemId& item, bool recursive = true) const {
        return m_main_win->GetChildrenCount(item, recursive);
    }
    size_t GetCount() const { return m_main_win->GetCount(); }

    // Without a column argument the text comes from the main column; other columns need the
    // two-argument overload.
    wxString GetItemText(const wxTreeItemId& item) const { return GetItemText(item, GetMainColumn()); }
    wxString GetItemText(const wxTreeItemId& item, int column) const { return m_main_win->GetItemText(item, column); }
    void SetItemText(const wxTreeItemId& item, const wxString& text) { SetItemText(item, GetMainColumn(), text); }
    void SetItemText(const wxTreeItemId& item, int column, const wxString& text) {
        m_main_win->SetItemText(item, column, text);
    }
    // Like the text shorthands, the image shorthands read and write the main column's image. which
    // selects the state image, such as selected or expanded.
    int GetItemImage(const wxTreeItemId& item, wxTreeItemIcon which = wxTreeItemIcon_Normal) const {
        return GetItemImage(item, GetMainColumn(), which);
    }
    int GetItemImage(const wxTreeItemId& item, int column, wxTreeItemIcon which = wxTreeItemIcon_Normal) const {
        return m_main_win->GetItemImage(item, column, which);
    }
    void SetItemImage(const wxTreeItemId& item, int image, wxTreeItemIcon which = wxTreeItemIcon_Normal) {
        SetItemImage(item, GetMainColumn(), image, which);
    }
    void SetItemImage(const wxTreeItemId& item, int column, int image,
                      wxTreeItemIcon which = wxTreeItemIcon_Normal) {
        m_main_win->SetItemImage(item, column, image, which);
    }
    wxTreeItemData* GetItemData(const wxTreeItemId& item) const { return m_main_win->GetItemData(item); }
    void SetItemData(const wxTreeItemId& item, wxTreeItemData* data) { m_main_win->SetItemData(item, data); }
    bool GetItemBold(const wxTreeItemId& item) const { return m_main_win->GetItemBold(item); }
    // Gives the same result as GetItemBold under the name IsBold.
    bool IsBold(const wxTreeItemId& item) const { return GetItemBold(item); }
    void SetItemBold(const wxTreeItemId& item, bool bold = true) { m_main_win->SetItemBold(item, bold); }
    wxColour GetItemTextColour(const wxTreeItemId& item) const { return m_main_win->GetItemTextColour(item); }
    void SetItemTextColour(const wxTreeItemId& item, const wxColour& c) { m_main_win->SetItemTextColour(item, c); }
    wxColour GetItemBackgroundColour(const wxTreeItemId& item) const {
        return m_main_win->GetItemBackgroundColour(item);
    }
    void SetItemBackgroundColour(const wxTreeItemId& item, const wxColour& c) {
        m_main_win->SetItemBackgroundColour(item, c);
    }
    wxFont GetItemFont(const wxTreeItemId& item) const { return m_main_win->GetItemFont(item); }
    void SetItemFont(const wxTreeItemId& item, const wxFont& font) { m_main_win->SetItemFont(item, font); }
    int GetItemHeight(const wxTreeItemId& item) const { return m_main_win->GetItemHeight(item); }
    void SetItemHeight(const wxTreeItemId& item, int height) { m_main_win->SetItemHeight(item, height); }
    bool IsExpanded(const wxTreeItemId& item) const { return m_main_win->IsExpanded(item); }
    wxTreeItemId FindItem(const wxTreeItemId& start, const wxString& text, int mode = 0) const {
        return m_main_win->FindItem(start, text, mode);
    }
    void SortChildren(const wxTreeItemId& item) { m_main_win->SortChildren(item); }
    void SetDragItem(const wxTreeItemId& item = wxTreeItemId()) { m_main_win->SetDragItem(item); }
    void EditLabel(const wxTreeItemId& item, int column = -1) { m_main_win->EditLabel(item, column); }
    wxString GetItemLabelText(const wxTreeItemId& item) { return m_main_win->GetItemLabelText(item); }
    void SetItemLabelText(const wxTreeItemId& item, const wxString& text) {
        m_main_win->SetItemLabelText(item, text);
    }

    // ---- expansion and selection
    void Expand(const wxTreeItemId& item) { m_main_win->Expand(item); }
    void Collapse(const wxTreeItemId& item) { m_main_win->Collapse(item); }
    void CollapseAndReset(const wxTreeItemId& item) { m_main_win->CollapseAndReset(item); }
    void Toggle(const wxTreeItemId& item) { m_main_win->Toggle(item); }
    void ExpandAll(const wxTreeItemId& item) { m_main_win->ExpandAll(item); }
    wxTreeItemId GetSelection() const { return m_main_win->GetSelection(); }
    size_t GetSelections(wxArrayTreeItemIds& selections) const { return m_main_win->GetSelections(selections); }
    bool IsSelected(const wxTreeItemId& item) const { return m_main_win->IsSelected(item); }
    void SelectItem(const wxTreeItemId& item, const wxTreeItemId& last = wxTreeItemId(),
                    bool unselectOthers = true) {
        m_main_win->SelectItem(item, last, unselectOthers);
    }
    void Unselect() { m_main_win->Unselect(); }
    void UnselectAll() { m_main_win->UnselectAll(); }
    void SelectAll() { m_main_win->SelectAll(); }

    // ---- layout and hit tests
    // point in this control's client coordinates.
    wxTreeItemId HitTest(const wxPoint& point, int& flags, int& column);
    // Discards the hit column. point is still in this control's client coordinates, as for the
    // three-argument form.
    wxTreeItemId HitTest(const wxPoint& point, int& flags) {
        int column;
        return HitTest(point, flags, column);
    }
    // The rect comes back exactly as the rows window reports it; this forward applies no offset
    // for the header above the rows.
    bool GetBoundingRect(const wxTreeItemId& item, wxRect& rect, bool textOnly = false) const {
        return m_main_win->GetBoundingRect(item, rect, textOnly);
    }
    wxRect GetItemRect(const wxTreeItemId& item, int column) { return m_main_win->GetItemRect(item, column); }
    bool IsVisible(const wxTreeItemId& item, bool fullRow = false) const {
        return m_main_win->IsVisible(item, fullRow);
    }
    void ScrollTo(const wxTreeItemId& item) { m_main_win->ScrollTo(item); }
    void EnsureVisible(const wxTreeItemId& item) { m_main_win->EnsureVisible(item); }

    // ---- aspect choice and row moves
    void OnSelect() { m_main_win->OnSelect(); }
    void OnMoveBox() { m_main_win->OnMoveBox(); }
    void ReSizeBox() { m_main_win->ReSizeBox(); }
    void Move(bool up) { m_main_win->Move(up); }

protected:
    // The best size is a fixed 200 by 200 pixels whatever the columns and items, so sizers give
    // the control that much unless told otherwise.
    wxSize DoGetBestSize() const override { return wxSize(200, 200); }

private:
    void DoHeaderLayout();
    void CalculateAndSetHeaderHeight();
    void OnSize(wxSizeEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    void ForwardToParent(wxEvent& event);

    // Null until assigned. The header keeps its own pointer to the rows window, not to this
    // control.
    wxTreeListHeaderWindow* m_header_win = nullptr;
    wxTreeListMainWindow* m_main_win = nullptr;
    int m_headerHeight = 0;
    // Only HideHeader writes this flag here, and nothing shown resets it to false.
    bool m_headerHidden = false;
    bool m_flag1 = false;
    bool m_flag2 = false;
    bool m_aspectChoice = false;

    // Registers runtime type information, so the control can be created by class name through the
    // default constructor and Create.
    wxDECLARE_DYNAMIC_CLASS(wxTreeListCtrl);
    wxDECLARE_EVENT_TABLE();
};

}  // namespace VARNTREE
