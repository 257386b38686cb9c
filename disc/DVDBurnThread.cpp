/*
 * Runs one burn job on a joinable toolkit thread. Entry takes the worker's agent-run lock and
 * checks the source with a time-limited agent run. Burn then starts the burn command and polls its
 * status word every 50 ms, posting progress about once a second. The main thread stops a job
 * through StopProcess: it sets a flag that Burn sees on its next pass, then joins the thread.
 */
#include "DVDBurnThread.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include <wx/window.h>

#include "AgentLauncher.h"
#include "AppPref.h"
#include "CusterEvent.h"
#include "DVDCopyWorker.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto POLL = std::chrono::milliseconds(50);
constexpr auto PROGRESS_INTERVAL = std::chrono::seconds(1);
// The buffer the source check's result is read into, 10 MiB.
constexpr int SOURCE_RESULT_LIMIT = 10 * 1024 * 1024;

void Nap() { std::this_thread::sleep_for(POLL); }

// Waits only while the status is RUNNING; the launcher writes FINISHED or FAILED only after it has
// waited for the agent.
void WaitForEnd(const std::atomic<int>& status) {
    while (status == AGENT_RUN_RUNNING) Nap();
}

}  // namespace

CDVDBurnThread::CDVDBurnThread(CDVDCopyWorker* worker)
    : wxThread(wxTHREAD_JOINABLE), m_worker(worker), m_target(worker ? worker->MessageWindow() : nullptr) {}

CDVDBurnThread::~CDVDBurnThread() = default;

void CDVDBurnThread::SetVolumeName(const char* name) {
    std::memset(m_volumeName, 0, VOLUME_NAME_SIZE);
    const size_t length = name ? std::strlen(name) : 0;
    // Example: a 100-byte name fails length < 100, so the buffer stays all zero and Burn posts -1.
    m_volumeNameFits = length < VOLUME_NAME_SIZE;
    if (!m_volumeNameFits) {
        fprintf(stderr, "\nthe volume name is longer than %d bytes: %s.\n", VOLUME_NAME_SIZE - 1, name);
        return;
    }
    if (length) std::memcpy(m_volumeName, name, length);
}

bool CDVDBurnThread::Start() {
    if (m_started) return false;
    // Set before Create, so a second Start returns false even after a failed first one.
    m_started = true;
    if (Create() != wxTHREAD_NO_ERROR || Run() != wxTHREAD_NO_ERROR) {
        m_joined = true;  // nothing runs that could be joined
        Post(-1);
        return false;
    }
    return true;
}

void CDVDBurnThread::StopProcess() {
    if (!m_started || m_joined) return;
    // Burn sees the flag within one poll, kills the agent and waits for the run to end, then
    // returns, so Wait ends once the agent has been waited for.
    m_stopRequest = true;
    Wait();
    m_joined = true;
}

void CDVDBurnThread::Post(int value) { PostCusterEvent(m_target, EVT_BURN_PROGRESS, value); }

wxThread::ExitCode CDVDBurnThread::Entry() {
    m_agentPid = -1;
    // Held until Entry returns, across both the check and the burn; a lock that was not obtained
    // fails the job.
    std::unique_lock<std::timed_mutex> runs = m_worker->LockAgentRuns();
    if (!runs.owns_lock() || !CheckDVD(m_worker->SourcePath().c_str())) {
        Post(-1);
        return nullptr;
    }
    Burn();
    return nullptr;
}

void CDVDBurnThread::Burn() {
    if (!m_volumeNameFits || !m_worker->FillDVDBurnParam(m_volumeName)) {
        Post(-1);
        return;
    }
    m_worker->OpenProgressBurn(false);
    // Starts as FAILED, so a launch that never moves the word to RUNNING ends the loop at once
    // with -1.
    std::atomic<int> status{AGENT_RUN_FAILED};
    m_agentPid = m_worker->Handler().StartProcessEx("", gpcbLOG_FILE_NAME_CMD, &status);
    Clock::time_point lastPost = Clock::now();
    for (;;) {
        if (status != AGENT_RUN_RUNNING) {
            if (status == AGENT_RUN_FINISHED) {
                Post(101);
                m_worker->CloseProgress();
            } else {
                Post(-1);
            }
            break;
        }
        if (m_stopRequest) {
            if (m_agentPid > 0) KillAgentProcess(m_agentPid);
            m_stopRequest = false;
            // The launcher reports the end only after the agent has been reaped.
            WaitForEnd(status);
            break;
        }
        Nap();
        if (Clock::now() - lastPost >= PROGRESS_INTERVAL) {
            lastPost = Clock::now();
            Post(m_worker->CurProgress());
        }
    }
    // Reset so AgentPid reports no agent once the job is over.
    m_agentPid = -1;
}

bool CDVDBurnThread::CheckDVD(const char* path) {
    std::atomic<int> status{AGENT_RUN_FAILED};
    const int pid = m_worker->Handler().StartSrcInfoProc(path, 0, &status);
    // Example: with 100000 ms, a check still running after 100 s is killed and counted as failed.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(SOURCE_CHECK_LIMIT_MS);
    while (status == AGENT_RUN_RUNNING) {
        if (Clock::now() >= deadline) {
            fprintf(stderr, "\nthe source check took too long: %s.\n", path);
            KillAgentProcess(pid);
            WaitForEnd(status);
            return false;
        }
        Nap();
    }
    if (status != AGENT_RUN_FINISHED) return false;
    std::vector<char> result(SOURCE_RESULT_LIMIT);
    return CProcessHandler::ReadResult(gpcbDVD_SRC_INFO_OUTPUT_FILE, result.data(), SOURCE_RESULT_LIMIT);
}
