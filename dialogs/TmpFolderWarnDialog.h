#pragma once
// The warning that the disks holding the temporary or destination folder have too little
// free space for the job, naming each such folder with the space needed there. Main thread.
//
// ShowModal gives 1 for Retry (the caller measures again), -1 for Cancel and wxID_CANCEL
// for the close box; the caller gives the job up on everything but 1.
#include <vector>

#include <wx/dialog.h>

class wxButton;
class wxStaticText;

class CTmpFolderWarnDialog : public wxDialog {
public:
    enum { ID_RETRY = 20054, ID_CANCEL = 20055 };
    enum { RESULT_RETRY = 1, RESULT_CANCEL = -1 };

    // `needed` is the space the job needs on a folder's disk, in thousandths of a GiB (the
    // unit the main window shows as "MB"); `lacking` names the folders whose disks lack it.
    // Without folders the warning gives the amount alone.
    CTmpFolderWarnDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                         const wxSize& size, long style, int needed, const std::vector<wxString>& lacking = {});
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
    std::vector<wxString> m_lacking;

    wxDECLARE_CLASS(CTmpFolderWarnDialog);
    wxDECLARE_EVENT_TABLE();
};
