#pragma once
// The warning that the disk holding the temporary or destination folder has too little
// free space for the job, with the space needed. Main thread.
//
// ShowModal gives 1 for Retry (the caller measures again), -1 for Cancel and wxID_CANCEL
// for the close box; the caller gives the job up on everything but 1.
#include <wx/dialog.h>

class wxButton;
class wxStaticText;

class CTmpFolderWarnDialog : public wxDialog {
public:
    enum { ID_RETRY = 20054, ID_CANCEL = 20055 };
    enum { RESULT_RETRY = 1, RESULT_CANCEL = -1 };

    // `needed` is the space the job needs, in thousandths of a GiB (the unit the main
    // window shows as "MB").
    CTmpFolderWarnDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                         const wxSize& size, long style, int needed);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                long style);

    wxString WarningText() const;

private:
    void Init_Contorl();
    void OnYes(wxCommandEvent& event);
    void OnNo(wxCommandEvent& event);

    wxStaticText* m_warning = nullptr;
    wxButton* m_retry = nullptr;
    wxButton* m_cancel = nullptr;
    int m_needed;

    wxDECLARE_CLASS(CTmpFolderWarnDialog);
    wxDECLARE_EVENT_TABLE();
};
