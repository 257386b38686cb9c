#pragma once
// The disc engine's front: the drive table the agent reports, the chosen destination (a
// drive, a folder or an image file), the checks whether the disc in the chosen drive can
// take the job, the wait-for-disc dialog, and the burn, drive-list and eject threads.
//
// Main thread, except where a member says otherwise. Notifications go to one message
// window at a time (InitParam): EVT_DRIVE_LIST_READY after every drive-list attempt and
// EVT_BURN_PROGRESS from the burn thread. Once InitParam has returned, no drive-list
// attempt posts to the window it replaced, so that window may then be destroyed.
//
// Agent runs share the fixed work files and the handler's one parameter block, so they
// are kept apart by one lock (LockAgentRuns): a run started while another is under way
// waits for it, at most a little longer than one run may take.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include <wx/string.h>

#include "DiscAgentProtocol.h"
#include "DiscDestination.h"
#include "DiscThreadSet.h"
#include "ProcessHandler.h"

class CDVDBurnThread;
class wxWindow;
struct WAITDLGCBACK;

class CDVDCopyWorker {
public:
    // Language texts of the checks.
    static constexpr unsigned long STATUS_CHECKING = 0x860418;  // dialog table
    static constexpr int ASK_OVERWRITE = 30116;
    static constexpr int ASK_UNUSABLE = 30153;
    static constexpr int STATUS_UNUSABLE = 30154;
    static constexpr int ASK_TOO_SMALL = 30155;
    static constexpr int STATUS_TOO_SMALL = 30156;
    static constexpr int ASK_NO_DISC = 30167;
    static constexpr int DUAL_LAYER_MISMATCH = 30175;
    // No writer is listed: a burn to a disc is refused at once rather than waiting for a
    // disc that no drive could take.
    static constexpr int NO_WRITER = 30260;

    static constexpr size_t DESTINATION_PATH_SIZE = 100;
    static constexpr int DRIVE_LIST_ATTEMPTS = 3;
    static constexpr int DRIVE_OPERATION_ATTEMPTS = 3;

    CDVDCopyWorker();
    // Stops a running burn and waits for every thread of the worker.
    ~CDVDCopyWorker();
    CDVDCopyWorker(const CDVDCopyWorker&) = delete;
    CDVDCopyWorker& operator=(const CDVDCopyWorker&) = delete;

    // Makes `window` (a wxWindow*) the message window and prepares a new burn thread that
    // reports to it. Call while no burn runs. Waits for a drive-list post under way to the
    // window it replaces.
    void InitParam(void* window, const char* resultName);

    // Reads the drive list, up to three attempts, posting EVT_DRIVE_LIST_READY after each.
    // 0 when a list was read, -1 (and an empty table) otherwise. Any thread.
    int LoadCdromsInfo();

    // kind 0: the drive whose device or display name is `name` (a counted writer), kind 1:
    // the folder `name`, kind 2: the image file `name`. False, with nothing changed but the
    // destination type for kind 0, when no drive matches; false with nothing changed when
    // a path does not fit the destination path (it is never cut) or the kind is unknown.
    bool SetDstInfo(int kind, const char* name);

    // Re-reads the drives and decides whether the chosen drive's disc can take the job,
    // asking the user where the answer is the user's. True when it can. An unusable disc
    // is ejected in the background (the call returns false at once). Blocks while the
    // drive list is read.
    bool RefreshDVDDstAsyn(bool refresh, bool ask);

    // The wait-for-disc dialog, modal; true when it closed because a fitting disc is in.
    // `over`: the dialog the wait is shown over, which it covers; else the message window.
    bool CreateWaitDialog(bool fromDialog, wxWindow* over = nullptr);

    // The free bytes of the disc in the drive that SetDstInfo(0, name) would choose, as the
    // last drive list found them; false when no listed writer has that name. The
    // destination is left as it is.
    bool DriveFreeBytes(const char* name, uint64_t* bytes) const;

    // Reads the drive list on a thread of its own.
    void StartCdrmInfo();

    // Starts a burn of the source path to the destination on the burn thread. The volume
    // name (at most 99 bytes) names a folder's image. The second argument is not used.
    // Any thread. `stopped`, when given, is the job's stop word: it is read under the lock
    // EndBurnProcess takes, so a caller that sets it and then calls EndBurnProcess, from
    // any thread and at any moment, either keeps this burn from starting or ends it.
    void StartBurnProcess(const char* volumeName, std::string unused = std::string(),
                          const std::atomic<bool>* stopped = nullptr);
    // Stops a running burn and returns once its thread has ended; no event follows. Any
    // thread but the burn thread.
    void EndBurnProcess();

    // The burn as it is now. Any thread.
    struct BurnState {
        bool started = false;  // a burn was started since the last InitParam
        bool running = false;  // its thread still runs
        int agentPid = -1;     // the agent it runs, or -1
    };
    BurnState Burn() const;

    // Writes the burn command for the destination into the handler's block: an image
    // file (by what the source is on disk) or a DVD folder to a drive, or a folder to an
    // image file; measures the job size. False when the source is neither a file nor a
    // folder, a path does not fit its field, or the destination is a folder. Burn thread.
    bool FillDVDBurnParam(const char* volumeName);
    bool OpenProgressBurn(bool unused);
    int CloseProgress() { return m_handler.CloseProgress(); }
    int CurProgress() { return m_handler.GetCurProgress(); }

    // Ejects the drive's disc: the agent's eject command, up to three attempts. Any thread.
    bool CdromOperator(const char* drive, unsigned operation);

    // A lock on the agent's work files; not owned when it could not be had in time.
    std::unique_lock<std::timed_mutex> LockAgentRuns();
    // How long a run waits for another to end (tests shorten it with the handler's).
    void SetAgentRunWaitMs(int ms) { m_agentRunWaitMs = ms; }

    CProcessHandler& Handler() { return m_handler; }
    wxWindow* MessageWindow() const;

    // A copy of the drive table as the last drive list left it.
    void CopyDriveTable(CDROMINFOMINI* records) const;
    // Replaces the drive table by `records` (DRIVE_TABLE_COUNT of them) as the agent's
    // result file gave them; nothing in them is trusted. Any thread.
    void TakeDriveTable(const CDROMINFOMINI* records);

    const wxString& StatusText() const { return m_statusText; }
    int DestinationType() const { return m_destinationType; }
    // The chosen drive's device name, or the destination path.
    const char* Destination() const { return m_destination; }
    int DiscKind() const { return m_discKind; }
    uint64_t FreeBytes() const { return m_freeBytes; }
    bool Blank() const { return m_blank != 0; }
    const std::string& DisplayName() const { return m_displayName; }

    // The job the disc checks and the burn are for. Main thread, except the job size,
    // which the generation thread (the built folder) and the burn thread (what it writes)
    // also set, and the source path, which the burn thread reads once the burn starts.
    // Bytes the burn will write.
    uint64_t JobSize() const { return m_jobSize; }
    void SetJobSize(uint64_t bytes) { m_jobSize = bytes; }
    // The DVD folder or image file to burn. Set it while no burn runs.
    const std::string& SourcePath() const { return m_sourcePath; }
    void SetSourcePath(const std::string& path) { m_sourcePath = path; }
    // The job is meant for a single-layer disc.
    void SetSingleLayer(bool singleLayer) { m_singleLayer = singleLayer; }
    // The user agreed to write to the non-blank disc.
    bool Accepted() const { return m_accepted; }
    void SetAccepted(bool accepted) { m_accepted = accepted; }
    // The wait-for-disc dialog re-checks the disc (a dual-layer mismatch is refused then).
    bool FromWaitDialog() const { return m_fromWaitDialog; }
    void SetFromWaitDialog(bool fromWaitDialog) { m_fromWaitDialog = fromWaitDialog; }

private:
    // The table's record of the counted writer whose device or display name is `name`.
    bool FindWriter(const char* name, CDROMINFOMINI* found) const;
    bool CheckRefreshed();
    bool CheckForBurn(bool ask);
    bool Ask(int message);
    bool Eject();
    bool DualLayerMismatch() const;

    wxString m_statusText;
    mutable std::mutex m_tableLock;  // the table is also written by the drive-list thread
    CDROMINFOMINI m_table[DRIVE_TABLE_COUNT];
    CProcessHandler m_handler;
    std::timed_mutex m_agentRuns;
    int m_agentRunWaitMs = CProcessHandler::DEFAULT_WAIT_LIMIT_MS + 5000;
    // The drive-list thread reads the message window while the main thread may hand it to
    // another window: a post holds the lock, so it never reaches a window already replaced.
    mutable std::mutex m_messageLock;
    wxWindow* m_messageWindow = nullptr;
    int m_destinationType = DEST_DRIVE;
    const char* m_destination = "";
    // The chosen drive's device name is kept as a copy: a later drive list may put
    // another drive at the same place in the table.
    char m_device[DRIVE_DEVICE_WIDTH] = {};
    char m_destinationPath[DESTINATION_PATH_SIZE] = {};
    int m_discKind = DISC_KIND_NONE;
    // The burn may be started on the generation thread while the main thread stops it or
    // starts a drive list: the burn thread object and the thread set are only touched
    // under this lock, and nothing the burn thread runs takes it.
    mutable std::mutex m_threadLock;
    CDVDBurnThread* m_burnThread = nullptr;  // under m_threadLock
    uint64_t m_freeBytes = 0;
    std::string m_displayName;
    int m_blank = 0;
    DiscThreadSet m_threads;  // drive-list and eject threads, and replaced burn threads; under m_threadLock
    std::atomic<uint64_t> m_jobSize{0};
    std::string m_sourcePath;
    bool m_accepted = false;
    bool m_singleLayer = true;
    bool m_fromWaitDialog = false;
};

// The worker's wait-for-disc callback: fills the record from the worker and, when the
// record asks for it, checks the disc again (RefreshDVDDstAsyn with refresh). `user`
// points to a record whose first member is the CDVDCopyWorker*. Main thread.
int WaitDlgCallBack(void* user, WAITDLGCBACK* record);
