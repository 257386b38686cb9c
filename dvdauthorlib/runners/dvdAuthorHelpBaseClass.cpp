#include "dvdAuthorHelpBaseClass.h"

#include <unistd.h>

#include <cstdio>

bool dvdAuthorHelpBaseClass::IsSucceed() {
    // A child that never started, or has not ended yet, has done nothing to rely on; the
    // exit status alone judges one that ended, whatever it printed on the way.
    if (!HasStartedChild() || IsChildRunning()) return false;
    return GetExitCode() == 0;
}

void dvdAuthorHelpBaseClass::WaitEnd(const std::atomic<int>* abort) {
    if (!HasStartedChild()) return;
    while (IsChildRunning()) {
        if (abort && *abort) {
            TerminateChildProcess();
            usleep(100 * 1000);
        }
        usleep(100 * 1000);
    }
}

void dvdAuthorHelpBaseClass::SetTelevisionStandard(VideoFormat format) {
    SetChildEnvironment("VIDEO_FORMAT", format == NTSC ? "NTSC" : "PAL");
}

std::string dvdAuthorHelpBaseClass::ToolReason() const {
    std::lock_guard<std::mutex> hold(m_reasonLock);
    return m_errorLine.empty() ? m_lastErrorOutput : m_errorLine;
}

bool dvdAuthorHelpBaseClass::SawDiskFull() const {
    std::lock_guard<std::mutex> hold(m_reasonLock);
    return m_diskFull;
}

void dvdAuthorHelpBaseClass::NoteReason(const wxString& line, bool standardOutput) {
    const wxString lower = line.Lower();
    // The tools print the C library's words for ENOSPC; the line that names the failure
    // afterwards ("exit code 1") hides it.
    if (lower.Contains("no space left on device")) {
        std::lock_guard<std::mutex> hold(m_reasonLock);
        m_diskFull = true;
    }
    const bool error = lower.StartsWith("err") || lower.Contains("error") || lower.Contains("failed") ||
                       lower.StartsWith("**error");
    // dvdauthor and spumux tell their progress and findings on standard error too.
    const bool chatter = line.StartsWith("INFO:") || line.StartsWith("WARN:") || line.StartsWith("STAT:") ||
                         line.StartsWith("|Time>>>");
    if (!error && (standardOutput || chatter)) return;
    std::string text = line.Strip(wxString::both).utf8_string();
    if (text.size() > 300) {
        size_t cut = 300;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
        text.resize(cut);
    }
    std::lock_guard<std::mutex> hold(m_reasonLock);
    (error ? m_errorLine : m_lastErrorOutput) = text;
}

bool dvdAuthorHelpBaseClass::StartTool(const wxString& echo, const wxString& command) {
    {
        std::lock_guard<std::mutex> hold(m_reasonLock);
        m_errorLine.clear();
        m_lastErrorOutput.clear();
        m_diskFull = false;
    }
    const wxScopedCharBuffer text = echo.utf8_str();
    fwrite(text.data(), 1, text.length(), stdout);
    fputs("\n\n", stdout);
    fflush(stdout);
    return StartChildProcess(command, wxString());
}

void dvdAuthorHelpBaseClass::OnChildStdOutWrite(const wxString& text) { SplitIntoLines(text, true); }

void dvdAuthorHelpBaseClass::OnChildStdErrWrite(const wxString& text) { SplitIntoLines(text, false); }

void dvdAuthorHelpBaseClass::SplitIntoLines(const wxString& text, bool standardOutput) {
    size_t start = 0;
    const size_t length = text.length();
    while (IsReading() && start < length) {
        size_t end = start;
        while (end < length && text[end] != '\r' && text[end] != '\n') ++end;
        if (end > start) {
            const wxString line = text.Mid(start, end - start);
            NoteReason(line, standardOutput);
            if (standardOutput)
                OnChildStdOutWrite(line, 0);
            else
                OnChildStdErrWrite(line, 0);
        }
        start = end + 1;
    }
}
