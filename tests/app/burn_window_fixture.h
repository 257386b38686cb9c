#pragma once
// The real main window with the build's child programs in its test bundle, simulated
// drives for the disc agent, and the folder chooser, the image save dialog and the
// free-space measurement answered by the test. Titles are put into the list as the add
// command leaves them; the Burn button and the destination list are driven through
// their events.
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "DVDCopyConfig.h"
#include "DVDCopyWorker.h"
#include "EffectText.h"
#include "ListDataTile.h"
#include "LogDialog.h"
#include "MessageBox.h"
#include "ProgressDialog.h"
#include "TmpFolderWarnDialog.h"
#include "fixture_environment.h"
#include "VarnListCtrl.h"
#include "WaitDlg.h"
#include "main_window_fixture.h"
#include "media_fixtures.h"

class BurnWindow : public CMainDialog {
public:
    using CMainDialog::CMainDialog;
    using CMainDialog::OnProcMsgCdromInfo;

    // Each chooser call takes the next answer (an empty one cancels).
    std::deque<wxString> folderAnswers, imageAnswers;
    int folderAsks = 0;
    // Free bytes by folder; a folder not listed is measured for real.
    std::map<std::string, int64_t> freeBytes;  // -1: cannot be measured

    wxString AskDestinationFolder(const wxString&) override {
        ++folderAsks;
        return Next(folderAnswers);
    }
    wxString AskImageFile(const wxString&) override { return Next(imageAnswers); }
    // A click on a button of the window.
    void Command(int id) { MainDialogDriver(this).Click(id); }
    // A click on the template panel's entry named `fileName` (the panel opened first);
    // false when it has none.
    bool ChooseTemplate(const wxString& fileName) { return MainDialogDriver(this).ChooseTemplateNamed(fileName); }
    // The key of freeBytes that stands for the build's own DVD folder, whose name is
    // made afresh for each Burn; the last such folder measured is kept.
    static constexpr const char* BUILD_DVD_FOLDER = "<the build's dvd folder>";
    std::string measuredBuildDvdFolder;
    int MeasureFreeSpace(const char* path, uint64_t* bytes) override {
        std::string key = path;
        const std::string build = CDVDCopyConfig::g_config.GetDvdDirectory();
        if (!build.empty() && key == build.substr(0, build.size() - 1)) {
            measuredBuildDvdFolder = key;
            key = BUILD_DVD_FOLDER;
        }
        auto it = freeBytes.find(key);
        if (it == freeBytes.end()) return CMainDialog::MeasureFreeSpace(path, bytes);
        if (it->second < 0) return -1;
        *bytes = static_cast<uint64_t>(it->second);
        return 0;
    }

private:
    static wxString Next(std::deque<wxString>& answers) {
        if (answers.empty()) return wxString();
        wxString answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Records every modal dialog (class, title and message; a space warning's text is its
// message) and answers message boxes from a
// script (No once it has run out); the wait-for-disc dialog is given up at once (and
// counted), a failure's message list is closed; other dialogs are shown and run as they
// are.
class BoxAnswers : public wxModalDialogHook {
public:
    BoxAnswers() { Register(); }
    ~BoxAnswers() override { Unregister(); }
    std::deque<int> script;
    std::vector<wxString> classes, titles, texts;
    int discWaits = 0;

protected:
    int Enter(wxDialog* dialog) override {
        if (dynamic_cast<CWaitDlg*>(dialog)) {
            ++discWaits;
            return -1;
        }
        classes.push_back(dialog->GetClassInfo()->GetClassName());
        titles.push_back(dialog->GetTitle());
        auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        auto* warning = dynamic_cast<CTmpFolderWarnDialog*>(dialog);
        texts.push_back(box ? box->GetMessage() : warning ? warning->WarningText() : wxString());
        // A failure's message list is read (the watcher reads its window) and closed.
        if (classes.back() == "CLogDialog") return wxID_CANCEL;
        if (!box && classes.back() != "CTmpFolderWarnDialog") return wxID_NONE;  // shown for real
        if (script.empty()) return box ? wxID_NO : -1;
        const int answer = script.front();
        script.pop_front();
        return answer;
    }
    void Exit(wxDialog*) override {}
};

// Watches the progress dialog while Burn's modal loop runs: once the job no longer runs
// it notes the outcome and presses Exit, as the user would.
class JobWatcher : public wxTimer {
public:
    explicit JobWatcher(CMainDialog* window) : m_window(window) { Start(50); }
    void Notify() override {
        CProgressDialog* dialog = MainDialogDriver(m_window).ProgressDialog();
        if (!dialog) return;
        if (onTick && onTick(dialog)) return;
        if (dialog->IsRunning()) return;
        finished = dialog->Finished();
        failed = dialog->Failed();
        message = dialog->MessageLabel()->GetLabel();
        // The toolkit's own measure of what the message line needs.
        const wxSize needed = dialog->MessageLabel()->GetBestSize(), has = dialog->MessageLabel()->GetSize();
        messageWhole = needed.x <= has.x && needed.y <= has.y;
        const CLogDialog* list = dialog->FailureList() ? dialog->FailureList() : dialog->WarningList();
        if (list) listed = list->TextField()->GetValue();
        Stop();
        wxCommandEvent exit(wxEVT_BUTTON, CProgressDialog::ID_EXIT);
        dialog->GetEventHandler()->ProcessEvent(exit);
    }
    std::function<bool(CProgressDialog*)> onTick;  // true: handled, skip the rest
    bool finished = false, failed = false;
    wxString message;
    bool messageWhole = false;  // the message line shows every line of `message` whole
    wxString listed;            // the end's message list, when one opened

private:
    CMainDialog* m_window;
};

class BurnWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        bundle.linkBuildPrograms();
        SetFixtureVariable(kSimulatedDrivesVariable, work.file("drives.txt"));
        Drives("");
    }
    void TearDown() override {
        delete g_MainDC;
        g_MainDC = nullptr;
        MainWindowTest::TearDown();
        SetFixtureVariable(kSimulatedDrivesVariable, "");
    }

    void Drives(const std::string& description) { WriteWholeFile(work.file("drives.txt"), description); }
    void Config(const std::string& dvdConfig) {
        bundle.writeConfig("[DVDConfig]\nlanguage=English\ntemp=" + work.path() + "\n" + dvdConfig);
    }

    // Opens the window and waits until its first drive query has filled the list.
    template <typename W = BurnWindow>
    W* OpenWindow() {
        W* window = Open<W>();
        g_MainDC = new wxClientDC(window);
        CDVDCopyConfig::g_config.GetTempDirectory();
        EXPECT_TRUE(PumpUntil([&] { return !MainDialogDriver(window).DestinationEntries()[0].empty(); }));
        return window;
    }

    static void Pump() {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
    template <typename Done>
    static bool PumpUntil(Done done, std::chrono::seconds limit = std::chrono::seconds(60)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            Pump();
            if (done()) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // A clip made now, listed as the add command lists it.
    void AddTitle(BurnWindow* window, const std::string& name, const ClipSpec& spec, const char* label = "Letterbox") {
        const std::string path = work.file(name);
        std::string log;
        ASSERT_TRUE(MakeClip(path, spec, &log)) << log;
        ListTitle(window, path, label);
    }
    // A file that is there already, listed as the add command lists it.
    void ListTitle(BurnWindow* window, const std::string& path, const char* label = "Letterbox") {
        TitleFile* title = dvdSimpleProject::OpenTitle(path.c_str());
        ASSERT_NE(nullptr, title);
        MainDialogDriver(window).ListTitle(title, wxString::FromUTF8(path), label, VIDEO_QUALITY_HIGH);
    }

    // A window with one short title, the folder `out` (made now) chosen as the destination
    // and the titles counted as `size` thousandths of a GiB.
    BurnWindow* OpenForFolderJob(const std::string& out, int size) {
        BurnWindow* window = OpenWindow();
        ClipSpec spec;
        spec.seconds = 1;
        AddTitle(window, "a.mkv", spec);
        std::filesystem::create_directories(out);
        window->folderAnswers = {wxString::FromUTF8(out)};
        Choose(window, MainDialogDriver(window).FolderEntry());
        MainDialogDriver(window).SetTitlesSize(size);
        return window;
    }

    // Picks entry `index` of the destination list as a user does: wx 3.2 sends the text
    // change first, then the selection.
    static void Choose(BurnWindow* window, int index) { MainDialogDriver(window).ChooseDestination(index); }
    static void PressBurn(BurnWindow* window) { MainDialogDriver(window).Click(ID_BUTTON_BURN); }

    BoxAnswers boxes;
};
