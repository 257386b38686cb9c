#pragma once
// One burn job off the main thread: checks the source with the agent, runs the burn
// command and posts EVT_BURN_PROGRESS to its target about once a second with the
// progress model's percentage, then exactly one 101 (done) or -1 (failed), or nothing
// after a stop. The agent's work files are held (CDVDCopyWorker::LockAgentRuns) from the
// check to the burn's end.
//
// A toolkit thread runs once: the worker makes a fresh object for every burn.
#include <atomic>

#include <wx/thread.h>

class CDVDCopyWorker;
class wxEvtHandler;

class CDVDBurnThread : public wxThread {
public:
    static constexpr int VOLUME_NAME_SIZE = 100;
    static constexpr int SOURCE_CHECK_LIMIT_MS = 100000;

    // Joinable; reports to the worker's message window. Main thread.
    explicit CDVDBurnThread(CDVDCopyWorker* worker);
    ~CDVDBurnThread() override;

    // At most 99 bytes are kept; a longer name is refused (the burn then fails) rather
    // than cut. Before Start.
    void SetVolumeName(const char* name);
    void SetEventTarget(wxEvtHandler* target) { m_target = target; }
    wxEvtHandler* EventTarget() const { return m_target; }

    // Creates and runs the system thread; false (and -1 posted) when it cannot. Once per
    // object.
    bool Start();
    // True once Start was called.
    bool HasStarted() const { return m_started; }
    // True while a system thread runs or has ended without being joined.
    bool NeedsJoin() const { return m_started && !m_joined; }
    // Asks the job to stop (the agent is killed) and returns once the thread has ended
    // and been joined. Main thread.
    void StopProcess();

    // The running agent's process id, or -1. Any thread.
    int AgentPid() const { return m_agentPid; }

    // The source check (the agent's command 9) on `path`: true when the agent succeeded
    // within SOURCE_CHECK_LIMIT_MS and left a non-empty result. Burn thread, with the
    // agent runs locked.
    bool CheckDVD(const char* path);

protected:
    ExitCode Entry() override;

private:
    void Post(int value);
    void Burn();

    CDVDCopyWorker* m_worker;
    std::atomic<int> m_agentPid{-1};
    wxEvtHandler* m_target;
    char m_volumeName[VOLUME_NAME_SIZE + 2] = {};
    bool m_volumeNameFits = true;
    std::atomic<bool> m_stopRequest{false};
    bool m_started = false;
    bool m_joined = false;
};
