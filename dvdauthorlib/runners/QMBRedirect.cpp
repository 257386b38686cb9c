#include "QMBRedirect.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <future>
#include <memory>

#include "ChildSpawn.h"
#include "CommandSplit.h"
#include "OutputLineBuffer.h"

namespace {

// A descendant of the child may keep its pipes open after the child itself has ended;
// its output is read for this long before the end is reported anyway.
constexpr auto kDrainAfterExit = std::chrono::seconds(2);
constexpr int kPollMilliseconds = 100;

wxString LineText(const std::string& bytes) {
    if (bytes.empty()) return wxString();
    wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    // Tools may print file names in another encoding; keep the line rather than lose it.
    if (text.empty()) text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    return text;
}

bool ChildHasExited(pid_t pid) {
    siginfo_t info{};
    return waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

}  // namespace

struct QMBRedirect::StartReport {
    std::promise<std::string> failure;  // empty text: started
};

QMBRedirect::~QMBRedirect() { EndChild(); }

void QMBRedirect::EndChild() {
    TerminateChildProcess();
    if (m_monitor.joinable() && m_monitor.get_id() != std::this_thread::get_id()) m_monitor.join();
}

void QMBRedirect::SetChildEnvironment(const wxString& name, const wxString& value) {
    m_environment.emplace_back(name.utf8_string(), value.utf8_string());
}

void QMBRedirect::OnChildStarted(const wxString&) {}
void QMBRedirect::OnChildStdOutWrite(const wxString&) {}
void QMBRedirect::OnChildStdErrWrite(const wxString&) {}
void QMBRedirect::OnChildTerminate(int exitCode) { m_exitCode = exitCode; }

bool QMBRedirect::StartChildProcess(const wxString& command, const wxString& /*arch*/) {
    if (m_running) return false;
    if (m_monitor.joinable()) m_monitor.join();  // the previous child has fully ended
    // The end of an earlier child must not speak for a start that fails now.
    m_started = false;

    std::vector<std::string> argv;
    if (!SplitCommandLine(command.utf8_string(), &argv)) {
        fprintf(stderr, "QMBRedirect: refused a command that is empty or has more than %d words\n",
                kMaxCommandWords);
        return false;
    }
    m_exitCode = 0;
    m_reading = true;
    m_running = true;
    // Shared with the monitor thread, which may still be inside set_value when we go on.
    auto report = std::make_shared<StartReport>();
    std::future<std::string> started = report->failure.get_future();
    // The child is created on the monitor thread: its parent-death signal is tied to the
    // creating thread, and that thread lives exactly until the child has been reaped.
    m_monitor = std::thread(&QMBRedirect::Monitor, this, std::move(argv), report);
    const std::string failure = started.get();
    if (!failure.empty()) {
        m_monitor.join();
        fprintf(stderr, "QMBRedirect: %s\n", failure.c_str());
        return false;
    }
    m_started = true;
    OnChildStarted(command);
    return true;
}

void QMBRedirect::Monitor(std::vector<std::string> argv, std::shared_ptr<StartReport> report) {
    ChildSpawnOptions options;
    options.stdinPath = m_stdinPath;
    options.stdoutPath = m_stdoutPath;
    options.environment = m_environment;
    SpawnedChild child;
    std::string error;
    if (!SpawnChild(argv, options, &child, &error)) {
        m_reading = false;
        m_running = false;
        report->failure.set_value(error.empty() ? "cannot start " + argv[0] : error);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_reapLock);
        m_pid = child.pid;
    }
    report->failure.set_value(std::string());

    ReadUntilEnd(child.pid, child.stdoutFd, child.stderrFd);
    Reap(child.pid);
}

void QMBRedirect::ReadUntilEnd(pid_t pid, int stdoutFd, int stderrFd) {
    OutputLineBuffer buffers[2];
    const OutputLineBuffer::LineSink sinks[2] = {
        [this](const std::string& line) { OnChildStdOutWrite(LineText(line)); },
        [this](const std::string& line) { OnChildStdErrWrite(LineText(line)); }};
    int fds[2] = {stdoutFd, stderrFd};

    bool exitSeen = false;
    std::chrono::steady_clock::time_point exitTime;
    std::vector<char> chunk(64 * 1024);
    while (fds[0] >= 0 || fds[1] >= 0) {
        pollfd watched[2];
        int count = 0;
        int which[2];
        for (int i = 0; i < 2; ++i) {
            if (fds[i] < 0) continue;
            watched[count] = {fds[i], POLLIN, 0};
            which[count++] = i;
        }
        const int ready = poll(watched, count, kPollMilliseconds);
        if (ready < 0 && errno != EINTR) break;
        for (int k = 0; ready > 0 && k < count; ++k) {
            if (!(watched[k].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) continue;
            const int i = which[k];
            const ssize_t n = read(fds[i], chunk.data(), chunk.size());
            if (n > 0) {
                buffers[i].Feed(chunk.data(), static_cast<size_t>(n), sinks[i]);
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                buffers[i].Finish(sinks[i]);
                close(fds[i]);
                fds[i] = -1;
            }
        }
        if (!exitSeen && ChildHasExited(pid)) {
            exitSeen = true;
            exitTime = std::chrono::steady_clock::now();
        }
        if (exitSeen && std::chrono::steady_clock::now() - exitTime > kDrainAfterExit) break;
    }
    for (int i = 0; i < 2; ++i) {
        if (fds[i] < 0) continue;
        buffers[i].Finish(sinks[i]);
        close(fds[i]);
    }
}

void QMBRedirect::Reap(pid_t pid) {
    // A kill (TerminateChildProcess) takes the same lock and needs m_pid set.
    const int exitCode = ReapChildUnder(m_reapLock, pid, [this] { m_pid = -1; });
    m_reading = false;
    OnChildTerminate(exitCode);
    m_running = false;
}

void QMBRedirect::TerminateChildProcess() {
    std::lock_guard<std::mutex> lock(m_reapLock);
    if (m_pid <= 0) return;
    kill(m_pid, SIGKILL);
    m_exitCode = 65535;
}
