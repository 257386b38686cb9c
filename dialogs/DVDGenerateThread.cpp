#include "DVDGenerateThread.h"

#include "AutoTools.h"
#include "CusterEvent.h"
#include "Language.h"
#include "OwnedFolders.h"
#include "DVDCopyWorker.h"
#include "DiscDestination.h"
#include "ProgressDialog.h"
#include "dvdSimpleProject.h"

namespace {

CDVDGenerateThread::FolderMeasure& Measure() {
    static CDVDGenerateThread::FolderMeasure measure;
    return measure;
}

}  // namespace

CDVDGenerateThread::FolderMeasure CDVDGenerateThread::SetFolderMeasure(FolderMeasure measure) {
    FolderMeasure previous = std::move(Measure());
    Measure() = std::move(measure);
    return previous;
}

CDVDGenerateThread::CDVDGenerateThread(CProgressDialog* dialog, CDVDCopyWorker* worker)
    : wxThread(wxTHREAD_JOINABLE), m_dialog(dialog), m_worker(worker), m_destination(worker->DestinationType()) {}

CDVDGenerateThread::~CDVDGenerateThread() = default;

bool CDVDGenerateThread::Start() {
    if (m_created || Create() != wxTHREAD_NO_ERROR) return false;
    m_created = true;
    m_running = true;
    if (Run() != wxTHREAD_NO_ERROR) {
        m_running = false;
        return false;
    }
    return true;
}

wxThread::ExitCode CDVDGenerateThread::Entry() {
    RunJob();
    m_running = false;
    return 0;
}

// The job's project is made here, on the generation thread, from the thread's own copy of
// the job, and ends with the job; its build (DvdBuild) lives inside Generate.
void CDVDGenerateThread::RunJob() {
    dvdSimpleProject project(m_job);
    {
        std::lock_guard<std::mutex> hold(m_projectLock);
        m_project = &project;
        // A stop that came while the project was being made found nothing to abort.
        if (m_stop) project.Abort();
    }
    RunBuild(project);
    std::lock_guard<std::mutex> hold(m_projectLock);
    m_project = nullptr;
    project.DeleteAllVideo();
}

void CDVDGenerateThread::RunBuild(dvdSimpleProject& project) {
    const int destination = m_destination;
    project.SetBurnPercent(destination == DEST_FOLDER ? 0 : BURN_SHARE_PERCENT);
    m_burnStarted = 0;
    const int built = project.Generate(m_dialog->Sink(), nullptr);
    // A folder job's work folder beside the destination goes with the build, whatever its
    // end: after success it holds the DVD the new one replaced.
    if (!m_job.dvdDestination.empty()) RemoveOwnedFolder(m_job.dvdFolder);
    if (built != 0) {
        wxArrayString reasons;
        for (const dvdSimpleProject::Failure& failure : project.FailureReasons()) {
            reasons.Add(wxString::FromUTF8(failure.what.c_str()));
            reasons.Add("    " + wxString::FromUTF8(failure.why.c_str()));
        }
        if (!m_stop) m_dialog->CallAfter([dialog = m_dialog, reasons] { dialog->OnFail(reasons); });
        return;
    }
    // Queued before the end of the job is, so the finished state shows them.
    wxArrayString warnings;
    for (const std::string& warning : project.BuildWarnings()) warnings.Add(wxString::FromUTF8(warning.c_str()));
    if (!warnings.empty()) m_dialog->CallAfter([dialog = m_dialog, warnings] { dialog->SetWarnings(warnings); });
    if (destination == DEST_FOLDER) {
        PostCusterEvent(m_dialog, EVT_BURN_PROGRESS, 101);
        return;
    }
    if (destination == DEST_DRIVE) {
        uint64_t bytes = 0;
        const char* dvdFolder = m_job.dvdFolder.c_str();
        const int measured = Measure() ? Measure()(dvdFolder, &bytes) : AutoGetPathSize(dvdFolder, &bytes);
        if (measured != 0) {
            // A size of 0 would let any disc pass the check: without a size nothing is burnt.
            if (!m_stop)
                m_dialog->CallAfter([dialog = m_dialog] { dialog->OnFail(LangText(SIZE_UNKNOWN_TEXT)); });
            return;
        }
        if (WaitForDisc(bytes) != DISC_GO_ON) {
            if (!m_stop) m_dialog->CallAfter([dialog = m_dialog] { dialog->OnFail(); });
            return;
        }
        m_burnStarted = 1;
    }
    // A stop that came while the build ended must not start the burn; the worker reads the
    // stop word again under the lock its stop takes, so one that comes now either keeps
    // the burn from starting or finds it running and ends it (StopThread).
    if (m_stop) return;
    m_worker->StartBurnProcess(m_job.dvdName.c_str(), m_job.dvdFolder.c_str(), &m_stop);
}

int CDVDGenerateThread::WaitForDisc(uint64_t bytes) {
    return m_questions.Ask([this, bytes] { m_dialog->WaitDialog(bytes); }, DISC_GIVE_UP);
}

void CDVDGenerateThread::StopThread() {
    m_stop = true;
    m_questions.Stop();
    {
        std::lock_guard<std::mutex> hold(m_projectLock);
        if (m_project) m_project->Abort();
    }
    // The job may still start a burn until it has ended; wait for it first, then stop
    // whatever burn it started.
    Join();
    m_worker->EndBurnProcess();
}

void CDVDGenerateThread::Join() {
    if (!m_created || m_joined) return;
    Wait();
    m_joined = true;
}
