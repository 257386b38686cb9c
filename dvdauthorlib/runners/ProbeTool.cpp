/*
 * Runs the probe tool on one path as a child process, then turns its standard output and exit code
 * into a verdict. RunProbeTool starts the child with both words quoted and polls it every 10 ms
 * until it ends or the deadline passes. ProbeRun collects the output lines on the monitor thread,
 * under the lock that Verdict also takes on the caller's thread. ProbeToolAccepts narrows the
 * verdict to a yes or no.
 */
#include "ProbeTool.h"

#include <sys/stat.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "CommandSplit.h"
#include "QMBRedirect.h"

namespace {

// Collects the tool's standard output. probethumb writes its verdict on standard output
// and sends everything its libraries print to standard error, so anything but the one
// word is no verdict.
class ProbeRun : public QMBRedirect {
public:
    // The notifications touch m_lines and m_lock, so the child must be ended and the monitor
    // joined while these members still exist.
    ~ProbeRun() override { EndChild(); }
    void OnChildStdOutWrite(const wxString& line) override {
        std::lock_guard<std::mutex> lock(m_lock);
        m_lines.push_back(line.utf8_string());
    }
    void OnChildStdErrWrite(const wxString&) override {}

    ProbeVerdict Verdict() {
        std::lock_guard<std::mutex> lock(m_lock);
        // Anything other than exactly one line is no verdict, so "success" followed by any second
        // line is refused.
        if (m_lines.size() != 1) return ProbeVerdict::Refused;
        if (GetExitCode() == 0 && m_lines[0] == "success") return ProbeVerdict::Accepted;
        if (GetExitCode() == 1 && m_lines[0] == "novideo") return ProbeVerdict::NoVideo;
        return ProbeVerdict::Refused;
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_lines;
};

}  // namespace

bool IsRegularFile(const char* path) {
    struct stat st;
    return path && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

bool ProbeToolAccepts(const char* tool, const char* path, int timeLimitMs) {
    return RunProbeTool(tool, path, timeLimitMs) == ProbeVerdict::Accepted;
}

ProbeVerdict RunProbeTool(const char* tool, const char* path, int timeLimitMs) {
    // A null tool or path is refused before any process is created.
    if (!tool || !path) return ProbeVerdict::Refused;
    ProbeRun run;
    if (!run.StartChildProcess(wxString::FromUTF8(QuoteCommandWord(tool) + " " + QuoteCommandWord(path)),
                               wxString()))
        return ProbeVerdict::Refused;
    // A limit of zero or less gives a deadline that has already passed, so a child still running
    // at the first check is killed at once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMs);
    while (run.IsChildRunning()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            run.TerminateChildProcess();
            while (run.IsChildRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return ProbeVerdict::Refused;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return run.Verdict();
}
