/*
 * A composite control: a header strip above a scrolled rows window, both created as children.
 * Create builds the rows window first, because the header is given a pointer to it. It then sizes
 * both. Colours, focus, drop target and style go to the rows window. Mouse and key events reaching
 * the control itself are passed to its parent.
 */
#include "TreeListCtrl.h"

#include <wx/dcclient.h>

namespace VARNTREE {

wxIMPLEMENT_DYNAMIC_CLASS(wxTreeListCtrl, wxControl);

// clang-format off
wxBEGIN_EVENT_TABLE(wxTreeListCtrl, wxControl)
    EVT_SIZE(wxTreeListCtrl::OnSize)
    EVT_MOUSE_EVENTS(wxTreeListCtrl::OnMouse)
    EVT_CHAR(wxTreeListCtrl::OnKey)
    EVT_KEY_DOWN(wxTreeListCtrl::OnKey)
    EVT_KEY_UP(wxTreeListCtrl::OnKey)
wxEND_EVENT_TABLE()
// clang-format on

wxTreeListCtrl::wxTreeListCtrl() = default;

wxTreeListCtrl::wxTreeListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size, long style, bool flag1, bool flag2,
                               bool aspectChoice, const wxValidator& validator,
                               const wxString& name)
    : m_flag1(flag1), m_flag2(flag2), m_aspectChoice(aspectChoice) {
    Create(parent, id, pos, size, style, validator, name);
}

bool wxTreeListCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                            const wxSize& size, long style, const wxValidator& validator,
                            const wxString& name) {
    // The rows window scrolls; the control itself never shows scroll bars.
    if (!wxControl::Create(parent, id, pos, size, style & ~(wxVSCROLL | wxHSCROLL), validator, name))
        return false;
    // The border belongs to the outer control, so the rows window is created without one.
    m_main_win = new wxTreeListMainWindow(this, -1, wxPoint(0, 0), size, style & ~wxBORDER_MASK,
                                          m_flag1, m_flag2, m_aspectChoice, validator,
                                          "wxtreelistmainwindow");
    m_header_win = new wxTreeListHeaderWindow(this, -1, m_main_win, wxPoint(0, 0), wxDefaultSize,
                                              wxTAB_TRAVERSAL, "wxtreelistctrlcolumntitles");
    CalculateAndSetHeaderHeight();
    DoHeaderLayout();
    return true;
}

wxString wxTreeListCtrl::OnGetItemText(wxTreeItemData*, long) const { return wxString(); }

int wxTreeListCtrl::OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b) {
    // Byte-wise, as strcmp, so the order does not depend on the locale.
    const wxString ta = GetItemText(a);
    const wxString tb = GetItemText(b);
    // strcmp orders UTF-8 bytes. "B" (66) sorts before "a" (97), so uppercase words come first.
    return strcmp(ta.utf8_str(), tb.utf8_str());
}

void wxTreeListCtrl::CalculateAndSetHeaderHeight() {
    if (!m_header_win) return;
    int w, h, descent;
    // "Hg" spans both the ascent and the descent. With h 15 and descent 4, the height is 15 + 4 +
    // 6 = 25.
    m_header_win->GetTextExtent("Hg", &w, &h, &descent);
    // The strip keeps its fixed height; a change of font only triggers a new layout.
    if (h + descent + 6 != m_headerHeight) {
        m_headerHeight = h + descent + 6;
        DoHeaderLayout();
    }
}

void wxTreeListCtrl::DoHeaderLayout() {
    if (!m_header_win || !m_main_win) return;
    int w, h;
    GetClientSize(&w, &h);
    // With the header hidden, the rows window takes the whole client area.
    if (m_headerHidden) {
        m_headerHeight = 0;
        m_header_win->Hide();
        m_main_win->SetSize(0, 0, w, h);
        return;
    }
    m_headerHeight = kTreeListHeaderHeight;
    m_header_win->SetSize(0, 0, w, kTreeListHeaderHeight);
    m_header_win->Refresh();
    // The rows window sits one pixel below the header. A client area shorter than the header gives
    // it height 0 rather than a negative height.
    m_main_win->SetSize(0, kTreeListHeaderHeight + 1, w, std::max(0, h - kTreeListHeaderHeight - 1));
}

void wxTreeListCtrl::OnSize(wxSizeEvent&) { DoHeaderLayout(); }

void wxTreeListCtrl::ForwardToParent(wxEvent& event) {
    wxWindow* parent = GetParent();
    // The parent handles the event at once, inside this call. Without a parent the event is
    // dropped.
    if (parent) parent->GetEventHandler()->ProcessEvent(event);
    // GTK makes character events only from key-down events left unprocessed.
    if (event.GetEventType() == wxEVT_KEY_DOWN) event.Skip();
}

void wxTreeListCtrl::OnMouse(wxMouseEvent& event) { ForwardToParent(event); }

void wxTreeListCtrl::OnKey(wxKeyEvent& event) { ForwardToParent(event); }

void wxTreeListCtrl::Refresh(bool eraseBackground, const wxRect* rect) {
    // The same rectangle is passed to both children, so it is read in each child's own
    // coordinates.
    if (m_main_win) m_main_win->Refresh(eraseBackground, rect);
    if (m_header_win) m_header_win->Refresh(eraseBackground, rect);
}

bool wxTreeListCtrl::SetBackgroundColour(const wxColour& colour) {
    // Colours apply to the rows only. The call answers false before Create has made that window.
    return m_main_win ? m_main_win->SetBackgroundColour(colour) : false;
}

bool wxTreeListCtrl::SetForegroundColour(const wxColour& colour) {
    return m_main_win ? m_main_win->SetForegroundColour(colour) : false;
}

bool wxTreeListCtrl::SetFont(const wxFont& font) {
    if (m_header_win) {
        // The header height follows the new font before the rows window gets it.
        m_header_win->SetFont(font);
        CalculateAndSetHeaderHeight();
        m_header_win->Refresh();
    }
    return m_main_win ? m_main_win->SetFont(font) : false;
}

void wxTreeListCtrl::SetFocus() {
    if (m_main_win) m_main_win->SetFocus();
}

void wxTreeListCtrl::SetDropTarget(wxDropTarget* target) {
    if (m_main_win) m_main_win->SetDropTarget(target);
}

void wxTreeListCtrl::SetWindowStyleFlag(long style) {
    wxControl::SetWindowStyleFlag(style);
    if (m_main_win) {
        m_main_win->SetWindowStyleFlag(style);
        // The rows window is marked dirty so that it lays out again under the new style.
        m_main_win->MarkDirty();
    }
}

long wxTreeListCtrl::GetWindowStyleFlag() const {
    long style = wxControl::GetWindowStyleFlag();
    // Reports the union of the control's and the rows window's flags.
    if (m_main_win) style |= m_main_win->GetWindowStyleFlag();
    return style;
}

wxTreeItemId wxTreeListCtrl::HitTest(const wxPoint& point, int& flags, int& column) {
    // Control coordinates are shifted into the rows window. With that window at (0, 26), the point
    // (10, 40) becomes (10, 14).
    return m_main_win->HitTest(point - m_main_win->GetPosition(), flags, column);
}

}  // namespace VARNTREE
