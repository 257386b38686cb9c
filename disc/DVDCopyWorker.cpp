/*
 * Does the worker's agent-facing work: it reads the drive list into a locked table, resolves a
 * destination from a kind and a name, writes the burn command into the handler's parameter block,
 * and owns the burn, drive-list and eject threads. Drive-list reads and drive operations take
 * LockAgentRuns first, so agent runs never overlap. The burn thread object and the thread set are
 * touched only under m_threadLock, the message window under m_messageLock, and the table under
 * m_tableLock. SetDstInfo finds drives only in the table the last LoadCdromsInfo or TakeDriveTable
 * left, and FillDVDBurnParam then reads the destination and source.
 */
#include "DVDCopyWorker.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/window.h>

#include "AutoTools.h"
#include "CdromEjectThread.h"
#include "CdromInfoThread.h"
#include "CusterEvent.h"
#include "DVDCopyConfig.h"
#include "DVDBurnThread.h"
#include "DiscFacts.h"

namespace {

// False, with a line on standard error, when AgentPutText reports failure; every caller then
// abandons the whole command.
bool PutField(unsigned char* block, size_t offset, const char* text) {
    if (AgentPutText(block, offset, AGENT_TEXT_WIDTH, text)) return true;
    fprintf(stderr, "\nthe text is too long for the burn command: %s.\n", text);
    return false;
}

// Frees a burn thread object that is no longer the worker's: one whose system thread
// may still run is handed to the thread set, which joins it; any other is deleted at once.
void Retire(CDVDBurnThread* thread, DiscThreadSet& threads) {
    if (!thread) return;
    if (thread->NeedsJoin())
        threads.Add(thread);
    else
        delete thread;
}

}  // namespace

// An all-zero table has an empty first device name, so FindWriter finds nothing until a drive list
// has been stored.
CDVDCopyWorker::CDVDCopyWorker() { std::memset(m_table, 0, sizeof m_table); }

// The burn thread is stopped and deleted under the thread lock, then WaitAll joins the drive-list,
// eject and retired burn threads the set still holds.
CDVDCopyWorker::~CDVDCopyWorker() {
    std::lock_guard<std::mutex> guard(m_threadLock);
    if (m_burnThread) {
        m_burnThread->StopProcess();
        delete m_burnThread;
    }
    m_threads.WaitAll();
}

void CDVDCopyWorker::InitParam(void* window, const char* resultName) {
    {
        // The swap takes the lock a drive-list post holds, so a post to the old window under way
        // finishes before this returns, and none starts afterwards.
        std::lock_guard<std::mutex> guard(m_messageLock);
        m_messageWindow = static_cast<wxWindow*>(window);
    }
    // The parameter block is left alone: an agent run (a drive list read on its own
    // thread) may be filling it, and every run writes its own command into it.
    m_handler.SetResultName(resultName);
    m_handler.SetTouchFlag(window);
    std::lock_guard<std::mutex> guard(m_threadLock);
    // The previous burn thread is retired, not deleted, because its system thread may still be
    // running.
    Retire(m_burnThread, m_threads);
    m_burnThread = new CDVDBurnThread(this);
}

wxWindow* CDVDCopyWorker::MessageWindow() const {
    std::lock_guard<std::mutex> guard(m_messageLock);
    return m_messageWindow;
}

std::unique_lock<std::timed_mutex> CDVDCopyWorker::LockAgentRuns() {
    // With the lock deferred, try_lock_for waits at most m_agentRunWaitMs, by default the
    // handler's wait limit plus 5000 ms; on a timeout the returned lock owns nothing and callers
    // must check owns_lock.
    std::unique_lock<std::timed_mutex> lock(m_agentRuns, std::defer_lock);
    if (!lock.try_lock_for(std::chrono::milliseconds(m_agentRunWaitMs)))
        fprintf(stderr, "\nanother run of the disc agent did not end in time.\n");
    return lock;
}

int CDVDCopyWorker::LoadCdromsInfo() {
    // Each attempt publishes its result even when it fails: a failed read stores an all-zero table
    // and still posts EVT_DRIVE_LIST_READY, so after three failures the table is empty and -1 is
    // returned.
    for (int attempt = 0; attempt < DRIVE_LIST_ATTEMPTS; ++attempt) {
        CDROMINFOMINI records[DRIVE_TABLE_COUNT];
        std::memset(records, 0, sizeof records);
        bool read = false;
        {
            // The agent lock is released before the table and window locks are taken, so a slow
            // post never holds up another agent run.
            std::unique_lock<std::timed_mutex> runs = LockAgentRuns();
            read = runs.owns_lock() && m_handler.GetAllDVDDeviceInfo(records, DRIVE_TABLE_COUNT);
        }
        if (!read) std::memset(records, 0, sizeof records);
        TakeDriveTable(records);
        {
            std::lock_guard<std::mutex> guard(m_messageLock);
            PostCusterEvent(m_messageWindow, EVT_DRIVE_LIST_READY, 0);
        }
        if (read) return 0;
    }
    return -1;
}

void CDVDCopyWorker::TakeDriveTable(const CDROMINFOMINI* records) {
    std::lock_guard<std::mutex> guard(m_tableLock);
    std::memcpy(m_table, records, sizeof m_table);
}

void CDVDCopyWorker::CopyDriveTable(CDROMINFOMINI* records) const {
    std::lock_guard<std::mutex> guard(m_tableLock);
    std::memcpy(records, m_table, sizeof m_table);
}

bool CDVDCopyWorker::SetDstInfo(int kind, const char* name) {
    if (kind == 1 || kind == 2) {
        // With the NUL, a 99-byte path fits the 100-byte buffer; a 100-byte path is refused.
        if (!name || std::strlen(name) >= DESTINATION_PATH_SIZE) {
            fprintf(stderr, "\nthe destination path is longer than %zu bytes: %s.\n", DESTINATION_PATH_SIZE - 1,
                    name ? name : "");
            return false;
        }
        m_destinationType = kind == 1 ? DEST_FOLDER : DEST_ISO_FILE;
        std::strcpy(m_destinationPath, name);
        m_destination = m_destinationPath;
        return true;
    }
    if (kind != 0) return false;
    m_destinationType = DEST_DRIVE;
    CDROMINFOMINI record;
    if (!FindWriter(name, &record)) return false;
    // FindWriter already skipped device names of sizeof m_device bytes or more, so this copy and
    // its NUL fit m_device, and m_destination then points at the copy, not into the table.
    const std::string device(record.deviceName, strnlen(record.deviceName, sizeof record.deviceName));
    std::memcpy(m_device, device.c_str(), device.size() + 1);
    m_destination = m_device;
    m_freeBytes = record.freeBytes;
    m_discKind = record.discKind;
    // m_blank keeps the masked bit itself rather than 0 or 1; Blank() turns it into a bool.
    m_blank = record.discState & DRIVE_STATE_BLANK;
    m_displayName.assign(record.displayName, strnlen(record.displayName, sizeof record.displayName));
    return true;
}

// Scans the table under its lock up to the first record with an empty device name, skips records
// that are not counted writers, and matches the name against the device or display name, each cut
// at its field's end; a null name is searched for as the empty string.
bool CDVDCopyWorker::FindWriter(const char* name, CDROMINFOMINI* found) const {
    const std::string wanted = name ? name : "";
    std::lock_guard<std::mutex> guard(m_tableLock);
    for (const CDROMINFOMINI& record : m_table) {
        if (record.deviceName[0] == '\0') break;
        if (!IsCountedRecord(record) || !IsWriterRecord(record)) continue;
        // The file comes from another process: a device name that fills its whole field
        // has lost its NUL and would overrun our copy, so that record names no drive.
        const std::string device(record.deviceName, strnlen(record.deviceName, sizeof record.deviceName));
        const std::string display(record.displayName, strnlen(record.displayName, sizeof record.displayName));
        if (device.size() >= sizeof m_device) continue;
        if (wanted != device && wanted != display) continue;
        *found = record;
        return true;
    }
    return false;
}

bool CDVDCopyWorker::DriveFreeBytes(const char* name, uint64_t* bytes) const {
    CDROMINFOMINI record;
    if (!FindWriter(name, &record)) return false;
    *bytes = record.freeBytes;
    return true;
}

// On a failed create or run the object is deleted here; otherwise the set takes it, under the
// thread lock, and joins it later.
void CDVDCopyWorker::StartCdrmInfo() {
    auto* thread = new CCdromInfoThread(this);
    thread->SetEventTarget(MessageWindow());
    if (!thread->IsOk() || thread->Run() != wxTHREAD_NO_ERROR) {
        delete thread;
        return;
    }
    std::lock_guard<std::mutex> guard(m_threadLock);
    m_threads.Add(thread);
}

// Always returns false, so each check that ends in return Eject() reports the disc as not usable
// while the eject goes on in the background.
bool CDVDCopyWorker::Eject() {
    auto* thread = new CCdromEjectThread(this, m_destination);
    if (!thread->IsOk() || thread->Run() != wxTHREAD_NO_ERROR) {
        delete thread;
    } else {
        std::lock_guard<std::mutex> guard(m_threadLock);
        m_threads.Add(thread);
    }
    return false;
}

bool CDVDCopyWorker::CdromOperator(const char* drive, unsigned operation) {
    // The agent lock is held across all three attempts so that no other run can slip in between
    // them; when it cannot be had, nothing is tried.
    std::unique_lock<std::timed_mutex> runs = LockAgentRuns();
    if (!runs.owns_lock()) return false;
    for (int attempt = 0; attempt < DRIVE_OPERATION_ATTEMPTS; ++attempt)
        if (m_handler.CdromOperator(drive, static_cast<int>(operation))) return true;
    return false;
}

void CDVDCopyWorker::StartBurnProcess(const char* volumeName, std::string, const std::atomic<bool>* stopped) {
    std::lock_guard<std::mutex> guard(m_threadLock);
    if (stopped && *stopped) return;
    // A thread object runs once; after a burn the next one gets a fresh object with the
    // same target.
    if (!m_burnThread || m_burnThread->HasStarted()) {
        CDVDBurnThread* fresh = new CDVDBurnThread(this);
        // The fresh object takes over the old one's event target, so progress events keep going to
        // the window InitParam chose.
        if (m_burnThread) fresh->SetEventTarget(m_burnThread->EventTarget());
        Retire(m_burnThread, m_threads);
        m_burnThread = fresh;
    }
    m_burnThread->SetVolumeName(volumeName);
    m_burnThread->Start();
}

void CDVDCopyWorker::EndBurnProcess() {
    std::lock_guard<std::mutex> guard(m_threadLock);
    if (m_burnThread) m_burnThread->StopProcess();
}

CDVDCopyWorker::BurnState CDVDCopyWorker::Burn() const {
    std::lock_guard<std::mutex> guard(m_threadLock);
    BurnState state;
    // Without a burn thread the defaults are returned: not started, not running, pid -1.
    if (!m_burnThread) return state;
    state.started = m_burnThread->HasStarted();
    state.running = m_burnThread->IsRunning();
    state.agentPid = m_burnThread->AgentPid();
    return state;
}

bool CDVDCopyWorker::FillDVDBurnParam(const char* volumeName) {
    unsigned char* block = m_handler.ParamBlock();
    char source[AGENT_TEXT_WIDTH];
    // The source is converted to UTF-8 into a buffer one text field wide, and that converted path
    // is the one stat checks and every field receives.
    if (AutoToolsMacLocalToUTF8(m_sourcePath.c_str(), source, sizeof source) != 0) {
        fprintf(stderr, "\nthe source path does not fit the burn command: %s.\n", m_sourcePath.c_str());
        return false;
    }
    const char* volume = volumeName ? volumeName : "";
    struct stat st;
    // A failing stat makes both flags false, so a missing source ends in the last branch; a folder
    // destination also ends there.
    const bool isFile = stat(source, &st) == 0 && S_ISREG(st.st_mode);
    const bool isFolder = !isFile && stat(source, &st) == 0 && S_ISDIR(st.st_mode);
    uint64_t size = 0;
    bool measured = false;
    if (m_destinationType == DEST_DRIVE && isFile) {
        AgentPutI32(block, PARAM_COMMAND, AGENT_CMD_BURN_IMAGE);
        if (!PutField(block, PARAM_ARG1, source) || !PutField(block, PARAM_ARG2, m_destination)) return false;
        AgentPutI32(block, PARAM_BURN_FLAGS, 0);
        AgentPutU32(block, PARAM_BURN_MODE, 0x40000000u);
        measured = AutoGetFileSize(source, &size) == 0;
    } else if (m_destinationType == DEST_DRIVE && isFolder) {
        AgentPutI32(block, PARAM_COMMAND, AGENT_CMD_BURN_FOLDER);
        if (!PutField(block, PARAM_ARG1, source) || !PutField(block, PARAM_ARG3, source) ||
            !PutField(block, PARAM_ARG2, m_destination) || !PutField(block, PARAM_ARG4, volume))
            return false;
        measured = AutoGetPathSize(source, &size) == 0;
    } else if (m_destinationType == DEST_ISO_FILE) {
        AgentPutI32(block, PARAM_COMMAND, AGENT_CMD_WRITE_IMAGE);
        if (!PutField(block, PARAM_ARG1, source) || !PutField(block, PARAM_ARG3, source) ||
            !PutField(block, PARAM_ARG2, m_destinationPath) || !PutField(block, PARAM_ARG4, volume))
            return false;
        // The image is written into a work file of a name no file had, never into one the
        // user may keep beside it; without one the agent fails and says so.
        const std::string part = CDVDCopyConfig::g_config.MakeImagePart(m_destinationPath);
        // When the work file name does not fit its field, the work file is removed before the call
        // fails.
        if (!PutField(block, PARAM_ARG5, part.c_str())) {
            unlink(part.c_str());
            return false;
        }
        measured = AutoGetPathSize(source, &size) == 0;
    } else {
        fprintf(stderr, "\nnothing to burn: %s is neither an image file nor a folder, or the destination is a folder.\n",
                source);
        return false;
    }
    // A failed size measurement leaves m_jobSize at its earlier value rather than zeroing it.
    if (measured) m_jobSize = size;
    return true;
}

bool CDVDCopyWorker::OpenProgressBurn(bool) {
    // Hands on the destination type, free bytes and disc kind that SetDstInfo left and the job
    // size FillDVDBurnParam measured; the argument is ignored.
    return m_handler.OpenProgressBurn(static_cast<unsigned>(m_destinationType), m_freeBytes,
                                      static_cast<unsigned>(m_discKind), m_jobSize);
}
