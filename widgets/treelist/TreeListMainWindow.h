#pragma once
// The rows area of the tree list: owns the item tree, lays it out and draws it, and
// handles selection, mouse, keys and the aspect choice box over the label column.
// GUI thread only. The outer control (wxTreeListCtrl) forwards its operations here;
// every tree event goes out with the control's id and the control as event object.
//
// Implementation is split by purpose: TreeListMainWindow.cpp (construction, fonts,
// image lists), TreeListItems.cpp (insertion, deletion), TreeListWalks.cpp (walks, search,
// sort), TreeListItemValues.cpp (texts, images, data, colours), TreeListLayout.cpp
// (measuring, positions, scroll bars), TreeListHitTest.cpp, TreeListPaint.cpp,
// TreeListSelection.cpp, TreeListInput.cpp (mouse and keys) and TreeListAspectChoice.cpp.
#include <wx/brush.h>
#include <wx/font.h>
#include <wx/imaglist.h>
#include <wx/pen.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>
#include <wx/treebase.h>

#include "TreeListItem.h"

class wxComboBox;

namespace VARNTREE {

class wxTreeListCtrl;
class wxTreeListHeaderWindow;

// Style bit: cell texts come from wxTreeListCtrl::OnGetItemText.
constexpr long kTreeListVirtual = 0x4000;
// Hit-test flag: the point lies in a shown column other than the main column.
constexpr int kTreeListHitOnColumn = 0x2000;

// FindItem modes: one walk (siblings, visible, expanded, else the whole tree) or-ed
// with the comparison bits.
enum TreeListFindMode {
    kFindWholeTree = 0x00,
    kFindExpanded = 0x01,
    kFindVisible = 0x02,
    kFindSiblings = 0x04,
    kFindPrefix = 0x10,
    kFindNoCase = 0x20,
};

// Window id of the aspect choice box.
constexpr int ID_ASPECT_COMBO = 10800;

// A one-shot timer whose expiry does nothing: the rows window only asks whether it is
// still running (drag detection, type-ahead) or never looks at it (label editing).
class wxTreeListRenameTimer : public wxTimer {
public:
    void Notify() override {}
};

class wxTreeListMainWindow : public wxScrolled<wxWindow> {
public:
    wxTreeListMainWindow();
    // flag1 and flag2 are kept for the construction signature; aspectChoice enables
    // the aspect choice box over the label column.
    wxTreeListMainWindow(wxTreeListCtrl* parent, wxWindowID id, const wxPoint& pos,
                         const wxSize& size, long style, bool flag1, bool flag2, bool aspectChoice,
                         const wxValidator& validator, const wxString& name);
    ~wxTreeListMainWindow() override;

    // ---- appearance (TreeListMainWindow.cpp)
    bool SetFont(const wxFont& font) override;
    bool SetBackgroundColour(const wxColour& colour) override;
    bool SetForegroundColour(const wxColour& colour) override;
    void SetFocus() override;
    // Changes the window's style; the style copy taken at construction stays as it was.
    void SetWindowStyleFlag(long style) override;
    unsigned int GetIndent() const { return m_indent; }
    void SetIndent(unsigned int indent);
    unsigned int GetLineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(unsigned int spacing);
    int GetLineHeight() const { return m_lineHeight; }
    wxImageList* GetImageList() const { return m_imageListNormal; }
    wxImageList* GetStateImageList() const { return m_imageListState; }
    wxImageList* GetButtonsImageList() const { return m_imageListButtons; }
    // Set* leaves the list with the caller, Assign* hands it over; a list owned before
    // is deleted either way.
    void SetImageList(wxImageList* list);
    void AssignImageList(wxImageList* list);
    void SetStateImageList(wxImageList* list);
    void AssignStateImageList(wxImageList* list);
    void SetButtonsImageList(wxImageList* list);
    void AssignButtonsImageList(wxImageList* list);
    int GetMainColumn() const { return m_mainColumn; }
    void SetMainColumn(int column) { m_mainColumn = column; }
    void EnableMacStyle(bool enable) { m_macStyle = enable; }
    bool IsMacStyle() const { return m_macStyle; }
    // Style tests read the style copy taken at construction.
    bool HasTreeFlag(long flag) const { return (m_flags & flag) != 0; }
    wxTreeListCtrl* GetOwner() const { return m_owner; }

    // ---- items (TreeListItems.cpp); invalid ids give none/0/false/-1/empty
    wxTreeItemId AddRoot(const wxString& text, int image, int selectedImage, wxTreeItemData* data);
    wxTreeItemId AppendItem(const wxTreeItemId& parent, const wxString& text, int image,
                            int selectedImage, wxTreeItemData* data);
    wxTreeItemId PrependItem(const wxTreeItemId& parent, const wxString& text, int image,
                             int selectedImage, wxTreeItemData* data);
    wxTreeItemId InsertItem(const wxTreeItemId& parent, size_t index, const wxString& text,
                            int image, int selectedImage, wxTreeItemData* data);
    wxTreeItemId InsertItem(const wxTreeItemId& parent, const wxTreeItemId& previous,
                            const wxString& text, int image, int selectedImage,
                            wxTreeItemData* data);
    void Delete(const wxTreeItemId& item);
    void DeleteChildren(const wxTreeItemId& item);
    void DeleteRoot();

    wxTreeItemId GetRootItem() const { return wxTreeItemId(m_rootItem); }
    wxTreeItemId GetItemParent(const wxTreeItemId& item) const;
    wxTreeItemId GetFirstChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const;
    wxTreeItemId GetNextChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const;
    wxTreeItemId GetPrevChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const;
    wxTreeItemId GetLastChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const;
    wxTreeItemId GetNextSibling(const wxTreeItemId& item) const;
    wxTreeItemId GetPrevSibling(const wxTreeItemId& item) const;
    // Depth-first walks; the *Expanded forms do not enter collapsed items.
    wxTreeItemId GetNext(const wxTreeItemId& item, bool fullTree = true) const;
    wxTreeItemId GetPrev(const wxTreeItemId& item, bool fullTree = true) const;
    wxTreeItemId GetNextExpanded(const wxTreeItemId& item) const { return GetNext(item, false); }
    wxTreeItemId GetPrevExpanded(const wxTreeItemId& item) const { return GetPrev(item, false); }
    wxTreeItemId GetNextVisible(const wxTreeItemId& item, bool fullRow) const;
    wxTreeItemId GetPrevVisible(const wxTreeItemId& item, bool fullRow) const;
    wxTreeItemId GetFirstVisibleItem(bool fullRow) const;
    wxTreeItemId GetFirstExpandedItem() const;
    bool HasChildren(const wxTreeItemId& item) const;
    void SetItemHasChildren(const wxTreeItemId& item, bool has);
    size_t GetChildrenCount(const wxTreeItemId& item, bool recursive) const;
    size_t GetCount() const;

    wxString GetItemText(const wxTreeItemId& item, int column) const;
    void SetItemText(const wxTreeItemId& item, int column, const wxString& text);
    int GetItemImage(const wxTreeItemId& item, int column, wxTreeItemIcon which) const;
    void SetItemImage(const wxTreeItemId& item, int column, int image, wxTreeItemIcon which);
    wxTreeItemData* GetItemData(const wxTreeItemId& item) const;
    // The item takes ownership; its previous data object is deleted.
    void SetItemData(const wxTreeItemId& item, wxTreeItemData* data);
    bool GetItemBold(const wxTreeItemId& item) const;
    void SetItemBold(const wxTreeItemId& item, bool bold);
    wxColour GetItemTextColour(const wxTreeItemId& item) const;
    void SetItemTextColour(const wxTreeItemId& item, const wxColour& colour);
    wxColour GetItemBackgroundColour(const wxTreeItemId& item) const;
    void SetItemBackgroundColour(const wxTreeItemId& item, const wxColour& colour);
    wxFont GetItemFont(const wxTreeItemId& item) const;
    void SetItemFont(const wxTreeItemId& item, const wxFont& font);
    int GetItemHeight(const wxTreeItemId& item) const;
    virtual void SetItemHeight(const wxTreeItemId& item, const int& height);
    bool IsExpanded(const wxTreeItemId& item) const;
    wxTreeItemId FindItem(const wxTreeItemId& start, const wxString& text, int mode) const;
    void SortChildren(const wxTreeItemId& item);
    virtual int OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b);
    wxTreeItemId GetSelection() const { return wxTreeItemId(m_selectItem); }
    size_t GetSelections(wxArrayTreeItemIds& selections) const;
    bool IsSelected(const wxTreeItemId& item) const;
    void SetDragItem(const wxTreeItemId& item);
    wxTreeItemId GetCurrentItem() const { return wxTreeItemId(m_curItem); }
    void EditLabel(const wxTreeItemId&, int) {}

    // ---- layout and hit tests (TreeListLayout.cpp)
    bool GetBoundingRect(const wxTreeItemId& item, wxRect& rect, bool textOnly = false) const;
    bool IsVisible(const wxTreeItemId& item, bool fullRow) const;
    // Cell rectangle in client coordinates; all zeros for an invalid item or column.
    wxRect GetItemRect(const wxTreeItemId& item, int column);
    // point in client coordinates; flags get wxTREE_HITTEST_* bits (and
    // kTreeListHitOnColumn), column the column hit or -1.
    wxTreeItemId HitTest(const wxPoint& point, int& flags, int& column);
    void ScrollTo(const wxTreeItemId& item);
    void EnsureVisible(const wxTreeItemId& item);
    void RefreshLine(wxTreeListItem* item);
    // Recalculates now what would otherwise wait for the next idle time.
    void CalculatePositionsIfDirty();
    void AdjustMyScrollbars();
    void MarkDirty() { m_dirty = true; }
    bool IsDirty() const { return m_dirty; }
    // Row height of an item: its own with the variable-row-height style, else the line height.
    int GetRowHeight(const wxTreeListItem* item) const;
    // Left edge of a column in logical x: the widths of the shown columns before it.
    int GetColumnStart(int column) const;
    // Where the header's column divider is drawn while a border is dragged, logical x;
    // -1 for none. The header owns the drag; this window only shows the line.
    void SetColumnDragLine(int x);

    // ---- selection and expansion (TreeListSelection.cpp)
    void SelectItem(const wxTreeItemId& item, const wxTreeItemId& lastItem = wxTreeItemId(),
                    bool unselectOthers = true);
    void Unselect();
    void UnselectAll();
    void SelectAll();
    void Expand(const wxTreeItemId& item);
    void Collapse(const wxTreeItemId& item);
    void CollapseAndReset(const wxTreeItemId& item) { Collapse(item); }
    void Toggle(const wxTreeItemId& item);
    void ExpandAll(const wxTreeItemId& item);

    // ---- aspect choice, labels, row moves (TreeListAspectChoice.cpp)
    wxString GetItemLabelText(const wxTreeItemId& item);
    void SetItemLabelText(const wxTreeItemId& item, const wxString& text);
    void OnSelect();
    void OnMoveBox();
    void ReSizeBox();
    void Move(bool up);
    wxComboBox* GetAspectChoiceBox() const { return m_aspectCombo; }
    int GetLabelColumn() const { return m_labelColumn; }

    // As if the drag and type-ahead timers had run out; lets tests stand in for waiting.
    void StopInputTimers();
    const wxString& GetFindText() const { return m_findStr; }

private:
    friend class wxTreeListCtrl;

    void Init();
    void CreateAspectChoice();
    void HideAspectChoice();
    bool IsAspectChoiceShown() const;
    // Box position for a label cell: a quarter of the cell's height below its top.
    static wxPoint AspectBoxPosition(const wxRect& cell);

    wxTreeListHeaderWindow* Header() const;
    int ColumnCount() const;
    // Sends a tree event through the control; returns false when a handler processed
    // it and vetoed it.
    bool SendTreeEvent(wxEventType type, wxTreeListItem* item, wxTreeListItem* oldItem = nullptr);
    void SetOwnedList(wxImageList*& slot, bool& owned, wxImageList* list, bool own);

    wxTreeItemId DoInsertItem(wxTreeListItem* parent, size_t index, const wxString& text,
                              int image, int selectedImage, wxTreeItemData* data);
    // Sends the delete events of the item's subtree (parent first) and destroys it.
    void DeleteChildrenOf(wxTreeListItem* item);
    void ForgetDeleted(wxTreeListItem* item);
    wxTreeListItem* FirstItem() const;
    wxTreeItemId NextInFindWalk(const wxTreeItemId& item, int mode) const;

    void CalculateLineHeight();
    void MeasureItem(wxTreeListItem* item, wxDC& dc);
    void CalculatePositions();
    void CalculateLevel(wxTreeListItem* item, wxDC& dc, int level, int& y, int x0);
    int ItemBaseX(int x0) const;
    int ContentHeight() const;
    wxTreeListItem* HitTestItem(wxTreeListItem* item, const wxPoint& point, int& flags, int& column,
                                int level);
    void CalculateButtonAndImageSizes();

    void OnPaint(wxPaintEvent& event);
    void PaintStripes(wxDC& dc, int rowHeight);
    void PaintLevel(wxTreeListItem* item, wxDC& dc, int level, int& y, int x0);
    void PaintItem(wxTreeListItem* item, wxDC& dc);
    void PaintButton(wxTreeListItem* item, wxDC& dc, int x0);
    // Where a cell's content starts after alignment, logical x; columnX is the column's
    // left edge. image gets the cell's image (-1 none), imageRoom its width plus 2 or 0.
    int CellStartX(wxTreeListItem* item, int column, int columnX, wxDC& dc, int& image, int& imageRoom);
    wxFont ItemFont(const wxTreeListItem* item) const;

    bool TagAllChildrenUntilLast(wxTreeListItem* crt, wxTreeListItem* last);
    void TagNextChildren(wxTreeListItem* crt, wxTreeListItem* last);
    bool ClearSelectedBits(wxTreeListItem* item);
    void RefreshSelectedAndCurrent();

    void OnMouse(wxMouseEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnAspectChosen(wxCommandEvent& event);
    wxTreeListItem* KeyTarget(const wxKeyEvent& event, bool& stop);
    wxTreeListItem* TypeAhead(wxChar ch);

    wxTreeListCtrl* m_owner = nullptr;
    int m_mainColumn = 0;
    wxFont m_normalFont;
    wxFont m_boldFont;
    wxTreeListItem* m_rootItem = nullptr;
    wxTreeListItem* m_curItem = nullptr;
    wxTreeListItem* m_shiftItem = nullptr;
    wxTreeListItem* m_selectItem = nullptr;
    wxTreeListItem* m_dragItem = nullptr;
    int m_curColumn = -1;
    unsigned int m_indent = 16;
    int m_lineHeight = 10;
    unsigned int m_lineSpacing = 4;
    bool m_dirty = false;
    long m_flags = 0;

    wxImageList* m_imageListNormal = nullptr;
    wxImageList* m_imageListState = nullptr;
    wxImageList* m_imageListButtons = nullptr;
    bool m_ownsImageListNormal = false;
    bool m_ownsImageListState = false;
    bool m_ownsImageListButtons = false;

    int m_btnWidth = 0, m_btnHeight = 0, m_btnWidth2 = 0, m_btnHeight2 = 0;
    int m_imgWidth = 0, m_imgHeight = 0, m_imgWidth2 = 0, m_imgHeight2 = 0;

    wxPen m_dottedPen;
    wxBrush m_hilightBrush;
    wxBrush m_hilightUnfocusedBrush;
    bool m_hasFocus = false;
    bool m_macStyle = false;
    int m_columnDragLineX = -1;

    bool m_isDragging = false;
    int m_dragCount = 0;
    bool m_leftDownSelection = false;
    bool m_lastOnSame = false;
    wxTreeListRenameTimer m_dragTimer;
    wxTreeListRenameTimer m_renameTimer;
    wxTreeListRenameTimer m_findTimer;
    wxString m_findStr;

    int m_labelColumn = 3;
    bool m_flag1 = false;
    bool m_flag2 = false;
    bool m_aspectChoice = false;
    wxComboBox* m_aspectCombo = nullptr;

    wxDECLARE_DYNAMIC_CLASS(wxTreeListMainWindow);
    wxDECLARE_EVENT_TABLE();
};

}  // namespace VARNTREE
