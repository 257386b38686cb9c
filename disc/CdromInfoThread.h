#pragma once
// Reads the drive list once off the main thread: the worker's LoadCdromsInfo (one
// EVT_DRIVE_LIST_READY per attempt), then one more EVT_DRIVE_LIST_READY to the target.
#include <wx/thread.h>

class CDVDCopyWorker;
class wxEvtHandler;

class CCdromInfoThread : public wxThread {
public:
    // Joinable; the system thread is created at once (IsOk tells whether it was). The
    // worker must outlive the thread (its thread set waits for it).
    explicit CCdromInfoThread(CDVDCopyWorker* worker);
    ~CCdromInfoThread() override;

    // Before Run. Null posts the last event nowhere.
    void SetEventTarget(wxEvtHandler* target) { m_target = target; }
    bool IsOk() const { return m_created; }

protected:
    ExitCode Entry() override;

private:
    wxEvtHandler* m_target = nullptr;
    CDVDCopyWorker* m_worker;
    bool m_created = false;
};
