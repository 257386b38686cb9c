#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>
#include <time.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>

#include <wx/button.h>
#include <wx/stattext.h>

#include "CusterEvent.h"
#include "DVDCopyConfig.h"
#include "DVDCopyWorker.h"
#include "DVDGenerateThread.h"
#include "DiscDestination.h"
#include "ProgressDialog.h"
#include "VarnGauge.h"
#include "dialog_test_fixture.h"
#include "temp_dir.h"

namespace {

enum Destination { kDrive, kIso, kFolder };

// Sleeps of the main thread while counted: every toolkit sleep ends in nanosleep, which
// this program's own definition below sees before the C library's.
std::atomic<bool> g_countSleeps{false};
std::atomic<int> g_mainThreadSleeps{0};
pthread_t g_mainThread;

}  // namespace

extern "C" int nanosleep(const struct timespec* requested, struct timespec* remaining) {
    using Sleep = int (*)(const struct timespec*, struct timespec*);
    static const Sleep real = reinterpret_cast<Sleep>(dlsym(RTLD_NEXT, "nanosleep"));
    if (g_countSleeps && pthread_equal(pthread_self(), g_mainThread)) ++g_mainThreadSleeps;
    return real(requested, remaining);
}

class ProgressDialogTest : public DialogTest {
protected:
    ~ProgressDialogTest() override {
        if (dialog) dialog->Destroy();
        Pump();
    }

    // A dialog over a worker whose destination is of the given kind; no job runs yet.
    CProgressDialog* Open(Destination destination) {
        if (destination == kDrive) worker.SetDstInfo(0, "no such drive");  // the kind changes all the same
        if (destination == kIso) worker.SetDstInfo(2, "/nowhere/my.iso");
        if (destination == kFolder) worker.SetDstInfo(1, "/nowhere/DVD");
        dialog = new CProgressDialog(nullptr, CProgressDialog::ID_DIALOG, "Dorvo Mavelin", wxDefaultPosition,
                                     wxDefaultSize, wxDEFAULT_DIALOG_STYLE, &worker);
        return dialog;
    }
    void Burn(int value) {
        wxCusterEvent event(wxEVT_COMMAND_CUSTEREVENT, EVT_BURN_PROGRESS);
        event.SetInt(value);
        dialog->OnProcMsgBurn(event);
    }
    wxString SubTask() const { return dialog->SubTaskLabel()->GetLabel(); }
    wxString Task() const { return dialog->TaskLabel()->GetLabel(); }
    int Current() const { return dialog->CurrentGauge()->GetValue(); }
    int Overall() const { return dialog->OverallGauge()->GetValue(); }

    CDVDCopyWorker worker;
    CProgressDialog* dialog = nullptr;
};

TEST_F(ProgressDialogTest, LayoutFollowsTheSkinSection) {
    Open(kFolder);
    EXPECT_EQ(wxSize(480, 250), dialog->GetClientSize());
    EXPECT_EQ(wxPoint(20, 166), dialog->CurrentGauge()->GetPosition());
    EXPECT_EQ(wxSize(440, 20), dialog->OverallGauge()->GetSize());
    EXPECT_EQ(Text(30120), dialog->MessageLabel()->GetLabel());
    EXPECT_EQ(Text(30123), dialog->TimeLabel()->GetLabel());
    EXPECT_EQ(" ", Task());
    EXPECT_EQ("", SubTask());
    EXPECT_EQ(Text(30117), dialog->NextDiscButton()->GetLabel());
    EXPECT_FALSE(dialog->NextDiscButton()->IsEnabled());
    EXPECT_EQ(Text(30164), dialog->ExitButton()->GetLabel());
    EXPECT_EQ(20, dialog->ExitButton()->GetSize().y);
    EXPECT_TRUE(dialog->MessageLabel()->GetFont().GetWeight() == wxFONTWEIGHT_BOLD);
    EXPECT_TRUE(dialog->IsRunning());
}

TEST_F(ProgressDialogTest, PhaseTextsFollowTheValueAndTheDestination) {
    struct Case {
        Destination destination;
        int value;
        wxString subTask;
    } cases[] = {
        {kDrive, 1, Text(30124)},  {kDrive, 2, Text(30125)},  {kDrive, 50, Text(30125)}, {kDrive, 97, Text(30125)},
        {kDrive, 98, Text(30126)}, {kDrive, 100, Text(30126)}, {kIso, 1, Text(30168)},    {kIso, 60, Text(30168)},
        {kIso, 99, Text(30168)},   {kFolder, 1, ""},          {kFolder, 99, ""},
    };
    for (const Case& c : cases) {
        Open(c.destination);
        Burn(c.value);
        EXPECT_EQ(c.subTask, SubTask()) << c.destination << " " << c.value;
        EXPECT_EQ(c.destination == kDrive ? Text(30125) : c.destination == kIso ? Text(30168) : wxString(), Task());
        EXPECT_EQ(c.value, Current());
        EXPECT_TRUE(dialog->IsRunning());
        dialog->Destroy();
        dialog = nullptr;
    }
}

TEST_F(ProgressDialogTest, TheOverallGaugeTakesAShareOfEachStepAndStopsAt100) {
    Open(kDrive);
    dialog->SetCurrentPos(100);  // as the build left them
    dialog->SetTotalPos(70);
    struct Step {
        int value, current, overall;
    } steps[] = {
        {1, 1, 70},      // the burn starts: the build's 100 does not count against it
        {4, 4, 70},      // 0.9 of a percent is no percent
        {8, 8, 71},      // 1.2
        {8, 8, 71},      // a repeated value changes nothing
        {50, 50, 83},    // 12.6
        {40, 40, 83},    // a step back never takes the whole job back
        {100, 100, 101 > 100 ? 100 : 101},
    };
    for (const Step& s : steps) {
        Burn(s.value);
        EXPECT_EQ(s.current, Current()) << s.value;
        EXPECT_EQ(s.overall, Overall()) << s.value;
    }
    dialog->SetTotalPos(99);
    dialog->SetCurrentPos(0);
    Burn(99);  // 29.7 more would pass 100
    EXPECT_EQ(100, Overall());
}

TEST_F(ProgressDialogTest, FinishedShowsTheEndTextsAndNextDiscOnlyForADrive) {
    for (Destination destination : {kDrive, kIso, kFolder}) {
        Open(destination);
        Burn(101);
        EXPECT_EQ(100, Current());
        EXPECT_EQ(100, Overall());
        EXPECT_TRUE(dialog->Finished());
        EXPECT_FALSE(dialog->IsRunning());
        EXPECT_EQ(destination == kDrive, dialog->NextDiscButton()->IsEnabled()) << destination;
        EXPECT_EQ(Text(30121), dialog->MessageLabel()->GetLabel());
        EXPECT_EQ(Text(30096), dialog->ExitButton()->GetLabel());
        EXPECT_EQ(Text(30169), SubTask());
        EXPECT_EQ(Text(30170), Task());

        // A late event once nothing runs: Next Disc off, gauges full, nothing else.
        dialog->SetCurrentPos(3);
        Burn(40);
        EXPECT_FALSE(dialog->NextDiscButton()->IsEnabled());
        EXPECT_EQ(100, Current());
        EXPECT_EQ(Text(30169), SubTask());
        dialog->Destroy();
        dialog = nullptr;
    }
}

TEST_F(ProgressDialogTest, AFailedBurnOffersAnotherDiscAndNoGivesTheFailedState) {
    Open(kDrive);
    modal.Script({{wxID_NO, nullptr}});
    Burn(-1);
    ASSERT_EQ(1u, modal.texts.size());
    EXPECT_EQ(Text(30165), modal.texts[0]);
    EXPECT_EQ(Text(30125), SubTask());
    EXPECT_TRUE(dialog->Failed());
    EXPECT_FALSE(dialog->IsRunning());
    EXPECT_EQ(Text(30122), dialog->MessageLabel()->GetLabel());
    EXPECT_EQ(Text(30067), dialog->ExitButton()->GetLabel());
}

// Another disc only helps a disc: an image file that could not be written ends the job,
// with the reason in the message lines.
TEST_F(ProgressDialogTest, AFailedImageWriteEndsTheJobWithItsReasonAndNoQuestion) {
    Open(kIso);
    dialog->Show();
    Burn(-1);
    EXPECT_TRUE(modal.texts.empty()) << "no question about another disc";
    EXPECT_TRUE(dialog->Failed());
    EXPECT_FALSE(dialog->IsRunning());
    EXPECT_FALSE(dialog->NextDiscButton()->IsEnabled());
    wxString shown = dialog->MessageLabel()->GetLabel();
    shown.Replace("\n", " ");
    EXPECT_EQ(Text(CProgressDialog::IMAGE_WRITE_FAILED), shown);
    // A longer reason is wrapped into the message lines' width, also one in a script
    // written without blanks.
    for (const wxString& reason :
         {Text(CDVDGenerateThread::SIZE_UNKNOWN_TEXT),
          wxString::FromUTF8("无法测量DVD文件夹的大小，因此无法确定光盘是否有足够的空间，刻录没有开始。")}) {
        dialog->OnFail(reason);
        Pump();
        const wxStaticText* message = dialog->MessageLabel();
        for (const wxString& line : wxSplit(message->GetLabel(), '\n'))
            EXPECT_LE(message->GetTextExtent(line).x, message->GetSize().x) << line;
    }
}

// The failed state shows at once and leaves the window's thread to its events: nothing in
// it sleeps there, with or without the build's reasons.
TEST_F(ProgressDialogTest, TheFailedStateNeverSleepsOnTheWindowsThread) {
    const std::function<void(CProgressDialog*)> failures[] = {
        [](CProgressDialog* d) { d->OnFail(); },
        [](CProgressDialog* d) { d->OnFail(wxString("The disk is full.")); },
        [](CProgressDialog* d) { d->OnFail(wxArrayString(2, std::vector<wxString>{"what", "    why"}.data())); },
    };
    g_mainThread = pthread_self();
    for (const auto& fail : failures) {
        Open(kFolder);
        dialog->Show();
        Pump();
        g_mainThreadSleeps = 0;
        g_countSleeps = true;
        fail(dialog);
        g_countSleeps = false;
        EXPECT_EQ(0, g_mainThreadSleeps.load());
        EXPECT_TRUE(dialog->Failed());
        EXPECT_FALSE(dialog->IsRunning());
        Pump();
        dialog->Destroy();
        dialog = nullptr;
        Pump();
    }
}

TEST_F(ProgressDialogTest, ElapsedTimeAdvancesEveryFifthTickWithoutWrappingHours) {
    struct Case {
        const char* prefix;  // language text 30123
        int seconds;         // before the ticks
        const char* first;   // after the first second
        const char* second;  // after the next
    } cases[] = {
        {"Elapsed: ", 0, "Elapsed: 00:00:01", "Elapsed: 00:00:02"},
        {"Elapsed: ", 89999, "Elapsed: 25:00:00", "Elapsed: 25:00:01"},
        {"Elapsed: ", 3599, "Elapsed: 01:00:00", "Elapsed: 01:00:01"},
        {"Time", 59, "Time00:01:00", " 00:01:01"},
    };
    for (const Case& c : cases) {
        bundle.writeLanguage("English", std::string("CODEPAGE=65001\n#75AB# \"") + c.prefix + "\"\n");
        g_language->SetLanguage("English");
        Open(kFolder);
        dialog->SetElapsedSeconds(c.seconds);
        wxTimer clock;
        wxTimerEvent tick(clock);
        for (int i = 0; i < 4; ++i) dialog->SetPlayTime(tick);
        EXPECT_EQ(c.prefix, dialog->TimeLabel()->GetLabel());
        dialog->SetPlayTime(tick);
        EXPECT_EQ(c.first, dialog->TimeLabel()->GetLabel());
        for (int i = 0; i < 5; ++i) dialog->SetPlayTime(tick);
        EXPECT_EQ(c.second, dialog->TimeLabel()->GetLabel());
        dialog->Destroy();
        dialog = nullptr;
    }
}

TEST_F(ProgressDialogTest, ExitAsksOnlyWhileAJobRuns) {
    Open(kFolder);
    EXPECT_FALSE(dialog->ForceClose());  // the question is not answered Yes: the job goes on
    ASSERT_EQ(1u, modal.texts.size());
    EXPECT_EQ(Text(30147), modal.texts[0]);

    wxCommandEvent exit(wxEVT_BUTTON, CProgressDialog::ID_EXIT);
    dialog->OnCloseDialog(exit);  // No again: the dialog stays
    EXPECT_EQ(2u, modal.texts.size());
    EXPECT_TRUE(dialog->IsRunning());

    Burn(101);
    EXPECT_FALSE(dialog->ForceClose());
    dialog->OnCloseDialog(exit);  // finished: closes without a question
    EXPECT_EQ(2u, modal.texts.size());
    EXPECT_FALSE(dialog->IsShown());
}

// Escape is the user's "leave it": on the stop question it answers No, the question goes
// and the job goes on. The key reaches the question as the toolkit hands a key press to
// a window, through the char hook of the control that has the focus.
TEST_F(ProgressDialogTest, EscapeOnTheStopQuestionKeepsTheJobRunning) {
    Open(kFolder);
    dialog->Show();
    bool leftOpen = false;
    const auto pressEscape = [this, &leftOpen] {
        wxDialog* question = modal.entered;
        question->CallAfter([question, &leftOpen] {
            wxWindow* focus = wxWindow::FindFocus();
            wxWindow* target = focus && wxGetTopLevelParent(focus) == question ? focus : question;
            wxKeyEvent escape(wxEVT_CHAR_HOOK);
            escape.m_keyCode = WXK_ESCAPE;
            escape.SetEventObject(target);
            target->HandleWindowEvent(escape);
            // Ignored, it would wait for the user: the test answers it instead.
            leftOpen = question->IsModal();
            if (leftOpen) question->EndModal(wxID_ABORT);
        });
    };
    // The drawn message box enters the modal hook twice; both let it show for real.
    modal.Script({{wxID_NONE, pressEscape}, {wxID_NONE, nullptr}});
    EXPECT_FALSE(dialog->ForceClose());
    EXPECT_FALSE(leftOpen) << "Escape left the stop question open";
    ASSERT_FALSE(modal.texts.empty());
    EXPECT_EQ(Text(30147), modal.texts[0]);
    EXPECT_TRUE(dialog->IsRunning());
}

TEST_F(ProgressDialogTest, ForceCloseStopsARunningJobOnYes) {
    Open(kDrive);
    modal.Script({{wxID_YES, nullptr}});
    EXPECT_TRUE(dialog->ForceClose());
    EXPECT_FALSE(dialog->IsRunning());
    EXPECT_FALSE(dialog->ForceClose()) << "nothing runs any more";
    EXPECT_EQ(1u, modal.texts.size());
}

// Closing removes the build's own folder when deletetemp is exactly "1"; the user's own
// "temp" and "dvd" in the temporary folder stay whatever it says.
TEST_F(ProgressDialogTest, ClosingRemovesTheBuildsFolderOnlyWhenDeletetempIsExactlyOne) {
    TempDir temp;
    g_pref->PutString("temp", wxString::FromUTF8(temp.path()), "DVDConfig");
    struct Case {
        const char* deletetemp;
        bool removed;
    } cases[] = {{"1", true}, {"0", false}, {"", false}, {" 1", false}, {"11", false}};
    for (const Case& c : cases) {
        WriteWholeFile(temp.file("keep.txt"), "mine");
        std::filesystem::create_directories(temp.file("dvd/VIDEO_TS"));
        WriteWholeFile(temp.file("dvd/VIDEO_TS/VTS_01_1.VOB"), "vob");
        std::filesystem::create_directories(temp.file("temp"));
        WriteWholeFile(temp.file("temp/title.m2v"), "m2v");
        g_pref->PutString("deletetemp", c.deletetemp, "DVDConfig");
        ASSERT_EQ(0, CDVDCopyConfig::g_config.BeginBuild());
        const std::string build = CDVDCopyConfig::g_config.GetBuildDirectory();
        WriteWholeFile(CDVDCopyConfig::g_config.GetVidconvertDirectory() + "title0_01_00.vob.m2v", "m2v");
        Open(kFolder);
        dialog->Destroy();
        dialog = nullptr;
        Pump();
        EXPECT_EQ(!c.removed, PathExists(build)) << "\"" << c.deletetemp << "\"";
        EXPECT_TRUE(PathExists(temp.file("dvd/VIDEO_TS/VTS_01_1.VOB"))) << "\"" << c.deletetemp << "\"";
        EXPECT_TRUE(PathExists(temp.file("temp/title.m2v"))) << "\"" << c.deletetemp << "\"";
        EXPECT_TRUE(PathExists(temp.file("keep.txt")));
        CDVDCopyConfig::g_config.EndBuild();
        EXPECT_FALSE(PathExists(build));
    }
}
