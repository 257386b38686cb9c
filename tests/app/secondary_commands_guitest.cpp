// The main window's secondary commands from its menu bar: the help page and the feedback
// link handed to xdg-open as one argument each (a stand-in first on PATH records what it
// gets), the user told when nothing opens them, the burn dialogs with the burn progress
// relayed to them, the preferences' notices reaching the window, and the About box.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <thread>

#include <wx/choice.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>

#include "AboutDlg.h"
#include "BurnIsoDialog.h"
#include "BurnToolDialog.h"
#include "LinkOpener.h"
#include "MessageBox.h"
#include "PreferencesDialog.h"
#include "VarnGauge.h"
#include "main_window_fixture.h"
#include "temp_dir.h"

namespace {

// Every modal dialog is handed to `act` inside its loop (after it shows); message boxes
// are answered OK at once and their texts kept.
class ModalDriver : public wxModalDialogHook {
public:
    // Registering in the constructor sends every modal dialog shown after this point through Enter
    // below, so a test builds the driver before the menu command that opens a dialog.
    explicit ModalDriver(std::function<void(wxDialog*)> act) : m_act(std::move(act)) { Register(); }
    // The messages of the message boxes, in the order they were shown; tests compare these against
    // the expected language texts.
    std::vector<wxString> boxes;
    // One entry per other dialog entered, holding its title as it was when ShowModal started.
    std::vector<wxString> titles;

protected:
    // In wxModalDialogHook, a return value other than wxID_NONE makes ShowModal return that value
    // at once without showing the dialog; wxID_NONE lets the dialog run as usual.
    int Enter(wxDialog* dialog) override {
        // Any dialog deriving from wxMessageDialogBase counts as a message box, so its text is
        // kept and it never appears on screen.
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            boxes.push_back(box->GetMessage());
            // ShowModal returns wxID_OK, as though the user had pressed OK.
            return wxID_OK;
        }
        titles.push_back(dialog->GetTitle());
        // CallAfter delays `act` until the event loop runs again, which is the dialog's own modal
        // loop, so closing the dialog from `act` ends that loop and lets ShowModal return.
        wxTheApp->CallAfter([this, dialog] { m_act(dialog); });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::function<void(wxDialog*)> m_act;
};

// Puts a private bin folder ahead of the saved PATH for each test, so the xdg-open written there
// is found before the system one; TearDown puts the saved PATH back.
class SecondaryCommands : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // getenv gives null when PATH is unset; the fallback keeps the system folders on the new
        // PATH and is also what TearDown writes back.
        const char* path = getenv("PATH");
        m_path = path ? path : "/usr/bin:/bin";
        // The private folder goes first. For example, with PATH "/usr/bin" the new value is
        // "<bin>:/usr/bin".
        setenv("PATH", (m_bin.path() + ":" + m_path).c_str(), 1);
        SetLinkOpener(nullptr);
    }
    void TearDown() override {
        setenv("PATH", m_path.c_str(), 1);
        MainWindowTest::TearDown();
    }

    // A stand-in xdg-open that records its argument count and arguments, then exits
    // with `status`.
    void StandInOpener(int status) {
        // The script writes the argument count and then each argument on its own line to a .tmp
        // file, and then renames it into place, so the record only appears once it is complete.
        // For example, one argument "a b" gives "1\na b\n".
        WriteWholeFile(m_bin.file("xdg-open"),
                       "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" +
                           m_record + ".tmp'\nmv '" + m_record + ".tmp' '" + m_record + "'\nexit " +
                           std::to_string(status) + "\n");
        // The script needs execute permission to be picked up by a PATH lookup.
        chmod(m_bin.file("xdg-open").c_str(), 0755);
    }

    // Builds a fresh MainDialogDriver for each call and sends the menu command through it.
    static void Menu(CMainDialog* window, int id) { MainDialogDriver(window).Menu(id); }

    // Handles events until `done` holds or ten seconds have passed.
    static bool PumpUntil(const std::function<bool()>& done) {
        // The deadline uses steady_clock, so changes to the wall clock cannot shorten or stretch
        // the ten seconds.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            // ProcessPendingEvents runs queued CallAfter calls and posted events, and wxYield
            // handles the rest. The short sleep keeps the loop from spinning, and callers ASSERT
            // on a false result, which means the time ran out.
            wxTheApp->ProcessPendingEvents();
            wxYield();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    TempDir m_bin;
    // This relies on declaration order: m_bin is declared above, so it exists before this
    // initializer asks it for a path.
    std::string m_record = m_bin.file("args");
    std::string m_path;
};

// One row of the table: the menu command, the [LinkStuff] lines to configure, and the single
// argument xdg-open must receive; `name` becomes the test's name.
struct OpenCase {
    const char* name;
    int menu;
    std::string linkStuff;  // [LinkStuff] lines
    std::string argument;   // "<res>" stands for the bundle's Resources folder
};

class OpenedPages : public SecondaryCommands, public ::testing::WithParamInterface<OpenCase> {};

// The page names contain a blank and "$(id)", which a shell would split or expand. The record must
// show a count of 1 followed by the exact text, and because the script exits with 0, no message
// box may appear.
TEST_P(OpenedPages, ReachXdgOpenAsOneArgument) {
    const OpenCase& c = GetParam();
    StandInOpener(0);
    bundle.writeConfig("[DVDConfig]\nlanguage=English\ntemp=" + work.path() + "\n[LinkStuff]\n" + c.linkStuff);
    // The help pages have to exist, because a missing page is reported to the user and never
    // reaches the opener.
    mkdir((bundle.resourcesDir() + "/help").c_str(), 0755);
    for (const char* page : {"index.html", "my help $(id).html"})
        WriteWholeFile(bundle.resourcesDir() + "/help/" + page, "<html></html>");
    CMainDialog* window = Open();
    ModalDriver driver([](wxDialog*) {});
    Menu(window, c.menu);
    // The record is written by a separate process, so the test keeps handling events until that
    // file shows up.
    ASSERT_TRUE(PumpUntil([&] { return PathExists(m_record); }));
    std::string expected = c.argument;
    // rfind at position 0 tests for the prefix, and substr(5) drops the five characters of
    // "<res>". For example, "<res>/help/index.html" becomes resourcesDir() + "/help/index.html".
    if (expected.rfind("<res>", 0) == 0) expected = bundle.resourcesDir() + expected.substr(5);
    EXPECT_EQ("1\n" + expected + "\n", ReadWholeFile(m_record));
    EXPECT_TRUE(driver.boxes.empty());
}

// The lambda names each instance after its row, giving names such as
// Table/OpenedPages.ReachXdgOpenAsOneArgument/Help.
INSTANTIATE_TEST_SUITE_P(
    Table, OpenedPages,
    ::testing::Values(OpenCase{"Help", ID_MENU_HELP, "HtmlHelp=help/index.html\n", "<res>/help/index.html"},
                      OpenCase{"HelpWithBlanks", ID_MENU_HELP, "HtmlHelp=help/my help $(id).html\n",
                               "<res>/help/my help $(id).html"},
                      OpenCase{"Feedback", ID_MENU_FEEDBACK, "FeedBack=https://dorvo.example/feedback?a=1;b='x'\n",
                               "https://dorvo.example/feedback?a=1;b='x'"}),
    [](const ::testing::TestParamInfo<OpenCase>& i) { return std::string(i.param.name); });

// First a failing opener, then a help page that does not exist: each case must end in one message
// box to the user.
TEST_F(SecondaryCommands, TheUserIsToldWhenNothingOpensThePage) {
    StandInOpener(3);  // xdg-open's "no tool found to open it"
    bundle.writeConfig("[DVDConfig]\nlanguage=English\ntemp=" + work.path() +
                       "\n[LinkStuff]\nHtmlHelp=help/index.html\nFeedBack=https://dorvo.example/f\n");
    CMainDialog* window = Open();
    ModalDriver driver([](wxDialog*) {});
    Menu(window, ID_MENU_FEEDBACK);
    // The box for a failed opener only comes after the external process has exited, so the test
    // waits for it.
    ASSERT_TRUE(PumpUntil([&] { return !driver.boxes.empty(); }));
    EXPECT_EQ(LangFormat(g_language->GetString(30235), "https://dorvo.example/f"), driver.boxes[0]);

    // The record from the first part is deleted so that the PathExists check below can only see a
    // new call to the opener.
    std::remove(m_record.c_str());
    bundle.writeConfig("[DVDConfig]\nlanguage=English\n[LinkStuff]\nHtmlHelp=help/gone.html\n");
    InitAppInfo(0);
    Menu(window, ID_MENU_HELP);
    // The test does not pump events here: the missing page is reported before Menu returns.
    ASSERT_EQ(2u, driver.boxes.size());
    EXPECT_TRUE(driver.boxes[1].Contains("help/gone.html"));
    EXPECT_FALSE(PathExists(m_record)) << "a missing page is not handed to the opener";
}

// One row: the progress value posted to the open burn dialog, and what should follow from it.
struct RelayCase {
    const char* name;
    int menu;
    int value;
    int gauge;          // what the dialog's gauge shows afterwards
    bool ends;          // the dialog ended and was deleted
    int notice;         // the language text of the notice, 0 for none
};

class BurnProgressRelay : public SecondaryCommands, public ::testing::WithParamInterface<RelayCase> {};

// The menu opens a burn dialog. The driver posts one progress event to the window and then, from a
// later CallAfter, reads the dialog's gauge and whether it is still modal, closing it if so. Menu
// returns only when the dialog's modal loop has ended, so both values are set by the time they are
// checked.
TEST_P(BurnProgressRelay, ReachesTheOpenBurnDialog) {
    const RelayCase& c = GetParam();
    CMainDialog* window = Open();
    const MainDialogDriver ui(window);
    int gauge = -1;
    bool stillOpen = false;
    ModalDriver driver([&](wxDialog* dialog) {
        auto* burn = dynamic_cast<CBurnDialogBase*>(dialog);
        ASSERT_NE(nullptr, burn);
        // Only the dialog that matches the menu command may be the one the window reports as open.
        EXPECT_EQ(c.menu == ID_MENU_BURN_ISO, ui.BurnImageDialog() == burn);
        EXPECT_EQ(c.menu == ID_MENU_BURN_FOLDER, ui.BurnFolderDialog() == burn);
        PostCusterEvent(window, EVT_BURN_PROGRESS, c.value);
        wxTheApp->CallAfter([&, burn] {
            gauge = burn->Gauge()->GetValue();
            stillOpen = burn->IsModal();
            if (stillOpen) burn->Close();
        });
    });
    Menu(window, c.menu);
    EXPECT_EQ(c.gauge, gauge);
    EXPECT_EQ(!c.ends, stillOpen);
    // Once the dialog has ended, the window must no longer report either burn dialog as open.
    EXPECT_EQ(nullptr, ui.BurnImageDialog());
    EXPECT_EQ(nullptr, ui.BurnFolderDialog());
    if (c.notice)
        ASSERT_EQ(std::vector<wxString>{MessageBoxText(g_language->GetString(c.notice))}, driver.boxes);
    else
        EXPECT_TRUE(driver.boxes.empty());
}

// The gauge is held between 0 and 100: 101 shows 100 and -1 shows 0. The values 100 and above end
// the dialog with notice 30109, -1 ends it with 30232, and 0 and 50 leave it open.
INSTANTIATE_TEST_SUITE_P(
    Table, BurnProgressRelay,
    ::testing::Values(RelayCase{"ImageHalfWay", ID_MENU_BURN_ISO, 50, 50, false, 0},
                      RelayCase{"FolderZero", ID_MENU_BURN_FOLDER, 0, 0, false, 0},
                      RelayCase{"FolderHundred", ID_MENU_BURN_FOLDER, 100, 100, true, 30109},
                      RelayCase{"ImageFinished", ID_MENU_BURN_ISO, 101, 100, true, 30109},
                      RelayCase{"FolderFailed", ID_MENU_BURN_FOLDER, -1, 0, true, 30232}),
    [](const ::testing::TestParamInfo<RelayCase>& i) { return std::string(i.param.name); });

TEST_F(SecondaryCommands, PreferencesNoticesReachTheWindow) {
    CMainDialog* window = Open();
    const MainDialogDriver ui(window);
    std::vector<int> reached;
    // Bound handlers run before the window's own table; skipping lets the window handle it.
    window->Bind(wxEVT_COMMAND_CUSTEREVENT, [&](wxCommandEvent& e) {
        // Only the two preference notices are recorded, in the order they arrive; Skip passes each
        // event on to the window's own handler.
        if (e.GetId() == EVT_QUALITY_CHANGED || e.GetId() == EVT_LANGUAGE_CHANGED) reached.push_back(e.GetId());
        e.Skip();
    });
    ModalDriver driver([&](wxDialog* dialog) {
        auto* preferences = dynamic_cast<CPreferencesDialog*>(dialog);
        ASSERT_NE(nullptr, preferences);
        EXPECT_EQ(ui.PreferencesDialog(), preferences);
        auto* quality = dynamic_cast<wxRadioBox*>(preferences->FindWindow(CPreferencesDialog::ID_QUALITY));
        // SetSelection raises no event, so a radio box event with the same index is built and sent
        // to the control by hand.
        quality->SetSelection(1);
        wxCommandEvent pick(wxEVT_RADIOBOX, CPreferencesDialog::ID_QUALITY);
        pick.SetInt(1);
        quality->GetEventHandler()->ProcessEvent(pick);
        auto* language = dynamic_cast<wxChoice*>(preferences->FindWindow(CPreferencesDialog::ID_LANGUAGE));
        wxCommandEvent choose(wxEVT_CHOICE, CPreferencesDialog::ID_LANGUAGE);
        language->GetEventHandler()->ProcessEvent(choose);
        // The close is deferred so that it happens inside the dialog's modal loop, after both
        // control events have been handled.
        wxTheApp->CallAfter([preferences] { preferences->Close(); });
    });
    Menu(window, wxID_PREFERENCES);
    EXPECT_EQ(nullptr, ui.PreferencesDialog());
    // The notices may arrive after the dialog has closed, so the test handles events until both
    // have been recorded.
    ASSERT_TRUE(PumpUntil([&] { return reached.size() >= 2; }));
    EXPECT_EQ((std::vector<int>{EVT_QUALITY_CHANGED, EVT_LANGUAGE_CHANGED}), reached);
    // Selection 1 of the quality radio box must be stored in the preferences as "Medium".
    EXPECT_EQ("Medium", g_pref->GetString("videoquality", "DVDConfig", ""));
}

TEST_F(SecondaryCommands, AboutShowsTheProductAndEndsWithTheCloseBox) {
    CMainDialog* window = Open();
    ModalDriver driver([](wxDialog* dialog) { dialog->Close(); });
    Menu(window, wxID_ABOUT);
    ASSERT_EQ(1u, driver.titles.size());
    // The title expected is the caption text from the language file, then a space and the product
    // name.
    EXPECT_EQ(g_language->GetString(CAboutDlg::CAPTION_TEXT) + " Dorvo Mavelin", driver.titles[0]);
}

}  // namespace
