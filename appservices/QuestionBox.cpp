#include "QuestionBox.h"

#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

#include "AppInfo.h"
#include "MessageBox.h"

int CQuestionBox::Ask(wxWindow* parent, const wxString& message) {
    wxGenericMessageDialog box(parent, MessageBoxText(message), PRODUCT_TITLE, wxYES_NO | wxICON_QUESTION);
    SetMessageBoxButtonWords(box, wxYES_NO);
    // A box without Cancel would ignore Escape; the user who leaves the question means No.
    box.SetEscapeId(wxID_NO);
    m_open = &box;
    const int answer = box.ShowModal();
    m_open = nullptr;
    return answer;
}

void CQuestionBox::Withdraw() {
    if (m_open && m_open->IsModal()) m_open->EndModal(wxID_CANCEL);
}
