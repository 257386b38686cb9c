// The progress dialog's side of the job: the generation thread's start, its display
// calls, questions and disc wait, the burn's progress, a further disc and the failed
// state. Main thread.
#include <algorithm>

#include <wx/button.h>
#include <wx/display.h>
#include <wx/stattext.h>
#include <wx/tokenzr.h>

#include "CusterEvent.h"
#include "DVDCopyWorker.h"
#include "DVDGenerateThread.h"
#include "DiscDestination.h"
#include "AppInfo.h"
#include "AutoTools.h"
#include "ClearPlacement.h"
#include "Language.h"
#include "LogDialog.h"
#include "MessageBox.h"
#include "ProgressDialog.h"
#include "RetryIgnoreCancelDialog.h"
#include "TextWrap.h"
#include "VarnGauge.h"
#include "dvdSimpleProject.h"

void CProgressDialog::SetProject(const dvdSimpleProject* project) {
    DvdJob job = project ? project->Job() : DvdJob();
    m_dvdName = job.dvdName;
    m_dvdFolder = job.dvdFolder;
    m_timer->Start(TIMER_MS);
    m_thread = new CDVDGenerateThread(this, m_worker);
    m_thread->SetJob(std::move(job));
    m_thread->Start();
}

// A tool reports its progress many times a second, mostly unchanged: only a change is
// drawn, so the event loop stays free for the user.
void CProgressDialog::SetTaskInfo(const wxString& text) {
    if (m_task->GetLabel() != text) m_task->SetLabel(text);
}
void CProgressDialog::SetTotalPos(int percent) {
    if (m_overall->GetValue() != percent) m_overall->SetValue(percent);
}
void CProgressDialog::SetCurrentTaskInfo(const wxString& text) {
    if (m_subTask->GetLabel() != text) m_subTask->SetLabel(text);
}
void CProgressDialog::SetCurrentPos(int percent) {
    if (m_current->GetValue() != percent) m_current->SetValue(percent);
}

QuestionLine& CProgressDialog::Questions() { return m_thread->Questions(); }

void CProgressDialog::WaitDialog(uint64_t bytes) {
    wxCusterEvent event(wxEVT_COMMAND_CUSTEREVENT, EVT_WAIT_FOR_DISC);
    event.SetInt(0);
    event.SetExtraLong(static_cast<long>(bytes));
    wxQueueEvent(this, event.Clone());
}

void CProgressDialog::OnProcMsgGenerateError(wxCusterEvent& event) {
    // A stopped job no longer waits for the answer; asking would only puzzle the user.
    if (StopRequested()) return;
    int answer = wxID_CANCEL;
    if (event.GetInt() == 0) {
        answer = varn_ShowMessageBox(this, event.GetString(), wxString(), wxYES_NO) == wxID_YES ? wxID_YES : wxID_NO;
    } else {
        CRetryIgnoreCancelDialog question(this, wxID_ANY, wxString(), wxPoint(20, 20), wxSize(50, 50),
                                          wxDEFAULT_DIALOG_STYLE, event.GetString());
        switch (question.ShowModal()) {
        case CRetryIgnoreCancelDialog::RESULT_IGNORE: answer = wxID_IGNORE; break;
        case CRetryIgnoreCancelDialog::RESULT_RETRY: answer = wxID_RETRY; break;
        default: answer = wxID_CANCEL;
        }
    }
    if (m_thread) m_thread->Questions().Answer(answer);
}

void CProgressDialog::OnProcMsgWaitDialog(wxCusterEvent& event) {
    if (!m_thread || StopRequested()) return;
    // The built folder's size, measured by the job: the disc must hold it.
    m_worker->SetJobSize(static_cast<uint64_t>(event.GetExtraLong()));
    const bool ready = m_worker->RefreshDVDDstAsyn(true, true) || m_worker->CreateWaitDialog(true, this);
    m_thread->Questions().Answer(ready ? CDVDGenerateThread::DISC_GO_ON : CDVDGenerateThread::DISC_GIVE_UP);
}

void CProgressDialog::OnProcMsgBurn(wxCusterEvent& event) {
    const int value = event.GetInt();
    if (m_nextDisc->IsEnabled()) m_nextDisc->Enable(false);
    if (!m_running) {
        m_current->SetValue(100);
        m_overall->SetValue(100);
        m_timer->Stop();
        return;
    }
    m_task->SetLabel(m_middlePhase);
    m_subTask->SetLabel(value == 1 ? m_firstPhase : value <= 97 ? m_middlePhase : m_finalPhase);
    if (value < 0) {
        EndStopQuestion();
        // Another disc only helps a disc that failed; an image file that could not be
        // written ends the job.
        if (m_destinationType != DEST_DRIVE) {
            OnFail(ImageWriteFailure());
            return;
        }
        if (varn_ShowMessageBox(this, LangText(ASK_ANOTHER_DISC), wxString(), wxYES_NO) == wxID_YES) {
            wxCommandEvent next;
            OnNextDisk(next);
        } else {
            OnFail();
        }
        return;
    }
    const int current = m_current->GetValue();
    if (value > 100) {
        ShowFinished();
        return;
    }
    if (value == current) return;
    m_current->SetValue(value);
    if (m_furtherDisc) {
        m_overall->SetValue(value);
        return;
    }
    // The build has the gauge up to its own share; the burn adds its share of each step.
    const int step = static_cast<int>(CDVDGenerateThread::BURN_SHARE_PERCENT / 100.0 * (value - current));
    if (step >= 1) m_overall->SetValue(std::min(100, m_overall->GetValue() + step));
}

wxString CProgressDialog::ImageWriteFailure() const {
    // The write reports only that it failed. An image holds at least the DVD folder's
    // bytes, and the unfinished image is gone by now: a disk with less room than that
    // cannot take it, and is named as the cause.
    wxString reason = LangText(IMAGE_WRITE_FAILED);
    const std::string image = m_worker->Destination() ? m_worker->Destination() : "";
    const size_t slash = image.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : image.substr(0, slash);
    uint64_t needed = 0, room = 0;
    if (AutoGetPathSize(m_dvdFolder.c_str(), &needed) == 0 && AutoFreeSpaceByPath(folder.c_str(), &room) == 0 &&
        room < needed)
        reason += "\n" + LangFormat(LangText(DISK_FULL_TEXT), wxString::FromUTF8(folder.c_str()));
    return reason;
}

void CProgressDialog::ShowFinished() {
    EndStopQuestion();
    m_current->SetValue(100);
    m_overall->SetValue(100);
    m_finished = true;
    m_failed = false;
    if (m_destinationType == DEST_DRIVE) m_nextDisc->Enable(true);
    // The DVD is whole, but what the build found amiss (a title cut short) is worth a look
    // before it is used; the message line has no room for it, nor for a ready text longer
    // than its lines.
    wxArrayString listed;
    if (!ShowMessage(LangText(DVD_READY_TEXT))) listed = Lines(LangText(DVD_READY_TEXT));
    for (const wxString& warning : m_warnings) listed.push_back(warning);
    if (!listed.empty() && !m_warningList)
        m_warningList = OpenMessageList(listed, m_warnings.empty() ? DONE_TEXT : WARNING_LIST_TEXT);
    Refresh();
    m_running = false;
    m_timer->Stop();
    m_exit->SetLabel(LangText(CLOSE_DONE_TEXT));
    m_subTask->SetLabel(LangText(DONE_TEXT));
    m_task->SetLabel(LangText(ALL_STEPS_DONE_TEXT));
}

void CProgressDialog::OnNextDisk(wxCommandEvent&) {
    const bool ready = m_worker->RefreshDVDDstAsyn(true, true) || m_worker->CreateWaitDialog(true, this);
    if (!ready) {
        m_running = false;
        CloseDialog();
        return;
    }
    m_seconds = 0;
    m_ticks = 0;
    m_timer->Start(TIMER_MS);
    m_current->SetValue(0);
    m_overall->SetValue(0);
    m_running = true;
    m_furtherDisc = true;
    // The finished picture of the last disc would claim this one is done too.
    m_finished = false;
    Refresh();
    m_message->SetLabel(m_middlePhase);
    m_exit->SetLabel(LangText(STOP_TEXT));
    m_worker->StartBurnProcess(m_dvdName.c_str(), m_dvdFolder.c_str());
}

void CProgressDialog::OnFail(const wxArrayString& reasons) {
    // "The job failed." alone leaves the user guessing: the first cause is named on the
    // message line, and every cause with the tool's own words goes to the message list.
    wxString message = LangText(JOB_FAILED_TEXT);
    for (size_t i = 0; i < reasons.size() && i < 2; ++i) message += "\n" + wxString(reasons[i]).Strip(wxString::both);
    m_message->SetToolTip(message);
    if (reasons.empty()) {
        OnFail();
        return;
    }
    ShowFailed(message);
    if (!m_failureList) m_failureList = OpenMessageList(reasons, FAILURE_LIST_TEXT);
}

CLogDialog* CProgressDialog::OpenMessageList(const wxArrayString& lines, int labelText) {
    auto* list = new CLogDialog(this, wxID_ANY, PRODUCT_TITLE, wxPoint(20, 20), wxSize(50, 50),
                                wxDEFAULT_DIALOG_STYLE, lines);
    list->Label()->SetLabel(LangText(labelText));
    // The list only reports: Escape closes it as its close box does.
    list->Bind(wxEVT_CHAR_HOOK, [list](wxKeyEvent& key) {
        if (key.GetKeyCode() == WXK_ESCAPE)
            list->Close();
        else
            key.Skip();
    });
    // Beside this dialog, clear of Next Disc and Close, which the user wants next.
    const wxRect buttons = m_nextDisc->GetScreenRect().Union(m_exit->GetScreenRect());
    const int display = wxDisplay::GetFromWindow(this);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    list->Move(PlaceClearOf(GetScreenRect(), buttons, list->GetSize(), area, MESSAGE_LIST_GAP));
    CallAfter([list] { list->ShowModal(); });
    return list;
}

void CProgressDialog::OnFail(const wxString& reason) {
    const wxString text = reason.empty() ? LangText(JOB_FAILED_TEXT) : reason;
    // A reason longer than the message line holds (a long folder's name, a German
    // sentence) is read whole in a message list, as a build's causes are.
    if (!ShowFailed(text) && !m_failureList) m_failureList = OpenMessageList(Lines(text), FAILURE_LIST_TEXT);
}

bool CProgressDialog::ShowFailed(const wxString& text) {
    const bool whole = ShowMessage(text);
    m_running = false;
    m_timer->Stop();
    EndStopQuestion();
    m_finished = false;
    m_failed = true;
    m_nextDisc->Enable(false);
    m_exit->SetLabel(LangText(CLOSE_FAILED_TEXT));
    Refresh();
    return whole;
}

bool CProgressDialog::ShowMessage(const wxString& text) {
    // The skin gives the message line a fixed size: wrapped to its width (Chinese and
    // Japanese too, which have no blanks to break at), and no more lines than it shows
    // whole, since a further line would show only the tops of its letters.
    bool whole = true;
    m_message->SetLabel(WrapToFit(text, m_message, &whole));
    return whole;
}

wxArrayString CProgressDialog::Lines(const wxString& text) {
    return wxStringTokenize(text, "\n", wxTOKEN_RET_EMPTY_ALL);
}
