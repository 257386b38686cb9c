/*
 * An outer control that holds one child wxListMainWindow, and the child stores, lays out, draws
 * and handles input for the items. Most methods forward straight to the child. The outer control
 * adds ownership of assigned image lists, conversion between its client coordinates and the
 * child's position, resizing the child to fill it, and passing focus down. Create must succeed
 * before other methods run, because it makes the child that they dereference.
 */
#include "VarnListCtrl.h"

#include <wx/settings.h>

namespace VARNHOLT {

wxIMPLEMENT_DYNAMIC_CLASS(wxVarnListCtrl, wxControl);

wxBEGIN_EVENT_TABLE(wxVarnListCtrl, wxControl)
    EVT_SIZE(wxVarnListCtrl::OnSize)
    EVT_SET_FOCUS(wxVarnListCtrl::OnSetFocus)
wxEND_EVENT_TABLE()

bool wxVarnListCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                            const wxValidator& validator, const wxString& name) {
    // With no view-type bit in the style, wxLC_LIST is set so the type mask is never empty.
    if ((style & wxLC_MASK_TYPE) == 0) style |= wxLC_LIST;
    if (!wxControl::Create(parent, id, pos, size, style | wxBORDER_NONE, validator, name)) return false;
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    // The child starts at the origin, filling the client area; OnSize keeps it that way.
    m_mainWin = new wxListMainWindow(this, wxID_ANY, wxPoint(0, 0), GetClientSize());
    SetInitialSize(size);
    return true;
}

wxVarnListCtrl::~wxVarnListCtrl() {
    // The main window goes with the other children; it must stop drawing from the lists
    // before they are deleted.
    if (m_mainWin) {
        // All three image-list slots are cleared so the child holds no pointer into a list freed
        // below.
        for (int which = 0; which < 3; ++which) m_mainWin->SetImageList(nullptr, which);
    }
    // Only lists handed over through AssignImageList are stored here.
    for (wxImageList*& list : m_ownedLists) {
        delete list;
        list = nullptr;
    }
}

void wxVarnListCtrl::ReleaseOwnedList(int which) {
    if (which < 0 || which > 2) return;
    delete m_ownedLists[which];
    m_ownedLists[which] = nullptr;
}

void wxVarnListCtrl::SetImageList(wxImageList* list, int which) {
    if (which < 0 || which > 2) return;
    // Setting the list the control already owns keeps it. Any other list, null included, first
    // deletes the owned one.
    if (m_ownedLists[which] != list) ReleaseOwnedList(which);
    m_mainWin->SetImageList(list, which);
}

void wxVarnListCtrl::AssignImageList(wxImageList* list, int which) {
    SetImageList(list, which);
    // Ownership is recorded after SetImageList, so the call above releases only the previous owned
    // list.
    if (which >= 0 && which <= 2) m_ownedLists[which] = list;
}

wxImageList* wxVarnListCtrl::GetImageList(int which) const { return m_mainWin->GetImageList(which); }

long wxVarnListCtrl::InsertItem(long index, const wxString& label, int imageIndex) {
    return m_mainWin->InsertItem(index, label, imageIndex);
}

long wxVarnListCtrl::InsertItem(const wxListItem& info) {
    // Fields outside the mask fall back to an empty caption and no picture (-1).
    const long index = m_mainWin->InsertItem(info.m_itemId, (info.m_mask & wxLIST_MASK_TEXT) ? info.m_text : wxString(),
                                             (info.m_mask & wxLIST_MASK_IMAGE) ? info.m_image : -1);
    // Data is stored only when the insertion succeeded; a negative index gives -1.
    if (index >= 0 && (info.m_mask & wxLIST_MASK_DATA)) SetItemData(index, info.m_data);
    return index;
}

bool wxVarnListCtrl::DeleteItem(long item) { return m_mainWin->DeleteItem(item); }

bool wxVarnListCtrl::DeleteAllItems() {
    m_mainWin->DeleteAllItems();
    // Always reports success, even for an empty list.
    return true;
}

int wxVarnListCtrl::GetItemCount() const { return static_cast<int>(m_mainWin->GetItemCount()); }

bool wxVarnListCtrl::SetItemData(long item, wxUIntPtr data) {
    wxListLineData* line = m_mainWin->GetLine(item);
    // An index outside the list gives false.
    if (!line) return false;
    line->m_data = data;
    return true;
}

wxUIntPtr wxVarnListCtrl::GetItemData(long item) const {
    const wxListLineData* line = m_mainWin->GetLine(item);
    // An invalid item returns 0, the same as stored data 0.
    return line ? line->m_data : 0;
}

wxString wxVarnListCtrl::GetItemText(long item) const {
    const wxListLineData* line = m_mainWin->GetLine(item);
    return line ? line->m_text : wxString();
}

bool wxVarnListCtrl::SetItemText(long item, const wxString& text) {
    wxListItem info;
    info.m_itemId = item;
    info.m_mask = wxLIST_MASK_TEXT;
    info.m_text = text;
    return m_mainWin->SetItem(info);
}

bool wxVarnListCtrl::SetItemImage(long item, int image) {
    wxListItem info;
    info.m_itemId = item;
    info.m_mask = wxLIST_MASK_IMAGE;
    info.m_image = image;
    return m_mainWin->SetItem(info);
}

bool wxVarnListCtrl::GetItem(wxListItem& info) const { return m_mainWin->GetItem(info); }

bool wxVarnListCtrl::SetItem(wxListItem& info) { return m_mainWin->SetItem(info); }

long wxVarnListCtrl::GetNextItem(long item, int, int state) const { return m_mainWin->GetNextItem(item, state); }

int wxVarnListCtrl::GetItemState(long item, long stateMask) const { return m_mainWin->GetItemState(item, stateMask); }

bool wxVarnListCtrl::SetItemState(long item, long state, long stateMask) {
    // Always true: the child ignores an invalid index without reporting it.
    m_mainWin->SetItemState(item, state, stateMask);
    return true;
}

int wxVarnListCtrl::GetSelectedItemCount() const {
    int count = 0;
    // Each step searches onward from the previous hit, so the whole count is one pass over the
    // items.
    for (long i = m_mainWin->GetNextItem(-1, wxLIST_STATE_SELECTED); i != -1;
         i = m_mainWin->GetNextItem(i, wxLIST_STATE_SELECTED))
        ++count;
    return count;
}

bool wxVarnListCtrl::GetItemRect(long item, wxRect& rect, int code) const {
    if (!m_mainWin->GetItemRect(item, rect, code)) return false;
    // The child reports rectangles in its own coordinates; its position shifts them into this
    // control's client coordinates.
    rect.Offset(m_mainWin->GetPosition());
    return true;
}

bool wxVarnListCtrl::EnsureVisible(long item) {
    m_mainWin->EnsureVisible(item);
    return true;
}

long wxVarnListCtrl::HitTest(const wxPoint& point, int& flags) const {
    // The reverse shift turns a point in this control's client coordinates into the child's
    // coordinates.
    return m_mainWin->HitTest(point - m_mainWin->GetPosition(), flags);
}

int wxVarnListCtrl::GetCountPerPage() const { return m_mainWin->GetCountPerPage(); }

// Freezing goes to the child's own counter, leaving this window's painting untouched.
void wxVarnListCtrl::Freeze() { m_mainWin->IncFreeze(); }

void wxVarnListCtrl::Thaw() { m_mainWin->DecFreeze(); }

bool wxVarnListCtrl::IsFrozen() const { return m_mainWin->IsFrozenList(); }

void wxVarnListCtrl::OnSize(wxSizeEvent&) {
    // Size events can arrive before Create has made the child.
    if (!m_mainWin) return;
    const wxSize client = GetClientSize();
    m_mainWin->SetSize(0, 0, client.x, client.y);
    // Rows wrap at the width, so a new size needs a new layout.
    m_mainWin->RecalculatePositions();
}

// Focus moves to the child, which takes keys with wxWANTS_CHARS.
void wxVarnListCtrl::OnSetFocus(wxFocusEvent&) { m_mainWin->SetFocus(); }

}  // namespace VARNHOLT
