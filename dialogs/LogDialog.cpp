/*
 * Builds the message list: the constructor keeps the lines, then Create makes the toolkit window,
 * lays out a fixed-size text field with its label, and fills the field.
 */
#include "LogDialog.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "DialogSkin.h"

wxIMPLEMENT_CLASS(CLogDialog, wxDialog);

CLogDialog::CLogDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                       const wxSize& size, long style, const wxArrayString& lines)
    : m_lines(lines) {
    Create(parent, id, title, pos, size, style);
}

// Both controls are children of this dialog; they are deleted here, in the destructor body, before
// the base window's destructor runs.
CLogDialog::~CLogDialog() {
    delete m_text;
    delete m_label;
}

bool CLogDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                        const wxSize& size, long style) {
    if (!wxDialog::Create(parent, id, title, pos, size, style, "dialog")) return false;
    Init_Contorl();
    return true;
}

void CLogDialog::Init_Contorl() {
    SetClientSizeOnce(this, wxSize(400, 450));
    Centre(wxBOTH);
    m_text = new wxTextCtrl(this, wxID_ANY, " ", wxPoint(20, 30), wxSize(370, 380), wxTE_MULTILINE,
                            wxDefaultValidator, "text");
    // As wide as the field under it: a label reaching past the window's right edge would
    // cut a longer translation there.
    m_label = new wxStaticText(this, wxID_ANY, LangText(LABEL_TEXT), wxPoint(20, 0), wxSize(370, 20), 0,
                               "staticText");
    // The field starts with the single space it was created with; each line is appended after it
    // and ends with a newline.
    for (const wxString& line : m_lines) m_text->AppendText(line + "\n");
}
