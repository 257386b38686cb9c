#include "TmpFolderWarnDialog.h"

#include <wx/button.h>
#include <wx/stattext.h>

#include "Language.h"
#include "MessageBox.h"

wxIMPLEMENT_CLASS(CTmpFolderWarnDialog, wxDialog);

wxBEGIN_EVENT_TABLE(CTmpFolderWarnDialog, wxDialog)
    EVT_BUTTON(CTmpFolderWarnDialog::ID_RETRY, CTmpFolderWarnDialog::OnYes)
    EVT_BUTTON(CTmpFolderWarnDialog::ID_CANCEL, CTmpFolderWarnDialog::OnNo)
wxEND_EVENT_TABLE()

CTmpFolderWarnDialog::CTmpFolderWarnDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                           const wxPoint& pos, const wxSize& size, long style, int needed)
    : m_needed(needed) {
    Create(parent, id, title, pos, size, style);
}

bool CTmpFolderWarnDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                  const wxSize& size, long style) {
    if (!wxDialog::Create(parent, id, title, pos, size, style, "dialog")) return false;
    Init_Contorl();
    return true;
}

wxString CTmpFolderWarnDialog::WarningText() const {
    // The language text fills only its number slot, so a damaged file cannot break us.
    return LangFormat(MessageBoxText(LangText(30130)), static_cast<long>(m_needed));
}

void CTmpFolderWarnDialog::Init_Contorl() {
    SetClientSize(400, 200);
    CentreOnParent(wxBOTH);
    m_warning = new wxStaticText(this, wxID_ANY, WarningText(), wxPoint(10, 20), wxSize(350, 130), 0);
    m_retry = new wxButton(this, ID_RETRY, LangText(30114), wxPoint(50, 140), wxSize(100, 20));
    m_cancel = new wxButton(this, ID_CANCEL, LangText(30128), wxPoint(250, 140), wxSize(100, 20));
}

void CTmpFolderWarnDialog::OnYes(wxCommandEvent&) { EndModal(RESULT_RETRY); }
void CTmpFolderWarnDialog::OnNo(wxCommandEvent&) { EndModal(RESULT_CANCEL); }
