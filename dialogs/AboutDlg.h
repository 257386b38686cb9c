#pragma once
// The About box: the skin's background picture with the product title and version, the
// copyright line and a link to the maker's web site, all from the application
// information. No buttons; the close box ends it with wxID_CANCEL. Main thread.
#include <wx/dialog.h>
#include <wx/font.h>

class CStaticLink;
class wxStaticText;

class CAboutDlg : public wxDialog {
public:
    static constexpr int DIALOG_ID = 111;
    static constexpr int CAPTION_TEXT = 30157;

    // `picturePath` is loaded on every paint; `font` is the caller's pop-up font.
    CAboutDlg(wxWindow* parent, const wxString& picturePath, const wxFont& font);
    ~CAboutDlg() override;

    void OnPaint(wxPaintEvent& event);

    wxStaticText* VersionLabel() const { return m_version; }
    wxStaticText* CopyrightLabel() const { return m_copyright; }
    CStaticLink* Link() const { return m_link; }

private:
    wxStaticText* m_version = nullptr;
    wxStaticText* m_copyright = nullptr;
    CStaticLink* m_link = nullptr;
    wxString m_picturePath;

    wxDECLARE_EVENT_TABLE();
};
