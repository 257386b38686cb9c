#pragma once
// The build's retry/ignore/cancel question (a missing source file, for instance), shown
// by the progress dialog while the generation thread waits for the answer. Main thread.
//
// ShowModal gives 1 for Retry, 0 for Ignore, 2 for Cancel and wxID_CANCEL for the close
// box; callers treat everything but 0 and 1 as cancel.
#include <wx/dialog.h>

class wxButton;

class CRetryIgnoreCancelDialog : public wxDialog {
public:
    enum { ID_RETRY = 20056, ID_CANCEL = 20057, ID_IGNORE = 20058 };
    enum { RESULT_IGNORE = 0, RESULT_RETRY = 1, RESULT_CANCEL = 2 };

    // `question` may hold the two characters "\n" where a line is to break.
    CRetryIgnoreCancelDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                             const wxSize& size, long style, const wxString& question);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                long style);

    // The question as it is drawn: one real line break per "\n", and more where a line
    // would run past the dialog's margins.
    wxString DrawnQuestion() const;

private:
    void Init_Contorl();
    void OnPaint(wxPaintEvent& event);
    void OnRetry(wxCommandEvent& event);
    void OnNo(wxCommandEvent& event);
    void OnIgnore(wxCommandEvent& event);

    wxButton* m_retry = nullptr;
    wxButton* m_cancel = nullptr;
    wxButton* m_ignore = nullptr;
    wxString m_question;
    wxString m_drawn;  // the question broken into the lines drawn, made by the layout

    wxDECLARE_CLASS(CRetryIgnoreCancelDialog);
    wxDECLARE_EVENT_TABLE();
};
