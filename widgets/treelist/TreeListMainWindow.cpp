// Construction, appearance and image lists of the rows window.
#include <wx/combobox.h>
#include <wx/settings.h>

#include "TreeListCtrl.h"

namespace VARNTREE {

wxIMPLEMENT_DYNAMIC_CLASS(wxTreeListMainWindow, wxWindow);

// clang-format off
wxBEGIN_EVENT_TABLE(wxTreeListMainWindow, wxWindow)
    EVT_PAINT(wxTreeListMainWindow::OnPaint)
    EVT_MOUSE_EVENTS(wxTreeListMainWindow::OnMouse)
    EVT_CHAR(wxTreeListMainWindow::OnChar)
    EVT_KEY_DOWN(wxTreeListMainWindow::OnKeyDown)
    EVT_KEY_UP(wxTreeListMainWindow::OnKeyDown)
    EVT_SET_FOCUS(wxTreeListMainWindow::OnSetFocus)
    EVT_KILL_FOCUS(wxTreeListMainWindow::OnKillFocus)
    EVT_IDLE(wxTreeListMainWindow::OnIdle)
    EVT_SCROLLWIN(wxTreeListMainWindow::OnScroll)
    EVT_COMBOBOX(ID_ASPECT_COMBO, wxTreeListMainWindow::OnAspectChosen)
wxEND_EVENT_TABLE()
// clang-format on

wxTreeListMainWindow::wxTreeListMainWindow() { Init(); }

wxTreeListMainWindow::wxTreeListMainWindow(wxTreeListCtrl* parent, wxWindowID id,
                                           const wxPoint& pos, const wxSize& size, long style,
                                           bool flag1, bool flag2, bool aspectChoice,
                                           const wxValidator& validator, const wxString& name) {
    Init();
    m_flag1 = flag1;
    m_flag2 = flag2;
    m_aspectChoice = aspectChoice;
    m_flags = style;

    // The full style is kept in m_flags for HasTreeFlag, while the window itself gets no button or
    // root-line bits and always gets both scroll bars and wxWANTS_CHARS, so keys such as arrows
    // and Tab reach OnChar and OnKeyDown.
    long windowStyle = style & ~(wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT);
    windowStyle |= wxTR_NO_LINES | wxHSCROLL | wxVSCROLL | wxWANTS_CHARS;
    // The window must exist before the validator, colours and aspect choice box are set on it.
    Create(parent, id, pos, size, windowStyle, name);
    SetValidator(validator);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX));
    m_dottedPen = wxPen(wxColour("grey"), 0);
    // Header, ColumnCount and SendTreeEvent all go through the owner, so without it there are no
    // columns and no events.
    m_owner = parent;
    m_mainColumn = 0;
    CreateAspectChoice();
}

void wxTreeListMainWindow::Init() {
    // The focused and unfocused highlight brushes come from the system colours; the bold font is
    // derived from the default GUI font.
    m_hilightBrush = wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    m_hilightUnfocusedBrush = wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
    m_normalFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    m_boldFont = m_normalFont.Bold();
}

wxTreeListMainWindow::~wxTreeListMainWindow() {
    // Rows still here are deleted with their data objects; their delete events stop at the
    // control when the host is going too (the toolkit passes nothing on to a dying parent).
    DeleteRoot();
    // Owned image lists are deleted only after the rows are gone.
    if (m_ownsImageListNormal) delete m_imageListNormal;
    if (m_ownsImageListState) delete m_imageListState;
    if (m_ownsImageListButtons) delete m_imageListButtons;
}

wxTreeListHeaderWindow* wxTreeListMainWindow::Header() const {
    return m_owner ? m_owner->GetHeaderWindow() : nullptr;
}

int wxTreeListMainWindow::ColumnCount() const {
    wxTreeListHeaderWindow* header = Header();
    // Without a header the count is 0, which makes AddRoot and DoInsertItem refuse.
    return header ? header->GetColumnCount() : 0;
}

bool wxTreeListMainWindow::SendTreeEvent(wxEventType type, wxTreeListItem* item,
                                         wxTreeListItem* oldItem) {
    // Without an owner, an event counts as allowed.
    if (!m_owner) return true;
    wxTreeEvent event(type, m_owner->GetId());
    event.SetEventObject(m_owner);
    event.SetItem(wxTreeItemId(item));
    event.SetOldItem(wxTreeItemId(oldItem));
    const bool processed = m_owner->GetEventHandler()->ProcessEvent(event);
    // False only when a handler processed the event and vetoed it; an unhandled event counts as
    // allowed.
    return !(processed && !event.IsAllowed());
}

bool wxTreeListMainWindow::SetFont(const wxFont& font) {
    const bool changed = wxWindow::SetFont(font);
    m_normalFont = font;
    // Both the normal and bold fonts follow the new font, and the line height is recalculated
    // right away.
    m_boldFont = font.Bold();
    CalculateLineHeight();
    return changed;
}

bool wxTreeListMainWindow::SetBackgroundColour(const wxColour& colour) {
    if (!wxWindow::SetBackgroundColour(colour)) return false;
    Refresh();
    return true;
}

bool wxTreeListMainWindow::SetForegroundColour(const wxColour& colour) {
    if (!wxWindow::SetForegroundColour(colour)) return false;
    Refresh();
    return true;
}

void wxTreeListMainWindow::SetFocus() { wxWindow::SetFocus(); }

void wxTreeListMainWindow::SetWindowStyleFlag(long style) {
    wxWindow::SetWindowStyleFlag(style);
    m_dirty = true;
}

void wxTreeListMainWindow::SetIndent(unsigned int indent) {
    // The indent is at least 16: 10 becomes 16 and 20 stays 20.
    m_indent = std::max(16u, indent);
    m_dirty = true;
}

void wxTreeListMainWindow::SetLineSpacing(unsigned int spacing) {
    m_lineSpacing = spacing;
    m_dirty = true;
    CalculateLineHeight();
}

void wxTreeListMainWindow::SetOwnedList(wxImageList*& slot, bool& owned, wxImageList* list, bool own) {
    // The old list is deleted only if it was owned and differs from the new one, so assigning the
    // same list twice keeps it alive.
    if (slot != list && owned) delete slot;
    slot = list;
    // A null list is never marked as owned.
    owned = own && list != nullptr;
}

void wxTreeListMainWindow::SetImageList(wxImageList* list) {
    SetOwnedList(m_imageListNormal, m_ownsImageListNormal, list, false);
    m_dirty = true;
    CalculateLineHeight();
}

void wxTreeListMainWindow::AssignImageList(wxImageList* list) {
    SetOwnedList(m_imageListNormal, m_ownsImageListNormal, list, true);
    m_dirty = true;
    CalculateLineHeight();
}

void wxTreeListMainWindow::SetStateImageList(wxImageList* list) {
    // State images do not affect the line height, so neither state setter marks the window dirty
    // or recalculates anything.
    SetOwnedList(m_imageListState, m_ownsImageListState, list, false);
}

void wxTreeListMainWindow::AssignStateImageList(wxImageList* list) {
    SetOwnedList(m_imageListState, m_ownsImageListState, list, true);
}

void wxTreeListMainWindow::SetButtonsImageList(wxImageList* list) {
    SetOwnedList(m_imageListButtons, m_ownsImageListButtons, list, false);
    m_dirty = true;
    CalculateLineHeight();
}

void wxTreeListMainWindow::AssignButtonsImageList(wxImageList* list) {
    SetOwnedList(m_imageListButtons, m_ownsImageListButtons, list, true);
    m_dirty = true;
    CalculateLineHeight();
}

void wxTreeListMainWindow::StopInputTimers() {
    // The rename timer is left running.
    m_dragTimer.Stop();
    m_findTimer.Stop();
}

}  // namespace VARNTREE
