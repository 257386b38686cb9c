#include "CdromEjectThread.h"

#include <cstring>

#include "DVDCopyWorker.h"

namespace {

constexpr unsigned EJECT_OPERATION = 8;

}  // namespace

CCdromEjectThread::CCdromEjectThread(CDVDCopyWorker* worker, const char* deviceName)
    : wxThread(wxTHREAD_JOINABLE), m_worker(worker) {
    // A device name longer than the copy would name another drive: such a thread ejects
    // nothing.
    if (deviceName && std::strlen(deviceName) < sizeof m_drive) std::strcpy(m_drive, deviceName);
    m_created = Create() == wxTHREAD_NO_ERROR;
}

CCdromEjectThread::~CCdromEjectThread() = default;

wxThread::ExitCode CCdromEjectThread::Entry() {
    if (m_worker && m_drive[0]) m_worker->CdromOperator(m_drive, EJECT_OPERATION);
    return nullptr;
}
