#pragma once
// Ejects the disc of one drive off the main thread; the result is not reported.
#include <wx/thread.h>

#include "DiscAgentProtocol.h"

class CDVDCopyWorker;

class CCdromEjectThread : public wxThread {
public:
    // Joinable; copies the device name (a drive record's, at most 3 bytes) and creates
    // the system thread at once (IsOk tells whether it was). The worker must outlive the
    // thread (its thread set waits for it).
    CCdromEjectThread(CDVDCopyWorker* worker, const char* deviceName);
    ~CCdromEjectThread() override;

    bool IsOk() const { return m_created; }

protected:
    ExitCode Entry() override;

private:
    CDVDCopyWorker* m_worker;
    char m_drive[10] = {};
    bool m_created = false;
};
