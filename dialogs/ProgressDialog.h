#pragma once
// The modal window that follows one job from the start of the build to the finished
// folder, disc or image: the current step and the whole job as two gauges, a task and a
// sub-task line, a message line, an animation with the elapsed time, Next Disc (burn the
// same DVD folder to a further disc) and Exit (asks before it stops a running job).
//
// Main thread only. While it exists it is the disc engine's event window; the
// generation thread reaches it through posted events and CallAfter. Its modal run always
// ends with wxID_CANCEL; the window that opened it deletes it then. The destructor
// removes the temporary work folders when [DVDConfig] deletetemp is "1".
#include <cstdint>
#include <memory>
#include <string>

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/timer.h>

#include "ForceClose.h"
#include "QuestionBox.h"
#include "tSimpleGeSink.h"

class CDVDCopyWorker;
class CDVDGenerateThread;
class CLogDialog;
class VarnGauge;
class dvdSimpleProject;
class wxButton;
class wxCusterEvent;
class wxStaticText;

class CProgressDialog : public wxDialog, public IForceClose {
public:
    enum { ID_DIALOG = 10091, ID_NEXT_DISC = 10092, ID_EXIT = 10093, ID_TIMER = 10094 };
    static constexpr int TIMER_MS = 200;
    static constexpr int TICKS_PER_SECOND = 5;
    // Its language texts.
    static constexpr int MAKING_DVD_TEXT = 30120;
    static constexpr int ELAPSED_TEXT = 30123;  // followed by the time
    static constexpr int NEXT_DISC_TEXT = 30117;
    static constexpr int STOP_TEXT = 30164;
    static constexpr int PREPARING_DISC_TEXT = 30124;
    static constexpr int WRITING_DISC_TEXT = 30125;
    static constexpr int FINISHING_DISC_TEXT = 30126;
    static constexpr int WRITING_IMAGE_TEXT = 30168;
    static constexpr int DVD_READY_TEXT = 30121;
    static constexpr int DONE_TEXT = 30169;
    static constexpr int ALL_STEPS_DONE_TEXT = 30170;
    static constexpr int CLOSE_DONE_TEXT = 30096;    // Exit's label once the job is done
    static constexpr int CLOSE_FAILED_TEXT = 30067;  // Exit's label once the job failed
    static constexpr int JOB_FAILED_TEXT = 30122;
    static constexpr int ASK_ANOTHER_DISC = 30165;
    static constexpr int ASK_STOP_BURN = 30119;
    static constexpr int ASK_STOP_BUILD = 30147;
    static constexpr int IMAGE_WRITE_FAILED = 30261;
    static constexpr int DISK_FULL_TEXT = 30320;  // the disk holding a folder is full
    static constexpr int FAILURE_LIST_TEXT = 30315;  // the message list's label on a failure
    static constexpr int WARNING_LIST_TEXT = 30319;  // the message list's label beside "ready"
    static constexpr int MESSAGE_LIST_GAP = 12;      // pixels between the dialog and such a list

    CProgressDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                    const wxSize& size, long style, CDVDCopyWorker* worker);
    ~CProgressDialog() override;
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                long style);

    // Starts the job on the generation thread: the thread gets the project's settings and
    // titles as they are now (dvdSimpleProject::Job), by value; the project is not kept.
    // Once, before ShowModal.
    void SetProject(const dvdSimpleProject* project);
    // The main window's close request: while a job runs, asks whether to stop it and
    // stops it on Yes (true); false otherwise, and always false when nothing runs.
    bool ForceClose() override;

    // What the build shows, handed over by the sink on the main thread.
    void SetTaskInfo(const wxString& text);
    void SetTotalPos(int percent);
    void SetCurrentTaskInfo(const wxString& text);
    void SetCurrentPos(int percent);

    // Generation thread: asks the main thread to wait for a disc that holds `bytes` (the
    // built folder's size; the main thread hands it to the disc worker).
    void WaitDialog(uint64_t bytes);
    // The failed state, with the reason when one is known; main thread (the generation
    // thread gets here through CallAfter).
    void OnFail(const wxString& reason = wxString());
    // The failed state of a build that failed: `reasons` are what failed and why, two lines
    // each (a language text, then the tool's own line); the message line names the first,
    // and a message list beside the dialog, clear of its buttons, shows them all once this
    // has returned (it runs modally: close box or Escape ends it).
    void OnFail(const wxArrayString& reasons);

    // What the finished state lists beside "ready" (a message list of its own): lines of
    // a build that went on although something was amiss. Main thread, before the job has
    // finished.
    void SetWarnings(const wxArrayString& warnings) { m_warnings = warnings; }

    IdvdGenerateSink* Sink() { return m_sink.get(); }
    CDVDGenerateThread* GenerateThread() const { return m_thread; }
    // The running job's question line (the sink asks through it). Once SetProject has
    // started the job; any thread.
    QuestionLine& Questions();
    // Any thread: whether the user stopped the job (the sink's waits give up then).
    bool StopRequested() const;
    bool IsRunning() const { return m_running; }

    // The controls, for the main window's tests and screenshots.
    VarnGauge* CurrentGauge() const { return m_current; }
    VarnGauge* OverallGauge() const { return m_overall; }
    wxStaticText* SubTaskLabel() const { return m_subTask; }
    wxStaticText* TaskLabel() const { return m_task; }
    wxStaticText* MessageLabel() const { return m_message; }
    wxStaticText* TimeLabel() const { return m_time; }
    wxButton* NextDiscButton() const { return m_nextDisc; }
    wxButton* ExitButton() const { return m_exit; }
    // The message list of the failure's reasons; null until a failure with reasons.
    CLogDialog* FailureList() const { return m_failureList; }
    // The message list of the finished build's warnings; null until a finish with warnings.
    CLogDialog* WarningList() const { return m_warningList; }
    bool Finished() const { return m_finished; }
    bool Failed() const { return m_failed; }
    int ElapsedSeconds() const { return m_seconds; }
    void SetElapsedSeconds(int seconds) { m_seconds = seconds; }

    // Handlers, public so that tests can drive them as the toolkit would.
    void OnProcMsgBurn(wxCusterEvent& event);
    void OnProcMsgGenerateError(wxCusterEvent& event);
    void OnProcMsgWaitDialog(wxCusterEvent& event);
    void OnNextDisk(wxCommandEvent& event);
    void OnCloseDialog(wxCommandEvent& event);
    void OnCloseEvent(wxCloseEvent& event);
    void SetPlayTime(wxTimerEvent& event);

private:
    void Init();
    void Init_Contorl();
    void ChooseBurnTexts();
    void OnPaint(wxPaintEvent& event);
    void OnCancel();
    // Asks whether to stop the running job; on Yes stops it. True when stopped; false
    // when the user said no or the job ended while the question was open.
    bool AskAndStop();
    // The job has ended: an open stop question no longer asks anything and closes.
    void EndStopQuestion();
    // A message list of `lines` under the label `labelText`, placed beside the dialog
    // clear of its buttons; it runs modally once the caller's handler has returned (the
    // end state shows first, and the dialog's own modal run holds the user's input, so
    // only a modal run of its own lets its close box and Escape work). A child window.
    CLogDialog* OpenMessageList(const wxArrayString& lines, int labelText);
    void ShowFinished();
    // The failed state with `text` on the message line; false when the line could not
    // hold all of it.
    bool ShowFailed(const wxString& text);
    // `text` on the message line, as much of it as the line shows whole; false when part
    // of it was left out (the caller lists it whole then).
    bool ShowMessage(const wxString& text);
    // A text's lines, for a message list.
    static wxArrayString Lines(const wxString& text);
    // Why the image file could not be written, as far as the dialog can tell.
    wxString ImageWriteFailure() const;
    void CloseDialog();

    CDVDGenerateThread* m_thread = nullptr;
    VarnGauge* m_current = nullptr;
    VarnGauge* m_overall = nullptr;
    wxStaticText* m_subTask = nullptr;
    wxStaticText* m_task = nullptr;
    wxStaticText* m_message = nullptr;
    wxStaticText* m_time = nullptr;
    wxButton* m_nextDisc = nullptr;
    wxButton* m_exit = nullptr;
    CDVDCopyWorker* m_worker;
    int m_destinationType = 0;  // the job's destination, as the worker had it at the layout
    CLogDialog* m_failureList = nullptr;  // a child window: goes with the dialog
    CLogDialog* m_warningList = nullptr;  // a child window: goes with the dialog
    CQuestionBox m_stopQuestion;
    bool m_running = false;
    wxTimer* m_timer = nullptr;
    wxString m_firstPhase, m_middlePhase, m_finalPhase;
    wxString m_timePrefix;
    int m_seconds = 0;
    wxBitmap m_pictures[6];  // animation 1-4, finished, failed
    int m_animation = 0;
    int m_burnPicX = 0, m_burnPicY = 0, m_endPicX = 0, m_endPicY = 0;
    bool m_finished = false;
    bool m_failed = false;
    bool m_furtherDisc = false;
    int m_ticks = 0;
    std::unique_ptr<tSimpleGeSink<CProgressDialog>> m_sink;
    wxArrayString m_warnings;  // see SetWarnings
    // The job's disc name and DVD folder, for a further disc.
    std::string m_dvdName;
    std::string m_dvdFolder;

    wxDECLARE_CLASS(CProgressDialog);
    wxDECLARE_EVENT_TABLE();
};
