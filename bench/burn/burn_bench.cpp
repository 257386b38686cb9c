// One 30-second 1280x720 clip with sound made into a DVD folder two ways, in rounds:
//   bare    ffmpeg -target pal-dvd, then dvdauthor (the least a DVD folder costs)
//   window  the real main window: the title listed, a folder chosen, the Burn button
//           pressed, until the progress dialog shows the finished state
// and prints both wall times, their ratio (goal: at most 1.3) and the longest gap
// between two idle events of the window's event loop during the job (goal: under
// 100 ms; a 10 ms timer keeps the loop waking, so the gap is the loop's longest block).
//
//   xvfb-run -a burn_bench [rounds]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/init.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "DVDCopyConfig.h"
#include "ListDataTile.h"
#include "MainDialog.h"
#include "ProgressDialog.h"
#include "Startup.h"
#include "main_window_driver.h"
#include "media_fixtures.h"
#include "run_command.h"
#include "test_bundle.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Gives the reference cost: the work folder is wiped before the clock starts, so only the ffmpeg
// encode and the two dvdauthor runs (the first adds the title, the second with -T writes the table
// of contents) are timed. Any failure returns -1, which main treats as a failed build.
double BarePipeline(const std::string& source, const std::string& work) {
    fs::remove_all(work);
    fs::create_directories(work);
    const auto start = Clock::now();
    const CommandResult encode = RunCommand({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-i",
                                             source, "-target", "pal-dvd", "-aspect", "16:9", work + "/title.mpg"});
    // Set only around the two dvdauthor runs and removed right after, so the window job that
    // follows never finds it in this process's environment.
    setenv("VIDEO_FORMAT", "PAL", 1);
    const CommandResult titles = RunCommand({"dvdauthor", "-o", work + "/dvd", "-t", work + "/title.mpg"});
    const CommandResult table = RunCommand({"dvdauthor", "-o", work + "/dvd", "-T"});
    unsetenv("VIDEO_FORMAT");
    // All three commands run before any check; on failure their combined output is printed.
    if (encode.exitCode != 0 || titles.exitCode != 0 || table.exitCode != 0) {
        fprintf(stderr, "bare pipeline failed:\n%s%s%s\n", encode.output.c_str(), titles.output.c_str(),
                table.output.c_str());
        return -1;
    }
    return Seconds(Clock::now() - start);
}

// The main window with the folder chooser answered.
class BenchWindow : public CMainDialog {
public:
    using CMainDialog::CMainDialog;
    wxString folder;
    // Answers the folder question with `folder` at once, so pressing Burn opens no chooser;
    // WindowJob sets it before choosing the folder destination.
    wxString AskDestinationFolder(const wxString&) override { return folder; }
};

class BenchApp : public wxApp {
public:
    // Creates no window of its own: WindowJob makes a fresh main window for each round.
    bool OnInit() override { return true; }
};

// Follows the job: notes when it stopped running, then presses Exit as a user would.
class JobWatcher : public wxTimer {
public:
    explicit JobWatcher(CMainDialog* window) : m_window(window) { Start(10); }
    // Polls every 10 ms until a progress dialog exists and has stopped running. The end time and
    // the finished state are taken before Exit is pressed, so closing the dialog stays out of the
    // figure. Stop keeps Exit from being pressed twice.
    void Notify() override {
        CProgressDialog* dialog = MainDialogDriver(m_window).ProgressDialog();
        if (!dialog || dialog->IsRunning()) return;
        end = Clock::now();
        finished = dialog->Finished();
        Stop();
        wxCommandEvent exit(wxEVT_BUTTON, CProgressDialog::ID_EXIT);
        dialog->GetEventHandler()->ProcessEvent(exit);
    }
    Clock::time_point end;
    bool finished = false;

private:
    CMainDialog* m_window;
};

struct WindowFigures {
    // Stays -1 unless the watcher saw the job finish; main rejects any value <= 0.
    double seconds = -1;
    double longestIdleGapMs = 0;  // from the press of Burn to its return
    double longestJobGapMs = 0;   // while the progress dialog shows the job
};

WindowFigures WindowJob(const TestBundle& bundle, const std::string& source, const std::string& work) {
    fs::remove_all(work);
    fs::create_directories(work + "/tmp");
    fs::create_directories(work + "/out");
    bundle.writeConfig("[DVDConfig]\nlanguage=English\ntemp=" + work + "/tmp\nvideoquality=Medium\n"
                       "videoformat=PAL\naspectration=16:9\nvideominiature=0\ndeletetemp=0\n");
    wxString error;
    if (!RunStartup(bundle.exePath().c_str(), &error)) {
        fprintf(stderr, "start-up failed: %s\n", static_cast<const char*>(error.utf8_str()));
        // An empty result leaves seconds at -1, so main reports a failed build.
        return {};
    }
    auto* window = new BenchWindow(nullptr, ID_MAIN_DIALOG, "Dorvo Mavelin", wxDefaultPosition, wxSize(60, 6),
                                   wxDEFAULT_FRAME_STYLE | wxFRAME_SHAPED);
    window->Show();
    CDVDCopyConfig::g_config.GetTempDirectory();
    const MainDialogDriver ui(window);
    // Pumps events every 10 ms until the window's first destination list has an entry, so the
    // destination chosen below exists.
    while (ui.DestinationEntries()[0].empty()) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(10);
    }

    TitleFile* title = dvdSimpleProject::OpenTitle(source.c_str());
    if (!title) return {};
    ui.ListTitle(title, wxString::FromUTF8(source), "Letterbox", VIDEO_QUALITY_MEDIUM);
    // Set before ChooseDestination, because the overridden AskDestinationFolder returns it.
    window->folder = wxString::FromUTF8(work + "/out");
    ui.TypeDvdName("Bench");
    ui.ChooseDestination(ui.FolderEntry());

    Clock::time_point lastIdle = Clock::now();
    bool shownIdleSeen = false;
    double longestGap = 0, longestShownGap = 0;
    Clock::time_point gapEnd, jobGapEnd;
    bool measuring = false;
    // Measures the time between consecutive idle events, but only while `measuring` is true. The
    // job figure skips the first idle after the dialog appears, because the gap before it includes
    // showing the dialog. For example, with idles at 0 ms and 250 ms and the dialog shown in
    // between, 250 counts toward longestGap only: shownIdleSeen turns true after the check.
    auto onIdle = [&](wxIdleEvent& event) {
        const Clock::time_point now = Clock::now();
        const double gap = Seconds(now - lastIdle) * 1000;
        if (measuring && gap > longestGap) {
            longestGap = gap;
            gapEnd = now;
        }
        // Once the progress dialog is up and its first idle has passed: the job itself.
        if (measuring && ui.ProgressDialog() && ui.ProgressDialog()->IsShown() && shownIdleSeen &&
            gap > longestShownGap) {
            longestShownGap = gap;
            jobGapEnd = now;
        }
        if (ui.ProgressDialog() && ui.ProgressDialog()->IsShown()) shownIdleSeen = true;
        lastIdle = now;
        // Lets other idle handlers still see the event.
        event.Skip();
    };
    wxTheApp->Bind(wxEVT_IDLE, onIdle);
    wxTimer waker;
    waker.Start(10);
    JobWatcher watcher(window);

    const auto start = Clock::now();
    measuring = true;
    // Resetting to `start` makes the first gap count from the press of Burn, not from setup.
    lastIdle = start;
    wxCommandEvent burn(wxEVT_BUTTON, ID_BUTTON_BURN);
    // ProcessEvent handles the event synchronously, so idle events and the watcher's timer are
    // seen only while this call is still inside. If it returns before the watcher saw the dialog
    // stop, `finished` stays false and the round fails.
    window->GetEventHandler()->ProcessEvent(burn);
    measuring = false;
    waker.Stop();
    wxTheApp->Unbind(wxEVT_IDLE, onIdle);

    // Places the longest gap on the job's timeline, in seconds after the press.
    printf("  longest gap ended %.2f s after Burn was pressed; the job finished after %.2f s, Burn returned "
           "after %.2f s; the job's longest gap ended after %.2f s\n", Seconds(gapEnd - start), Seconds(watcher.end - start), Seconds(Clock::now() - start), Seconds(jobGapEnd - start));
    WindowFigures figures;
    // Counts from the press to the watcher's observation, so the figure is late by up to one 10 ms
    // tick.
    if (watcher.finished) figures.seconds = Seconds(watcher.end - start);
    figures.longestIdleGapMs = longestGap;
    figures.longestJobGapMs = longestShownGap;
    // Destroy only schedules the deletion; processing pending events and idle work lets wxWidgets
    // delete the window before the next round creates another.
    window->Destroy();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    return figures;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    // Takes the upper middle of an even count: {1.1, 1.2, 1.3, 1.4} gives index 2, so 1.3. An
    // empty list gives 0.
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // A non-numeric or zero argument makes atoi return 0, which is raised to one round.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 2;
    wxApp::SetInstance(new BenchApp);
    // Initialises wxWidgets without entering a main loop; WindowJob pumps events by hand.
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "cannot open the X display: run under xvfb-run -a\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    TestBundle bundle;
    // Links each file of the built bundle into the test bundle. symlink_status also detects an
    // existing dangling link, so a rerun never fails in create_symlink.
    for (const auto& entry : fs::directory_iterator(BuildBundleDir() + "/Contents/MacOS")) {
        const fs::path link = bundle.appDir() + "/Contents/MacOS/" + entry.path().filename().string();
        if (!fs::exists(fs::symlink_status(link))) fs::create_symlink(entry.path(), link);
    }
    // No real drive is looked for.
    const std::string drives = bundle.root() + "/drives.txt";
    // An empty file for the simulated disc agent to read.
    WriteWholeFile(drives, "");
    setenv("MAVELIN_DISCAGENT_SIM", drives.c_str(), 1);

    const std::string source = bundle.root() + "/source 720p.mp4";
    ClipSpec spec;
    spec.width = 1280;
    spec.height = 720;
    spec.rate = "30000/1001";
    spec.seconds = 30;
    spec.videoCodec = "libx264";
    std::string log;
    printf("making a 30-second 1280x720 clip with sound...\n");
    if (!MakeClip(source, spec, &log)) {
        fprintf(stderr, "%s\n", log.c_str());
        return 1;
    }
    std::vector<double> ratios, gaps, jobGaps;
    for (int round = 1; round <= rounds; ++round) {
        const double bare = BarePipeline(source, bundle.root() + "/bare");
        const WindowFigures window = WindowJob(bundle, source, bundle.root() + "/window");
        // Either -1 marks a failure and ends the whole run, so every vector gets exactly one value
        // per finished round.
        if (bare <= 0 || window.seconds <= 0) {
            fprintf(stderr, "a build failed\n");
            return 1;
        }
        ratios.push_back(window.seconds / bare);
        gaps.push_back(window.longestIdleGapMs);
        jobGaps.push_back(window.longestJobGapMs);
        printf("round %d: bare %.2f s, Burn to finished %.2f s (x%.3f), longest idle gap %.0f ms "
               "(%.0f ms while the dialog shows the job)\n",
               round, bare, window.seconds, ratios.back(), window.longestIdleGapMs, window.longestJobGapMs);
    }
    printf("wall-time ratio Burn / bare (median of %d): %.3f (goal <= 1.3)\n", rounds, Median(ratios));
    // max_element is never taken on an empty vector: rounds is at least 1, and each round either
    // pushes a value or returns.
    printf("longest idle gap (worst of %d): %.0f ms (goal < 100 ms); while the dialog shows the job: %.0f ms\n",
           rounds, *std::max_element(gaps.begin(), gaps.end()), *std::max_element(jobGaps.begin(), jobGaps.end()));
    // Pairs with wxEntryStart above.
    wxEntryCleanup();
    return 0;
}
