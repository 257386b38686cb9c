#pragma once
// Starts one child tool from a command line (split into words, never given to a shell),
// reads its standard output and error line by line, collects its exit status and lets
// the caller poll or kill it. Tool runners derive from it and override the notifications.
//
// Threads: StartChildProcess, TerminateChildProcess, IsChildRunning and GetExitCode are
// called from the owning thread (the generation thread). One monitor thread per child
// starts it, reads both pipes with poll() until both end, reaps it and reports the end;
// the line and end notifications run on that thread.
//
// Guarantee: once IsChildRunning() is false, GetExitCode() is final and no notification
// runs any more.
#include <wx/string.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <utility>
#include <vector>

class QMBRedirect {
public:
    QMBRedirect() = default;
    // Kills a child that still runs and waits for the monitor thread. A subclass whose
    // notifications touch its own members calls EndChild() in its own destructor first,
    // since by the time this runs those members are gone.
    virtual ~QMBRedirect();
    QMBRedirect(const QMBRedirect&) = delete;
    QMBRedirect& operator=(const QMBRedirect&) = delete;

    // Set before StartChildProcess. The child reads `path` as standard input instead of
    // nothing / writes its standard output into `path` (created or truncated) instead
    // of a pipe; an empty path undoes the choice.
    void RedirectStdIn(const wxString& path) { m_stdinPath = path.utf8_string(); }
    void RedirectStdOut(const wxString& path) { m_stdoutPath = path.utf8_string(); }
    // Adds a variable to the child's environment (ours is inherited).
    void SetChildEnvironment(const wxString& name, const wxString& value);

    // Splits `command` into words and starts the first word with them. `arch` is accepted
    // for callers that pass a processor name; the end is always collected the same way.
    // False when the command splits into no words or too many, or no process could be
    // created (the reason goes to standard error); then nothing runs and no notification
    // comes. A program that cannot be executed ends normally with exit code 127.
    // One child at a time: false while a previous child still runs.
    bool StartChildProcess(const wxString& command, const wxString& arch);

    // Sends SIGKILL while the child has not been reaped yet, and sets the exit code to
    // 65535 until the end is reported (as -1). Does not wait. Does nothing otherwise.
    void TerminateChildProcess();

    bool IsChildRunning() const { return m_running.load(); }
    // True when the last StartChildProcess started a child (which may have ended since).
    bool HasStartedChild() const { return m_started; }
    // 0 before the end; the child's exit status after it; -1 when a signal ended it.
    int GetExitCode() const { return m_exitCode.load(); }

    // Notifications. OnChildStarted runs on the caller of StartChildProcess after the
    // child started; the others on the monitor thread. Lines come without their end.
    virtual void OnChildStarted(const wxString& command);
    virtual void OnChildStdOutWrite(const wxString& line);
    virtual void OnChildStdErrWrite(const wxString& line);
    // Base: stores the exit code.
    virtual void OnChildTerminate(int exitCode);

protected:
    // True from the start of a child until all its output has been delivered.
    bool IsReading() const { return m_reading.load(); }
    // Kills a child that still runs and waits until the monitor thread has finished, so
    // that no notification runs afterwards. Safe to call more than once.
    void EndChild();

private:
    struct StartReport;
    void Monitor(std::vector<std::string> argv, std::shared_ptr<StartReport> report);
    void ReadUntilEnd(pid_t pid, int stdoutFd, int stderrFd);
    void Reap(pid_t pid);

    std::atomic<bool> m_reading{false};
    std::atomic<bool> m_running{false};
    std::atomic<int> m_exitCode{0};
    bool m_started = false;  // owning thread only

    std::mutex m_reapLock;  // orders a kill against the reaping of the same pid
    pid_t m_pid = -1;       // guarded by m_reapLock; -1 once reaped
    std::thread m_monitor;

    std::string m_stdinPath;
    std::string m_stdoutPath;
    std::vector<std::pair<std::string, std::string>> m_environment;
};
