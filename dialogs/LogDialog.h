#pragma once
// The message list: a fixed 400 x 450 window listing text lines (the files that could not
// be added) under a label. No buttons; the close box ends it with wxID_CANCEL. Main thread.
#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxStaticText;
class wxTextCtrl;

class CLogDialog : public wxDialog {
public:
    static constexpr int LABEL_TEXT = 30143;

    CLogDialog() = default;
    // The position and size given are replaced by the layout.
    CLogDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
               long style, const wxArrayString& lines);
    ~CLogDialog() override;

    // False, leaving the window without controls, when the toolkit refuses the window.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                long style);
    void Init() {}
    void Init_Contorl();

    wxTextCtrl* TextField() const { return m_text; }
    wxStaticText* Label() const { return m_label; }

private:
    wxTextCtrl* m_text = nullptr;
    wxStaticText* m_label = nullptr;
    wxArrayString m_lines;

    wxDECLARE_CLASS(CLogDialog);
};
