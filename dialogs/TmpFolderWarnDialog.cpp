#include "TmpFolderWarnDialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/stattext.h>

#include "Language.h"
#include "MessageBox.h"
#include "TextWrap.h"

namespace {
constexpr unsigned long NO_SPACE_TEXT = 30130;            // "%d" the MB the job needs
constexpr unsigned long NO_SPACE_IN_FOLDERS_TEXT = 30321;  // "%s" the lines of the folders lacking room
constexpr unsigned long FOLDER_LACKS_SPACE_TEXT = 30322;   // "%s" a folder, "%d" the MB needed there
}

wxIMPLEMENT_CLASS(CTmpFolderWarnDialog, wxDialog);

wxBEGIN_EVENT_TABLE(CTmpFolderWarnDialog, wxDialog)
    EVT_BUTTON(CTmpFolderWarnDialog::ID_RETRY, CTmpFolderWarnDialog::OnYes)
    EVT_BUTTON(CTmpFolderWarnDialog::ID_CANCEL, CTmpFolderWarnDialog::OnNo)
wxEND_EVENT_TABLE()

CTmpFolderWarnDialog::CTmpFolderWarnDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                           const wxPoint& pos, const wxSize& size, long style, int needed,
                                           const std::vector<wxString>& lacking)
    : m_needed(needed), m_lacking(lacking) {
    Create(parent, id, title, pos, size, style);
}

bool CTmpFolderWarnDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                  const wxSize& size, long style) {
    if (!wxDialog::Create(parent, id, title, pos, size, style, "dialog")) return false;
    Init_Contorl();
    return true;
}

wxString CTmpFolderWarnDialog::WarningText() const {
    // The language texts fill only their own slots, so a damaged file cannot break us; the
    // line rule applies to the texts alone, never to a folder's name.
    if (m_lacking.empty()) return LangFormat(MessageBoxText(LangText(NO_SPACE_TEXT)), static_cast<long>(m_needed));
    const wxString needed = wxString::Format("%d", m_needed);
    wxString folders;
    for (const wxString& folder : m_lacking) {
        if (!folders.empty()) folders += "\n\n";
        folders += LangFormatList(MessageBoxText(LangText(FOLDER_LACKS_SPACE_TEXT)), {folder, needed});
    }
    return LangFormat(MessageBoxText(LangText(NO_SPACE_IN_FOLDERS_TEXT)), folders);
}

void CTmpFolderWarnDialog::Init_Contorl() {
    m_warning = new wxStaticText(this, wxID_ANY, WarningText(), wxPoint(10, 20));
    // The warning breaks its lines within its width, and the buttons sit below however
    // many lines it takes.
    m_warning->SetLabelText(WrapText(WarningText(), 350, m_warning));
    // Its lines as drawn in its font may stand taller than the toolkit's best size (lines
    // of Chinese or Japanese beside empty ones): the label takes the taller.
    const int height = std::max(m_warning->GetBestSize().y, DrawnTextSize(m_warning).y);
    m_warning->SetSize(350, std::max(height, 20));
    const int buttonsY = std::max(140, 20 + m_warning->GetSize().y + 10);
    m_retry = new wxButton(this, ID_RETRY, LangText(DIALOG_RETRY_TEXT), wxPoint(50, buttonsY), wxSize(100, 20), wxBU_EXACTFIT);
    m_cancel = new wxButton(this, ID_CANCEL, LangText(DIALOG_CANCEL_TEXT), wxPoint(250, buttonsY), wxSize(100, 20), wxBU_EXACTFIT);
    for (wxButton* button : {m_retry, m_cancel}) button->SetSize(std::max(100, button->GetBestSize().x), 20);
    m_cancel->Move(std::max(250, m_retry->GetRect().GetRight() + 20), buttonsY);
    SetClientSize(std::max(400, m_cancel->GetRect().GetRight() + 50), std::max(200, buttonsY + 20 + 40));
    CentreOnParent(wxBOTH);
}

void CTmpFolderWarnDialog::OnYes(wxCommandEvent&) { EndModal(RESULT_RETRY); }
void CTmpFolderWarnDialog::OnNo(wxCommandEvent&) { EndModal(RESULT_CANCEL); }
