#pragma once
// Common base of the tool runners: a progress callback, output split into non-empty
// lines for the subclass parsers, the success rule, and the polling wait with abort.
//
// Calling order: construct with the callback, Start (in the subclass), WaitEnd(&abort),
// IsSucceed. The parsers (slots taking a line and an int) and the callback run on the
// monitor thread of QMBRedirect; Start, WaitEnd and IsSucceed on the caller's thread.
// A concrete runner calls EndChild() first in its destructor (see QMBRedirect).
#include <atomic>
#include <mutex>
#include <string>

#include "QMBRedirect.h"
#include "VideoTypes.h"

// Progress of the child's own work, 0 to 100 (parsers do not clamp), and the user data
// given to the runner. Called on the monitor thread.
typedef void (*ToolProgressCallback)(int percent, void* userData);

class dvdAuthorHelpBaseClass : public QMBRedirect {
public:
    dvdAuthorHelpBaseClass() = default;
    dvdAuthorHelpBaseClass(ToolProgressCallback callback, void* userData)
        : m_callback(callback), m_userData(userData) {}

    // True only for a child that was started and has ended with exit code 0. Never
    // started, still running, killed (-1) or any other exit code is a failure, whatever
    // the child printed before it ended.
    virtual bool IsSucceed();

    // Returns when the child has ended, at once when none was started. While it runs the
    // abort word is polled every 100 ms and, once non-zero, the child is killed.
    void WaitEnd(const std::atomic<int>* abort);

    // The line of the child's own output that best says why it failed: its last line
    // naming an error ("ERR:", "**ERROR:", "... error ...", "... failed ..."), else its
    // last line on standard error that is no progress or information line; empty when
    // it said nothing. Read once the child has ended.
    std::string ToolReason() const;
    // Whether the child said that a write found its disk full ("No space left on
    // device", on either stream): the full disk, not the tool, is then the cause. Read
    // once the child has ended.
    bool SawDiskFull() const;

    // dvdauthor and spumux need the television standard in their environment.
    void SetTelevisionStandard(VideoFormat format);

    // Split the text into lines at carriage returns and line feeds and hand every
    // non-empty one to the one-line parser below, while output is still being read.
    void OnChildStdOutWrite(const wxString& text) override;
    void OnChildStdErrWrite(const wxString& text) override;

    // One line of standard output / error; the int is always 0.
    virtual void OnChildStdOutWrite(const wxString& line, int) = 0;
    virtual void OnChildStdErrWrite(const wxString& line, int) = 0;

protected:
    // Starts the child with the command a subclass built: `echo` (the command as the
    // user reads it) is written verbatim to standard output followed by two line feeds,
    // `command` is what runs. They differ where a runner quotes or redirects for safety.
    bool StartTool(const wxString& echo, const wxString& command);
    void ReportProgress(int percent) const {
        if (m_callback) m_callback(percent, m_userData);
    }
    bool HasProgressCallback() const { return m_callback != nullptr; }

private:
    void SplitIntoLines(const wxString& text, bool standardOutput);
    void NoteReason(const wxString& line, bool standardOutput);

    mutable std::mutex m_reasonLock;  // the three below: monitor thread writes, caller reads
    std::string m_errorLine;
    std::string m_lastErrorOutput;
    bool m_diskFull = false;

    ToolProgressCallback m_callback = nullptr;
    void* m_userData = nullptr;
};
