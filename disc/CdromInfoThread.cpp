/*
 * A joinable toolkit thread that runs the worker's drive scan and then posts one
 * EVT_DRIVE_LIST_READY with value 0 to its target.
 */
#include "CdromInfoThread.h"

#include "CusterEvent.h"
#include "DVDCopyWorker.h"

CCdromInfoThread::CCdromInfoThread(CDVDCopyWorker* worker) : wxThread(wxTHREAD_JOINABLE), m_worker(worker) {
    m_created = Create() == wxTHREAD_NO_ERROR;
}

CCdromInfoThread::~CCdromInfoThread() = default;

wxThread::ExitCode CCdromInfoThread::Entry() {
    if (m_worker) m_worker->LoadCdromsInfo();
    PostCusterEvent(m_target, EVT_DRIVE_LIST_READY, 0);
    return nullptr;
}
