#pragma once
// A label that behaves as a link: underlined GUI font, hand cursor under the pointer, and
// a left click opens its web or mail address through LaunchBrowser. It is drawn by the
// toolkit's generic static text, which is a real window and so receives the mouse under
// GTK. GUI thread only.
#include <wx/generic/stattextg.h>

// Opens the address through the process-wide link opener (LinkOpener.h, which tests
// replace). Returns 1 when the opener started, 0 otherwise.
int LaunchBrowser(const wxString& address);

class CStaticLink : public wxGenericStaticText {
public:
    // An empty url takes the label. A web address without a scheme gets "http://" in
    // front; mail addresses are kept as given and opened with "mailto:" in front.
    CStaticLink(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& url,
                bool isMail, const wxPoint& pos = wxDefaultPosition);

    const wxString& GetUrl() const { return m_url; }
    bool IsMail() const { return m_isMail; }
    // What a click opens.
    wxString GetAddressToOpen() const;

    // The address rules, kept apart for callers that only want the address.
    static wxString MakeUrl(const wxString& label, const wxString& url, bool isMail);

protected:
    void OnLeftDown(wxMouseEvent& event);
    void OnEnter(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnErase(wxEraseEvent& event);

private:
    wxString m_url;
    bool m_isMail;

    wxDECLARE_EVENT_TABLE();
};
