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

bool dvdAuthorHelpBaseClass::StartTool(const wxString& echo, const wxString& command) {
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
            if (standardOutput)
                OnChildStdOutWrite(line, 0);
            else
                OnChildStdErrWrite(line, 0);
        }
        start = end + 1;
    }
}
