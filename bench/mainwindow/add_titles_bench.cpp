// add_titles_bench [FILES]
//
// Adds FILES (default 99) one-minute clips to the main window's title list in one
// command, as Add Files does, and measures the time until the last row shows and the
// process's peak memory; then runs "ffprobe -v error -show_format -show_streams" on the
// same files one after another. Prints both times and their ratio (goal: at most 1.3).
// Needs an X display: run it under xvfb-run -a.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include "AppPref.h"
#include "MainDialog.h"
#include "Startup.h"
#include "media_fixtures.h"
#include "run_command.h"
#include "test_bundle.h"

namespace {

using Clock = std::chrono::steady_clock;

// Wall-clock seconds from start to now, on the monotonic clock so that changes to the system time
// cannot skew the figures.
double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Peak resident memory in kB from the VmHWM line of this process's status; atol skips the spaces
// after the six-character "VmHWM:" tag and stops at " kB". Returns -1 when the line is absent.
// VmHWM is a high-water mark, so the later reading is never below the earlier one.
long PeakKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

class BenchApp : public wxApp {
public:
    // Returning true lets CallOnInit succeed without creating any window of its own.
    bool OnInit() override { return true; }
};

}  // namespace

int main(int argc, char** argv) {
    // A non-numeric or zero argument gives 0 from atoi, which is raised to 1.
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 99;
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "cannot open the X display; run under xvfb-run -a\n");
        return 2;
    }
    wxTheApp->CallOnInit();

    TempDir media;
    std::vector<std::string> sources;
    // Three distinct sources; each title below is a copy of one of them, chosen by i % 3, so 99
    // titles hold 33 copies of each.
    const int sizes[][2] = {{640, 360}, {720, 576}, {320, 240}};
    for (int i = 0; i < 3; ++i) {
        ClipSpec spec;
        spec.width = sizes[i][0];
        spec.height = sizes[i][1];
        spec.seconds = 60;
        spec.rate = "25";
        const std::string path = media.file("source" + std::to_string(i) + ".mp4");
        std::string log;
        if (!MakeClip(path, spec, &log)) {
            fprintf(stderr, "ffmpeg failed: %s\n", log.c_str());
            return 1;
        }
        sources.push_back(path);
    }
    wxArrayString paths;
    std::vector<std::string> files;
    for (int i = 0; i < count; ++i) {
        // Names run from title100 upward (title100 to title198 for 99 files).
        const std::string path = media.file("title" + std::to_string(100 + i) + ".mp4");
        std::filesystem::copy_file(sources[i % 3], path);
        files.push_back(path);
        paths.Add(wxString::FromUTF8(path));
    }

    TestBundle bundle;
    // The bundle gets a link to the built probethumb.
    std::filesystem::create_symlink(BuildBundleDir() + "/Contents/MacOS/probethumb",
                                    bundle.appDir() + "/Contents/MacOS/probethumb");
    // temp points at the media folder.
    bundle.writeConfig("[DVDConfig]\nlanguage=English\ntemp=" + media.path() + "\nvideoquality=High\n");
    wxString error;
    if (!RunStartup(bundle.exePath().c_str(), &error)) {
        fprintf(stderr, "start-up failed: %s\n", static_cast<const char*>(error.utf8_str()));
        return 1;
    }
    auto* window = new CMainDialog(nullptr, ID_MAIN_DIALOG, "Dorvo Mavelin");
    window->Show();
    // Lets the events from showing the window finish before timing starts, so they are not counted
    // in the add time.
    wxTheApp->ProcessPendingEvents();
    const long memoryBefore = PeakKilobytes();

    const auto addStart = Clock::now();
    const CMainDialog::AddOutcome outcome = window->AddTitles(paths);
    const double addSeconds = Since(addStart);
    const long memoryAfter = PeakKilobytes();

    const auto probeStart = Clock::now();
    for (const std::string& file : files)
        RunCommand({"ffprobe", "-v", "error", "-show_format", "-show_streams", file});
    const double ffprobeSeconds = Since(probeStart);

    printf("added %d of %d one-minute titles in %.2f s (%.1f ms each); ffprobe one after another %.2f s\n",
           outcome.added, count, addSeconds, addSeconds * 1000 / count, ffprobeSeconds);
    printf("ratio %.2f (goal <= 1.3); peak memory %.1f MB before adding, %.1f MB after\n", addSeconds / ffprobeSeconds,
           memoryBefore / 1024.0, memoryAfter / 1024.0);
    // Destroy only queues the window for deletion; the idle pass deletes it before the toolkit is
    // shut down.
    window->Destroy();
    wxTheApp->ProcessIdle();
    wxEntryCleanup();
    // Succeeds only when every requested title was added, or as many as one command accepts when
    // FILES exceeds kMaxTitlesPerCommand.
    return outcome.added == std::min(count, CMainDialog::kMaxTitlesPerCommand) ? 0 : 1;
}
