#pragma once
// One disc operation = one run of the disc agent. Fills the parameter block, writes the
// parameter file, starts the agent, and either waits for its end and reads its result
// file, or returns at once with a status word the caller polls (AgentRunStatus).
//
// Not locked: the one parameter block and the fixed work files allow one run at a time
// per application, which the callers keep apart. Failures are written to standard error.
#include <atomic>
#include <cstdint>

#include "AgentLauncher.h"
#include "DiscAgentProtocol.h"

struct DVDCopyProgress;

class CProcessHandler {
public:
    static constexpr int DEFAULT_WAIT_LIMIT_MS = 10000;   // drive list and eject
    static constexpr int DEFAULT_START_LIMIT_MS = 30000;  // until a started agent reports

    CProcessHandler();
    ~CProcessHandler();
    CProcessHandler(const CProcessHandler&) = delete;
    CProcessHandler& operator=(const CProcessHandler&) = delete;

    // Zeroes the block and writes its header (marker, shared file, default result
    // file, application folder).
    void InitParam();
    // The owner the launcher's callback gets, and the result name: any thread, also
    // while a run is under way (the next run takes them).
    void SetTouchFlag(void* owner) { m_owner = owner; }
    void SetMarker(uint32_t marker) { m_marker = marker; }
    void SetResultName(const char* name) { m_resultName = name; }

    // Command 11: the drive records into `records` (room for `count`). True when the
    // agent succeeded and wrote a non-empty result file.
    bool GetAllDVDDeviceInfo(CDROMINFOMINI* records, int count);
    // Command 8: ejects the drive's disc, whatever `operation` says.
    bool CdromOperator(const char* drive, int operation);
    // Command 9 on a DVD folder or image: returns the agent's process id once it has
    // reported (0 when it ended first), or -1; *status follows the run.
    int StartSrcInfoProc(const char* path, unsigned value, std::atomic<int>* status);
    // Starts the burn command already written into the block, the agent's output
    // appended to `logPath`. Process id as StartSrcInfoProc.
    int StartProcessEx(const char* resultPath, const char* logPath, std::atomic<int>* status);
    // Starts `command` with the block as it is; process id as StartSrcInfoProc.
    int StartProcess(const char* resultPath, unsigned command, std::atomic<int>* status);
    // Runs `command`, waits at most `limitMs` for its end (a run still going then is
    // killed) and reads the result file into `buffer` (null: no result expected).
    bool ExecProcessAndReadResult(const char* resultPath, unsigned command, char* buffer, int size, int limitMs);
    // True for a null buffer; otherwise true when the file gave more than 0 bytes.
    static bool ReadResult(const char* path, char* buffer, int size);

    // The launcher's callback: forwards information and progress messages to the open
    // progress model. Reader thread.
    static int StaticDisplay(void* owner, unsigned message, const DVDCOPYSHRMEM* shared);

    // The process-wide burn progress model (one at a time; opening replaces the last).
    bool OpenProgressBurn(unsigned destinationType, uint64_t freeBytes, unsigned discKind, uint64_t jobBytes);
    int CloseProgress();
    int GetCurProgress();

    // The block the burn commands are written into (AGENT_PARAM_BLOCK_SIZE bytes).
    unsigned char* ParamBlock() { return m_block; }

    // Time limits, shortened by tests.
    void SetWaitLimitMs(int ms) { m_waitLimitMs = ms; }
    void SetStartLimitMs(int ms) { m_startLimitMs = ms; }

private:
    bool WriteHeader(const char* resultPath, unsigned command);
    bool WriteParamFile();
    int Start(const char* resultPath, const char* logPath, std::atomic<int>* status);
    void ZeroBlock();

    uint32_t m_marker = AGENT_MARKER_WORD;
    unsigned char* m_block;
    std::atomic<const char*> m_resultName{nullptr};
    std::atomic<void*> m_owner{nullptr};
    int m_waitLimitMs = DEFAULT_WAIT_LIMIT_MS;
    int m_startLimitMs = DEFAULT_START_LIMIT_MS;
};
