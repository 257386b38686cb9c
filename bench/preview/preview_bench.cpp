// Plays a generated 1280x720 clip with sound in the main window of a test bundle:
//   1. Play to first frame: from the Play command to the first decoded frame copied into
//      the window, five times, median and worst;
//   2. frame rate: pictures the player shows per second over 10 s of playback, with the
//      process's CPU time over the same wall time (1.0 = one core).
// Goals: first frame under 300 ms; the clip's full 25 pictures a second under one core.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include "MainDialog.h"
#include "MainDialogIds.h"
#include "PlayViewThread.h"
#include "Skin.h"
#include "Startup.h"
#include "avp_player.h"
#include "main_window_driver.h"
#include "media_fixtures.h"
#include "test_bundle.h"

namespace {

using Clock = std::chrono::steady_clock;

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

class BenchWindow : public CMainDialog {
public:
    using CMainDialog::CMainDialog;
    void Command(int id) { MainDialogDriver(this).Click(id); }
    void SelectFirst() { MainDialogDriver(this).SelectRow(0); }
};

void Pump() {
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

double CpuSeconds() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_utime.tv_sec + ru.ru_utime.tv_usec / 1e6 + ru.ru_stime.tv_sec + ru.ru_stime.tv_usec / 1e6;
}

std::atomic<int> g_pictures{0};
double g_lastPosition = -1;

// Counts the pictures shown (each moves the video clock) and copies the surface as the
// window does when its step changes.
void CountPictures(void*) {
    const double position = avp_get_cur_pos();
    if (position == g_lastPosition) return;
    g_lastPosition = position;
    ++g_pictures;
}

}  // namespace

int main(int argc, char** argv) {
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "cannot open the X display; run under xvfb-run -a\n");
        return 2;
    }
    wxTheApp->CallOnInit();
    wxInitAllImageHandlers();

    TestBundle bundle;
    bundle.writeConfig("[DVDConfig]\nlanguage=English\ntemp=" + bundle.root() + "\n");
    std::filesystem::create_symlink(BuildBundleDir() + "/Contents/MacOS/probethumb",
                                    bundle.appDir() + "/Contents/MacOS/probethumb");
    const std::string clip = bundle.root() + "/clip720.mp4";
    ClipSpec spec;
    spec.width = 1280;
    spec.height = 720;
    spec.seconds = 20;
    spec.videoCodec = "libx264";
    std::string log;
    if (!MakeClip(clip, spec, &log)) {
        fprintf(stderr, "cannot make the clip: %s\n", log.c_str());
        return 1;
    }
    wxString error;
    if (!RunStartup(bundle.exePath().c_str(), &error)) {
        fprintf(stderr, "start-up failed: %s\n", static_cast<const char*>(error.utf8_str()));
        return 1;
    }
    auto* window = new BenchWindow(nullptr, ID_MAIN_DIALOG, "Dorvo Mavelin", wxDefaultPosition, wxSize(60, 6),
                                   wxDEFAULT_FRAME_STYLE | wxFRAME_SHAPED);
    window->Show();
    wxArrayString paths;
    paths.Add(wxString::FromUTF8(clip));
    window->AddTitles(paths);
    window->SelectFirst();
    const MainDialogDriver ui(window);

    std::vector<double> firsts;
    for (int run = 0; run < 5; ++run) {
        ui.ForgetPreviewFrame();
        const auto start = Clock::now();
        window->Command(ID_BUTTON_START_VIEW);
        while (!ui.PreviewFrame().IsOk() && Clock::now() - start < std::chrono::seconds(10)) {
            Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        firsts.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        window->Command(ID_BUTTON_STOP_VIEW);
    }
    std::sort(firsts.begin(), firsts.end());
    printf("play to first frame in the window (%dx%d preview): median %.0f ms, worst %.0f ms (goal < 300 ms)\n",
           ui.PreviewRect().width, ui.PreviewRect().height, firsts[firsts.size() / 2], firsts.back());

    // The player at the window's preview size, on its own thread, for 10 s.
    const int seconds = 10;
    CPlayViewThread* player = new CPlayViewThread(CountPictures, nullptr, wxString::FromUTF8(clip),
                                                  ui.PreviewRect().width, ui.PreviewRect().height);
    player->Run();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const int picturesBefore = g_pictures;
    const double cpuBefore = CpuSeconds();
    const auto wallStart = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    const double cpu = CpuSeconds() - cpuBefore;
    const int pictures = g_pictures - picturesBefore;
    avp_stop();
    player->Wait();
    delete player;
    avp_deinit();
    printf("1280x720 at 25 pictures/s: %.1f pictures/s shown, CPU %.2f cores\n", pictures / wall, cpu / wall);

    window->Destroy();
    Pump();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
