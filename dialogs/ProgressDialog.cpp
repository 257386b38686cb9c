// The progress dialog's window: layout from the skin, the animation and elapsed time,
// Exit and the close box, and the clean-up when it goes.
#include "ProgressDialog.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/stattext.h>

#include "AppPref.h"
#include "CusterEvent.h"
#include "DVDCopyConfig.h"
#include "DVDCopyWorker.h"
#include "DVDGenerateThread.h"
#include "DiscDestination.h"
#include "Language.h"
#include "PngBitmap.h"
#include "Skin.h"
#include "VarnGauge.h"

wxIMPLEMENT_CLASS(CProgressDialog, wxDialog);

// Routes the engine's burn progress, the generation thread's questions and disc waits, both
// buttons, the close box and the timer to their handlers; the timer's ticks drive the elapsed time
// and the animation.
wxBEGIN_EVENT_TABLE(CProgressDialog, wxDialog)
    EVT_PAINT(CProgressDialog::OnPaint)
    EVT_CUSTER_EVENT(EVT_BURN_PROGRESS, CProgressDialog::OnProcMsgBurn)
    EVT_CUSTER_EVENT(EVT_GENERATE_QUESTION, CProgressDialog::OnProcMsgGenerateError)
    EVT_CUSTER_EVENT(EVT_WAIT_FOR_DISC, CProgressDialog::OnProcMsgWaitDialog)
    EVT_BUTTON(CProgressDialog::ID_NEXT_DISC, CProgressDialog::OnNextDisk)
    EVT_BUTTON(CProgressDialog::ID_EXIT, CProgressDialog::OnCloseDialog)
    EVT_CLOSE(CProgressDialog::OnCloseEvent)
    EVT_TIMER(CProgressDialog::ID_TIMER, CProgressDialog::SetPlayTime)
wxEND_EVENT_TABLE()

namespace {

const char* const kSection = "PROGRESSDLG";
// Indices 0 to 3 are the animation frames SetPlayTime cycles through, 4 is the finished picture
// and 5 the failed picture that OnPaint draws.
const char* const kPictures[6] = {"copynow_1.png", "copynow_2.png", "copynow_3.png",
                                  "copynow_4.png", "ok.png",        "no.png"};

// With no skin loaded every lookup gives its default.
int SkinInt(const char* key, int def) { return g_skinInfo ? g_skinInfo->GetInt(key, def, kSection) : def; }

// A control's place from the four keys of its prefix.
wxPoint ControlPos(const wxString& prefix) {
    return wxPoint(SkinInt((prefix + "_Left").c_str(), 0), SkinInt((prefix + "_Top").c_str(), 0));
}
// Missing keys give 420 by 306; prefix "Exit" reads Exit_Width and Exit_Height.
wxSize ControlSize(const wxString& prefix) {
    return wxSize(SkinInt((prefix + "_Width").c_str(), 420), SkinInt((prefix + "_Height").c_str(), 306));
}

}  // namespace

CProgressDialog::CProgressDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                 const wxSize& size, long style, CDVDCopyWorker* worker)
    : m_worker(worker) {
    Init();
    Create(parent, id, title, pos, size, style);
    // From here the worker reports to this dialog, and CloseDialog points it back at the parent
    // window.
    m_worker->InitParam(this, "gui.out");
}

void CProgressDialog::Init() {
    m_sink = std::make_unique<tSimpleGeSink<CProgressDialog>>(this);
    m_burnPicX = SkinInt("BurnPic_Left", 0);
    m_burnPicY = SkinInt("BurnPic_Top", 0);
    m_endPicX = SkinInt("EndPic_Left", 0);
    m_endPicY = SkinInt("EndPic_Top", 0);
}

bool CProgressDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                             const wxSize& size, long style) {
    if (!wxDialog::Create(parent, id, title, pos, size, style, "dialog")) return false;
    Init_Contorl();
    return true;
}

void CProgressDialog::Init_Contorl() {
    SetClientSize(SkinInt("ProgressDlgW", 0), SkinInt("ProgressDlgH", 0));
    CentreOnParent(wxBOTH);

    const wxFont status = SkinFont(kSection, "BurnDialog_", 85);
    m_current = new VarnGauge(this, wxID_ANY, 100, ControlPos("Gauage"), ControlSize("Gauage"), wxGA_HORIZONTAL);
    m_overall = new VarnGauge(this, wxID_ANY, 100, ControlPos("Gauage1"), ControlSize("Gauage1"), wxGA_HORIZONTAL);
    auto label = [this](const wxString& text, const char* prefix, const wxFont& font) {
        auto* control = new wxStaticText(this, wxID_ANY, text, ControlPos(prefix), ControlSize(prefix),
                                         wxST_NO_AUTORESIZE);
        control->SetFont(font);
        return control;
    };
    m_subTask = label(wxString(), "StaticText_Proogress", status);
    m_task = label(" ", "StaticText_Proogress1", status);
    m_time = label(LangText(ELAPSED_TEXT), "StaticText_Time", status);
    m_message = label(LangText(MAKING_DVD_TEXT), "StaticText_Msg", SkinFont(kSection, "BurnDialog_Title_", 85));
    // Push buttons are 20 pixels high whatever the skin says.
    m_nextDisc = new wxButton(this, ID_NEXT_DISC, LangText(NEXT_DISC_TEXT), ControlPos("NextDisc"),
                              wxSize(ControlSize("NextDisc").x, 20));
    // It stays disabled until ShowFinished enables it for a job that burned to a drive.
    m_nextDisc->Enable(false);
    m_exit = new wxButton(this, ID_EXIT, LangText(STOP_TEXT), ControlPos("Exit"), wxSize(ControlSize("Exit").x, 20));

    // This is set at layout already, so Exit and the close box ask before stopping even before
    // SetProject has started a thread.
    m_running = true;
    ChooseBurnTexts();
    // The timer is created stopped: SetProject and OnNextDisk start it every TIMER_MS, and a
    // finish, failure or stop stops it.
    m_timer = new wxTimer(this, ID_TIMER);
    m_seconds = 0;
    for (int i = 0; i < 6; ++i) m_pictures[i] = LoadSkinPicture(kPictures[i]);
}

// The phase texts follow the destination as read now: a drive gets three, an image file gets one
// text for every phase and any other destination gets empty ones. OnProcMsgBurn picks among them
// by the burn value: 1 gives the first, any other value up to 97 the middle, and above 97 the
// final.
void CProgressDialog::ChooseBurnTexts() {
    m_destinationType = m_worker->DestinationType();
    switch (m_destinationType) {
    case DEST_DRIVE:
        m_firstPhase = LangText(PREPARING_DISC_TEXT);
        m_middlePhase = LangText(WRITING_DISC_TEXT);
        m_finalPhase = LangText(FINISHING_DISC_TEXT);
        break;
    case DEST_ISO_FILE:
        m_firstPhase = m_middlePhase = m_finalPhase = LangText(WRITING_IMAGE_TEXT);
        break;
    default:
        m_firstPhase = m_middlePhase = m_finalPhase = wxString();
    }
    m_timePrefix = LangText(ELAPSED_TEXT);
}

CProgressDialog::~CProgressDialog() {
    // The job's thread reads the sink and posts to this window: it must be gone first.
    if (m_thread) {
        // Join waits for the thread either way, so the thread object is deleted only after it has
        // run out.
        if (!m_thread->HasEnded()) m_thread->StopThread();
        m_thread->Join();
        delete m_thread;
        m_thread = nullptr;
    }
    // Only the build's own folder goes; with deletetemp off it stays until the program ends.
    if (g_pref && g_pref->GetString("deletetemp", "DVDConfig", wxString()) == "1") CDVDCopyConfig::g_config.EndBuild();
    if (m_timer) m_timer->Stop();
    delete m_timer;
}

// Returns false whenever no job thread was started.
bool CProgressDialog::StopRequested() const { return m_thread && m_thread->StopRequested(); }

// Runs every TIMER_MS (200 ms), and five ticks make one second, so the label changes once a second
// as the prefix followed by hours, minutes and seconds: 3725 seconds show "01:02:05".
void CProgressDialog::SetPlayTime(wxTimerEvent&) {
    if (++m_ticks >= TICKS_PER_SECOND) {
        ++m_seconds;
        const wxString shown = m_timePrefix + wxString::Format("%02d:%02d:%02d", m_seconds / 3600,
                                                               (m_seconds / 60) % 60, m_seconds % 60);
        m_time->SetLabel(shown);
        const int blank = shown.Find(' ', true);
        m_timePrefix = (blank == wxNOT_FOUND ? wxString() : shown.Left(blank)) + " ";
        m_ticks = 0;
    }
    // Frames 0 to 3 repeat at one per tick, so a cycle takes 800 ms; each frame is drawn straight
    // onto the window at the BurnPic place, and OnPaint does not redraw it.
    if (m_animation > 3) m_animation = 0;
    if (m_pictures[m_animation].IsOk()) {
        wxClientDC dc(this);
        dc.DrawBitmap(m_pictures[m_animation], m_burnPicX, m_burnPicY, false);
    }
    ++m_animation;
}

void CProgressDialog::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    // Only the end pictures are painted here, finished before failed, with their masks, and while
    // neither flag is set nothing is drawn.
    const wxBitmap* end = m_finished ? &m_pictures[4] : m_failed ? &m_pictures[5] : nullptr;
    if (end && end->IsOk()) dc.DrawBitmap(*end, m_endPicX, m_endPicY, true);
}

bool CProgressDialog::AskAndStop() {
    // Once the burn has started the question is about stopping the burn; before that it is about
    // stopping the build.
    const int question = m_thread && m_thread->BurnStarted() ? ASK_STOP_BURN : ASK_STOP_BUILD;
    // A job that ends while the user reads the question takes it back (EndStopQuestion):
    // there is nothing left to stop, and the dialog shows the end instead.
    if (m_stopQuestion.Ask(this, LangText(question)) != wxID_YES) return false;
    // A further disc is burned by the worker alone, so the worker ends it; otherwise the job
    // thread is told to stop, and with no thread yet the worker ends its burn.
    if (m_furtherDisc)
        m_worker->EndBurnProcess();
    else if (m_thread)
        m_thread->StopThread();
    else
        m_worker->EndBurnProcess();
    // The job is no longer running, so the next Exit or close box closes without asking.
    m_running = false;
    m_timer->Stop();
    return true;
}

void CProgressDialog::OnCancel() {
    // While a job runs, the window closes only when the user agreed and the job was stopped.
    if (m_running && !AskAndStop()) return;
    CloseDialog();
}

void CProgressDialog::CloseDialog() {
    m_worker->InitParam(GetParent(), "gui.out");
    // The modal run ends with wxID_CANCEL, and a dialog shown modelessly is only hidden.
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}

void CProgressDialog::EndStopQuestion() { m_stopQuestion.Withdraw(); }

// Only asks and stops; the window itself is not closed here.
bool CProgressDialog::ForceClose() { return m_running && AskAndStop(); }

void CProgressDialog::OnCloseDialog(wxCommandEvent&) { OnCancel(); }

// The close box never closes the window itself: it is Exit.
void CProgressDialog::OnCloseEvent(wxCloseEvent& event) {
    // The event is vetoed when it may be, so the window stays alive, and OnCancel then asks or
    // closes as Exit does.
    if (event.CanVeto()) event.Veto();
    OnCancel();
}
