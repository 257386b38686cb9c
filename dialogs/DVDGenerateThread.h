#pragma once
// One build-and-burn job off the main thread: builds the DVD folder from the job it was
// handed (a value of its own, see DvdJob.h), then announces the finished folder, or waits until a fitting disc is in the
// drive and starts the burn, or starts the image write. Everything the user sees goes
// to the progress dialog as posted events.
//
// Joinable and run once. The dialog owns it, stops it with StopThread and deletes it
// after it has ended.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include <wx/thread.h>

#include "DvdJob.h"
#include "QuestionLine.h"

class CDVDCopyWorker;
class CProgressDialog;
class dvdSimpleProject;

class CDVDGenerateThread : public wxThread {
public:
    // The answers to the disc wait.
    enum { DISC_GO_ON = 1, DISC_GIVE_UP = -1 };
    // The share of the overall gauge a disc or image job leaves to the burn, in percent:
    // the build fills the rest, the burn adds this share of each of its steps.
    static constexpr int BURN_SHARE_PERCENT = 30;
    // The reason a drive job stops before its disc: the built DVD folder's size is unknown.
    static constexpr int SIZE_UNKNOWN_TEXT = 30263;

    // How a drive job measures its DVD folder: 0 with the bytes, else unknown. Tests put a
    // failing one in; an empty function restores the real measurement. Set it while no
    // job runs; returns the previous one.
    using FolderMeasure = std::function<int(const char* folder, uint64_t* bytes)>;
    static FolderMeasure SetFolderMeasure(FolderMeasure measure);

    // Main thread: the job goes to the worker's destination as it is now (a folder, an
    // image file or a drive); later changes of the worker do not move it.
    CDVDGenerateThread(CProgressDialog* dialog, CDVDCopyWorker* worker);
    ~CDVDGenerateThread() override;

    // Main thread, before Start: the job to build. The thread keeps its own copy; nothing
    // the caller changes afterwards reaches it.
    void SetJob(DvdJob job) { m_job = std::move(job); }
    // Creates and runs the system thread; false when it cannot be made. Once.
    bool Start();
    // Main thread. Stops the build (the running tool is killed), ends a running burn and
    // returns once the job no longer runs. The stop answers the job's open question and
    // every later one, so this always returns.
    void StopThread();

    // The job's questions to the user: the build's (through the dialog's sink) and the
    // disc wait, which the main thread's EVT_WAIT_FOR_DISC handler answers with
    // DISC_GO_ON or DISC_GIVE_UP. Any thread.
    QuestionLine& Questions() { return m_questions; }
    bool StopRequested() const { return m_stop; }
    // 1 once a disc was accepted for a drive job, else 0 (words the stop question).
    int BurnStarted() const { return m_burnStarted; }

    // Whether the system thread has finished its work (or never ran).
    bool HasEnded() const { return !m_running; }
    // Waits for the system thread to end and releases it; nothing when it never ran or
    // was joined already. Main thread; the dialog calls it before deleting the object.
    void Join();

protected:
    ExitCode Entry() override;

private:
    void RunJob();
    void RunBuild(dvdSimpleProject& project);
    // Asks for a disc that holds `bytes` and waits for the answer; gives up when the job
    // is stopped.
    int WaitForDisc(uint64_t bytes);

    QuestionLine m_questions;
    CProgressDialog* m_dialog;
    CDVDCopyWorker* m_worker;
    const int m_destination;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_burnStarted{0};
    std::atomic<bool> m_running{false};
    bool m_created = false;
    bool m_joined = false;
    DvdJob m_job;  // written before Start, then read by the generation thread only
    // The project the job is built from, while it is built (its build runs inside its
    // Generate): a stop aborts it from the main thread.
    std::mutex m_projectLock;
    dvdSimpleProject* m_project = nullptr;  // under m_projectLock
};
