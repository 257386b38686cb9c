#include "CStaticLink.h"

#include <wx/settings.h>

#include "LinkOpener.h"

int LaunchBrowser(const wxString& address) { return OpenLink(std::string(address.utf8_str())) ? 1 : 0; }

wxBEGIN_EVENT_TABLE(CStaticLink, wxGenericStaticText)
    EVT_LEFT_DOWN(CStaticLink::OnLeftDown)
    EVT_ENTER_WINDOW(CStaticLink::OnEnter)
    EVT_LEAVE_WINDOW(CStaticLink::OnLeave)
    EVT_ERASE_BACKGROUND(CStaticLink::OnErase)
wxEND_EVENT_TABLE()

CStaticLink::CStaticLink(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& url,
                         bool isMail, const wxPoint& pos)
    : wxGenericStaticText(parent, id, label, pos, wxDefaultSize, 0, "staticText"),
      m_url(MakeUrl(label, url, isMail)),
      m_isMail(isMail) {
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetUnderlined(true);
    SetFont(font);
}

wxString CStaticLink::MakeUrl(const wxString& label, const wxString& url, bool isMail) {
    wxString address = url.empty() ? label : url;
    // An address that already names its scheme is kept: "http://" in front of
    // "https://..." would make an address no browser can open.
    if (!isMail && !address.Contains("http://") && !address.Lower().StartsWith("https://"))
        address = "http://" + address;
    return address;
}

wxString CStaticLink::GetAddressToOpen() const { return m_isMail ? "mailto:" + m_url : m_url; }

void CStaticLink::OnLeftDown(wxMouseEvent&) { LaunchBrowser(GetAddressToOpen()); }

void CStaticLink::OnEnter(wxMouseEvent& event) {
    SetCursor(wxCursor(wxCURSOR_HAND));
    event.Skip();
}

void CStaticLink::OnLeave(wxMouseEvent& event) {
    SetCursor(wxCursor(wxCURSOR_ARROW));
    event.Skip();
}

void CStaticLink::OnErase(wxEraseEvent&) {
    // The label paints its own text over the parent's colour; skipping the default
    // erase avoids a flicker of the system background behind it.
}
