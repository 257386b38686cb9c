/*
 * Runs the disc agent once per operation. Each command method first zeroes the shared parameter
 * block and puts in its arguments. WriteHeader then adds the marker, the command and the file
 * names, WriteParamFile writes the block to disk, and the launcher starts the agent with a status
 * word. ExecProcessAndReadResult polls that word every 50 ms against a deadline and reads the
 * result file; the Start paths return the process id and leave the polling to the caller. Agent
 * messages reach StaticDisplay, which feeds the one progress model kept at file level under its
 * mutex.
 */
#include "ProcessHandler.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

#include "AppPref.h"
#include "AutoTools.h"
#include "RunFolder.h"
#include "DVDCopyProgress.h"

namespace {

// The open burn progress model, shared by every handler. The lock keeps a message on the
// reader thread from using a model that the burn thread is closing.
std::mutex g_progressLock;
DVDCopyProgress* g_progress = nullptr;

constexpr int POLL_MS = 50;

// The agent's FIFOs lie beside the other work files, in this run's private folder.
std::string FifoFolder() { return RunFolder(); }

// Logs the text AgentPutText refused; callers that check the result give up on the run.
bool PutText(unsigned char* block, size_t offset, size_t width, const char* text) {
    if (AgentPutText(block, offset, width, text)) return true;
    fprintf(stderr, "\nthe text is too long for the disc agent's parameter file: %s.\n", text ? text : "");
    return false;
}

// Removing an old result first means a result file present after the run comes from this run.
void RemoveStaleResult(const char* resultPath) {
    if (resultPath && *resultPath) unlink(resultPath);
}

void Nap() { std::this_thread::sleep_for(std::chrono::milliseconds(POLL_MS)); }

}  // namespace

CProcessHandler::CProcessHandler() : m_block(new unsigned char[AGENT_PARAM_BLOCK_SIZE]()) {}

CProcessHandler::~CProcessHandler() { delete[] m_block; }

void CProcessHandler::ZeroBlock() { std::memset(m_block, 0, AGENT_PARAM_BLOCK_SIZE); }

// Unlike WriteHeader, this leaves the command field zero and names the default result file.
void CProcessHandler::InitParam() {
    ZeroBlock();
    AgentPutU32(m_block, PARAM_MARKER, m_marker);
    PutText(m_block, PARAM_SHARED_FILE, AGENT_TEXT_WIDTH, gpcbSHRMEM_STRING_FILE);
    PutText(m_block, PARAM_RESULT_FILE, AGENT_TEXT_WIDTH, gpcbOUTPUT_FILENAME);
    PutText(m_block, PARAM_APP_FOLDER, AGENT_TEXT_WIDTH, FifoFolder().c_str());
}

// Writes only the header fields over the block, so the arguments the caller put in survive. Fails
// when any text does not fit its field.
bool CProcessHandler::WriteHeader(const char* resultPath, unsigned command) {
    AgentPutU32(m_block, PARAM_MARKER, m_marker);
    AgentPutI32(m_block, PARAM_COMMAND, static_cast<int32_t>(command));
    return PutText(m_block, PARAM_SHARED_FILE, AGENT_TEXT_WIDTH, gpcbSHRMEM_STRING_FILE) &&
           PutText(m_block, PARAM_RESULT_FILE, AGENT_TEXT_WIDTH, resultPath ? resultPath : "") &&
           PutText(m_block, PARAM_APP_FOLDER, AGENT_TEXT_WIDTH, FifoFolder().c_str());
}

// The file is made afresh so that it is ours and private whatever lay there before.
bool CProcessHandler::WriteParamFile() {
    unlink(gpcbPARAM_FILENAME);
    return AutoWriteFile(gpcbPARAM_FILENAME, reinterpret_cast<const char*>(m_block),
                         static_cast<int>(AGENT_PARAM_BLOCK_SIZE), 0600) == 0;
}

bool CProcessHandler::ExecProcessAndReadResult(const char* resultPath, unsigned command, char* buffer, int size,
                                               int limitMs) {
    // The launcher writes both of these while this function polls them. Status starts as failed,
    // so a run that never reports counts as a failure.
    std::atomic<int> status{AGENT_RUN_FAILED};
    std::atomic<int> pid{0};
    // Order matters: the header goes into the block, the stale result is removed, and only then is
    // the file the agent reads written.
    if (!WriteHeader(resultPath, command)) return false;
    RemoveStaleResult(resultPath);
    if (!WriteParamFile()) return false;

    AgentCommand agent;
    agent.argv = {gpcbEXEC_FILENAME, gpcbPARAM_FILENAME};
    agent.startLimitMs = limitMs;
    agent.pollMs = POLL_MS;
    // The deadline counts from before the launch, so the launcher's own start wait is part of
    // limitMs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    const std::string fifoFolder = FifoFolder();
    if (RadAzazUvoziCreateProcess(fifoFolder.c_str(), agent, m_block, StaticDisplay, m_owner, &pid, &status) != 0)
        return false;
    while (status == AGENT_RUN_RUNNING) {
        if (std::chrono::steady_clock::now() >= deadline) {
            fprintf(stderr, "\nthe disc agent exceeded its time limit: %s.\n", AgentCommandText(agent).c_str());
            // After the kill, the wait goes on until the status leaves RUNNING, because status and
            // pid are locals the launcher still writes into.
            KillAgentProcess(pid);
            while (status == AGENT_RUN_RUNNING) Nap();
            return false;
        }
        Nap();
    }
    // Only a clean finish goes on to read the result.
    if (status != AGENT_RUN_FINISHED) return false;
    return ReadResult(resultPath, buffer, size);
}

bool CProcessHandler::ReadResult(const char* path, char* buffer, int size) {
    if (!buffer) return true;
    int length = 0;
    // An empty result file counts as a failure even when the read itself succeeds.
    return AutoReadFile(path, buffer, size, &length) == 0 && length > 0;
}

bool CProcessHandler::GetAllDVDDeviceInfo(CDROMINFOMINI* records, int count) {
    if (!records || count <= 0) return false;
    ZeroBlock();
    // The room given to the reader is count records of DRIVE_RECORD_SIZE bytes each.
    return ExecProcessAndReadResult(gpcbALL_DVD_INFO_OUTPUT_FILE, AGENT_CMD_LIST_DRIVES,
                                    reinterpret_cast<char*>(records), count * static_cast<int>(DRIVE_RECORD_SIZE),
                                    m_waitLimitMs);
}

bool CProcessHandler::CdromOperator(const char* drive, int operation) {
    ZeroBlock();
    if (!PutText(m_block, PARAM_ARG1, AGENT_TEXT_WIDTH, drive)) return false;
    AgentPutI32(m_block, PARAM_EJECT_OP, AGENT_DRIVE_OP_EJECT);  // the only operation there is
    // An empty result path: RemoveStaleResult skips it and, with a null buffer, no result is read.
    return ExecProcessAndReadResult("", AGENT_CMD_DRIVE, nullptr, 0, m_waitLimitMs);
}

int CProcessHandler::StartSrcInfoProc(const char* path, unsigned value, std::atomic<int>* status) {
    ZeroBlock();
    AgentPutU32(m_block, PARAM_SOURCE_VALUE, value);
    // A path too long for its field stops the run before anything is written.
    if (!PutText(m_block, PARAM_SOURCE_PATH, PARAM_SOURCE_PATH_WIDTH, path)) return -1;
    return StartProcess(gpcbDVD_SRC_INFO_OUTPUT_FILE, AGENT_CMD_SOURCE_INFO, status);
}

int CProcessHandler::Start(const char* resultPath, const char* logPath, std::atomic<int>* status) {
    RemoveStaleResult(resultPath);
    if (!WriteParamFile()) {
        // Only StartProcessEx passes a log path, and that is never null, so this message comes
        // only from burn runs.
        if (logPath) fprintf(stderr, "\ncall AutoWriteFile failed.\n");
        return -1;
    }
    AgentCommand agent;
    agent.argv = {gpcbEXEC_FILENAME, gpcbPARAM_FILENAME};
    if (logPath) agent.outputLog = logPath;
    agent.startLimitMs = m_startLimitMs;
    agent.pollMs = POLL_MS;
    std::atomic<int> pid{0};
    const std::string fifoFolder = FifoFolder();
    if (RadAzazUvoziCreateProcess(fifoFolder.c_str(), agent, m_block, StaticDisplay, m_owner, &pid, status) != 0) {
        fprintf(stderr, "\ncall RadazazUvoziCreateProcess failed.\n");
        return -1;
    }
    return pid;
}

int CProcessHandler::StartProcess(const char* resultPath, unsigned command, std::atomic<int>* status) {
    if (!status || !WriteHeader(resultPath, command)) return -1;
    return Start(resultPath, nullptr, status);
}

int CProcessHandler::StartProcessEx(const char* resultPath, const char* logPath, std::atomic<int>* status) {
    if (!status) return -1;
    // The caller wrote the burn command through ParamBlock; it is read back so WriteHeader writes
    // it again unchanged.
    const unsigned command = static_cast<unsigned>(AgentGetI32(m_block, PARAM_COMMAND));
    if (!WriteHeader(resultPath, command)) return -1;
    return Start(resultPath, logPath ? logPath : "", status);
}

// The owner argument is not used here.
int CProcessHandler::StaticDisplay(void* owner, unsigned message, const DVDCOPYSHRMEM* shared) {
    switch (message) {
    case AGENT_MSG_INFO:
    case AGENT_MSG_PROGRESS: {
        // The lock is held through the forwarding call, so CloseProgress cannot free the model in
        // the middle of an update.
        std::lock_guard<std::mutex> guard(g_progressLock);
        if (!g_progress) return 0;
        if (message == AGENT_MSG_INFO)
            DVDCopyProgressOnInfo(g_progress, shared);
        else
            DVDCopyProgressOnProg(g_progress, shared);
        return 0;
    }
    // Messages 1 to 3 are accepted and ignored.
    case 1:
    case 2:
    case 3: return 0;
    default:
        fprintf(stdout, "\n%u ----------  nunknown message", message);
        fflush(stdout);
        return -1;
    }
}

bool CProcessHandler::OpenProgressBurn(unsigned destinationType, uint64_t freeBytes, unsigned discKind,
                                       uint64_t jobBytes) {
    DVDCOPYPRGINPUT input;
    input.mode = 1;
    input.halfSelector = 1;
    input.destinationType = static_cast<int32_t>(destinationType);
    input.freeBytes = freeBytes;
    input.discKind = static_cast<int32_t>(discKind);
    input.jobBytes = jobBytes;
    // The target is read from the PARAM_ARG2 field the caller filled, and is used only for the log
    // line.
    const long targetLength = AgentTextLength(m_block, PARAM_ARG2, AGENT_TEXT_WIDTH);
    const std::string target =
        targetLength > 0 ? std::string(reinterpret_cast<const char*>(m_block + PARAM_ARG2), targetLength) : "";
    fprintf(stderr, "\n 1=%s      2=%s\n", "", target.c_str());
    // The model is made before the lock is taken, so only the swap waits on message forwarding.
    DVDCopyProgress* model = DVDCopyProgressOpen(&input);
    if (!model) {
        fprintf(stderr, "\ncall DVDCopyProgressOpen failed.\n");
        return false;
    }
    std::lock_guard<std::mutex> guard(g_progressLock);
    // A model left open by a failed or stopped burn is replaced, not leaked.
    if (g_progress) DVDCopyProgressClose(g_progress);
    g_progress = model;
    return true;
}

int CProcessHandler::CloseProgress() {
    std::lock_guard<std::mutex> guard(g_progressLock);
    if (!g_progress) return 0;
    // The pointer is cleared, so a second call returns 0.
    const int result = DVDCopyProgressClose(g_progress);
    g_progress = nullptr;
    return result;
}

int CProcessHandler::GetCurProgress() {
    std::lock_guard<std::mutex> guard(g_progressLock);
    int percent = 0;
    if (g_progress) DVDCopyProgressGetCurProgress(g_progress, &percent);
    return percent;
}
