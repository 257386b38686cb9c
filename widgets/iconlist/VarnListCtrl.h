#pragma once
// The icon list of the template lists and the cut-range list: pictures with a caption
// under each, flowing left to right in rows that wrap downwards, with vertical scrolling.
// It speaks the toolkit's list vocabulary (wxListItem, wxListEvent, the wxEVT_LIST_*
// events, wxImageList, wxLC_* and wxLIST_* values), so its users read like users of a
// list control. Only the icon and small-icon views are built; a style without a view bit
// is treated as the small-icon view. No label editing, columns, sorting or virtual mode.
//
// Events are processed at once through the control's handler: a handler of
// wxEVT_LIST_ITEM_SELECTED runs inside SetItem, SetItemState, InsertItem or the click.
// Item user data is never interpreted or freed. GUI thread only.
#include <wx/control.h>
#include <wx/imaglist.h>
#include <wx/listbase.h>

#include "VarnListMainWindow.h"

namespace VARNHOLT {

class wxVarnListCtrl : public wxControl {
public:
    wxVarnListCtrl() = default;
    wxVarnListCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = wxLC_ICON,
                   const wxValidator& validator = wxDefaultValidator, const wxString& name = "ListCtrl") {
        Create(parent, id, pos, size, style, validator, name);
    }
    ~wxVarnListCtrl() override;

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxLC_ICON,
                const wxValidator& validator = wxDefaultValidator, const wxString& name = "ListCtrl");

    // The caller keeps a list given here; which: wxIMAGE_LIST_NORMAL, _SMALL or _STATE.
    // The normal list sets the item width to its first picture's width + 8 (+ 14 for the
    // small list); an empty list counts as 0 wide.
    void SetImageList(wxImageList* list, int which);
    // As SetImageList, but the control deletes the list when replaced or destroyed.
    void AssignImageList(wxImageList* list, int which);
    wxImageList* GetImageList(int which) const;

    long InsertItem(long index, const wxString& label, int imageIndex = -1);
    long InsertItem(const wxListItem& info);
    bool DeleteItem(long item);
    bool DeleteAllItems();
    int GetItemCount() const;
    bool SetItemData(long item, wxUIntPtr data);
    wxUIntPtr GetItemData(long item) const;
    wxString GetItemText(long item) const;
    bool SetItemText(long item, const wxString& text);
    bool SetItemImage(long item, int image);
    bool GetItem(wxListItem& info) const;
    bool SetItem(wxListItem& info);
    // `geometry` is ignored; state 0 matches every item.
    long GetNextItem(long item, int geometry = wxLIST_NEXT_ALL, int state = wxLIST_STATE_DONTCARE) const;
    int GetItemState(long item, long stateMask) const;
    bool SetItemState(long item, long state, long stateMask);
    int GetSelectedItemCount() const;

    // Geometry, laid out first when needed; rectangles in the control's client coordinates.
    bool GetItemRect(long item, wxRect& rect, int code = wxLIST_RECT_BOUNDS) const;
    bool EnsureVisible(long item);
    long HitTest(const wxPoint& point, int& flags) const;
    // The largest number of items in one row of the last layout.
    int GetCountPerPage() const;

    // While frozen the items are not painted (the empty-list bands show instead). These
    // hide wxWindow's Freeze and Thaw, which would stop all painting.
    void Freeze();
    void Thaw();
    bool IsFrozen() const;

    wxListMainWindow* GetMainWindow() const { return m_mainWin; }

private:
    void OnSize(wxSizeEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void ReleaseOwnedList(int which);

    wxListMainWindow* m_mainWin = nullptr;
    wxImageList* m_ownedLists[3] = {nullptr, nullptr, nullptr};

    wxDECLARE_DYNAMIC_CLASS(wxVarnListCtrl);
    wxDECLARE_EVENT_TABLE();
};

}  // namespace VARNHOLT
