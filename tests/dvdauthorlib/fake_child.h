#pragma once
// Small stand-ins for child tools, written by a test as shell scripts, and a runner that
// records what it is told.
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <vector>

#include "QMBRedirect.h"
#include "temp_dir.h"

// Writes an executable script `body` (run by /bin/sh) at `path`.
inline void WriteScript(const std::string& path, const std::string& body) {
    WriteWholeFile(path, "#!/bin/sh\n" + body + "\n");
    chmod(path.c_str(), 0755);
}

// `path` with every blank preceded by a backslash, as a command line may write it.
inline std::string EscapeBlanks(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ') out += '\\';
        out += c;
    }
    return out;
}

class RecordingRunner : public QMBRedirect {
public:
    ~RecordingRunner() override { EndChild(); }

    void OnChildStdOutWrite(const wxString& line) override { Record(&m_out, line); }
    void OnChildStdErrWrite(const wxString& line) override { Record(&m_err, line); }
    void OnChildTerminate(int exitCode) override {
        QMBRedirect::OnChildTerminate(exitCode);
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_terminations;
    }

    void WaitUntilEnded() const {
        while (IsChildRunning()) usleep(10 * 1000);
    }
    std::vector<std::string> Out() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_out;
    }
    std::vector<std::string> Err() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_err;
    }
    int Terminations() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_terminations;
    }
    // Lines that arrived while IsChildRunning() was already false.
    int LateLines() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_late;
    }

private:
    void Record(std::vector<std::string>* lines, const wxString& line) {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!IsChildRunning()) ++m_late;
        lines->push_back(line.utf8_string());
    }

    mutable std::mutex m_lock;
    std::vector<std::string> m_out, m_err;
    int m_terminations = 0;
    int m_late = 0;
};
