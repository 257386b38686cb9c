#include "RetryIgnoreCancelDialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/dcclient.h>

#include "Language.h"
#include "MessageBox.h"
#include "TextWrap.h"

wxIMPLEMENT_CLASS(CRetryIgnoreCancelDialog, wxDialog);

wxBEGIN_EVENT_TABLE(CRetryIgnoreCancelDialog, wxDialog)
    EVT_PAINT(CRetryIgnoreCancelDialog::OnPaint)
    EVT_BUTTON(CRetryIgnoreCancelDialog::ID_RETRY, CRetryIgnoreCancelDialog::OnRetry)
    EVT_BUTTON(CRetryIgnoreCancelDialog::ID_CANCEL, CRetryIgnoreCancelDialog::OnNo)
    EVT_BUTTON(CRetryIgnoreCancelDialog::ID_IGNORE, CRetryIgnoreCancelDialog::OnIgnore)
wxEND_EVENT_TABLE()

CRetryIgnoreCancelDialog::CRetryIgnoreCancelDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                                   const wxPoint& pos, const wxSize& size, long style,
                                                   const wxString& question)
    : m_question(question) {
    Create(parent, id, title, pos, size, style);
}

bool CRetryIgnoreCancelDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                      const wxSize& size, long style) {
    if (!wxDialog::Create(parent, id, title, pos, size, style, "dialog")) return false;
    Init_Contorl();
    return true;
}

void CRetryIgnoreCancelDialog::Init_Contorl() {
    m_retry = new wxButton(this, ID_RETRY, LangText(DIALOG_RETRY_TEXT), wxPoint(20, 100), wxSize(80, 20), wxBU_EXACTFIT);
    m_cancel = new wxButton(this, ID_CANCEL, LangText(DIALOG_CANCEL_TEXT), wxPoint(140, 100), wxSize(80, 20), wxBU_EXACTFIT);
    m_ignore = new wxButton(this, ID_IGNORE, LangText(DIALOG_IGNORE_TEXT), wxPoint(240, 100), wxSize(80, 20), wxBU_EXACTFIT);
    // A button grows to its text (translations run longer than English; the exact-fit best
    // size leaves out the theme's least width), keeping at least
    // the usual size; the row keeps its gaps and the dialog widens when the row needs it.
    int x = 0;
    for (wxButton* button : {m_retry, m_cancel, m_ignore}) {
        const wxSize best = button->GetBestSize();
        x = std::max(x, button->GetPosition().x);
        button->SetSize(x, 100, std::max(80, best.x), 20);
        x += button->GetSize().x + 20;
    }
    const int width = std::max(400, x + 60);
    // The question breaks its lines within the dialog's margins (a path or a translation
    // runs wider than the dialog), and the buttons move down below however many lines it
    // takes.
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    m_drawn = WrapText(MessageBoxText(m_question), width - 40, dc);
    const int buttonsY = std::max(100, 20 + dc.GetMultiLineTextExtent(m_drawn).y + 20);
    for (wxButton* button : {m_retry, m_cancel, m_ignore}) button->Move(button->GetPosition().x, buttonsY);
    SetClientSize(width, buttonsY + 50);
    CentreOnParent(wxBOTH);
}

wxString CRetryIgnoreCancelDialog::DrawnQuestion() const { return m_drawn; }

void CRetryIgnoreCancelDialog::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    // In the font the lines were broken for; DrawText breaks the lines itself, so every
    // repaint shows the whole question.
    dc.SetFont(GetFont());
    dc.DrawText(m_drawn, 20, 20);
}

void CRetryIgnoreCancelDialog::OnRetry(wxCommandEvent&) { EndModal(RESULT_RETRY); }
void CRetryIgnoreCancelDialog::OnNo(wxCommandEvent&) { EndModal(RESULT_CANCEL); }
void CRetryIgnoreCancelDialog::OnIgnore(wxCommandEvent&) { EndModal(RESULT_IGNORE); }
