// Builds a DVD folder from one 60-second 1280x720 clip with sound three ways, in rounds:
//   bare      ffmpeg -target pal-dvd, then dvdauthor (the least a DVD folder costs)
//   no menu   dvdSimpleProject::Generate, PAL 16:9, medium quality (6 Mbit/s, as pal-dvd)
//   menu      the same with a shipped template and a five-second motion menu
// and prints each build's wall time, the ratios to the bare pipeline (goal without a
// menu: at most 1.25), peak memory of the building process itself and of its largest
// child tool, and where the builds spend their time.
//
//   xvfb-run -a dvdbuild_bench [rounds] [work-folder]
// Every build runs in a process of its own, so the figures of one do not leak into the
// next; the menu title is drawn with the toolkit, hence the X display.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>

#include "AppPref.h"
#include "ChildSpawn.h"
#include "Language.h"
#include "build_timeline.h"
#include "dvdSimpleProject.h"

namespace fs = std::filesystem;

namespace {

struct BuildFigures {
    double seconds = -1;     // wall time, -1 when the build failed
    long selfPeakKb = 0;     // the building process itself
    long childPeakKb = 0;    // its largest child tool
};

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs argv with its standard output thrown away; false when it could not run or failed,
// with what it wrote on standard error.
bool Run(const std::vector<std::string>& argv,
         const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    ChildSpawnOptions options;
    options.stdoutPath = "/dev/null";
    options.environment = environment;
    SpawnedChild child;
    std::string error;
    if (!SpawnChild(argv, options, &child, &error)) {
        fprintf(stderr, "cannot start %s: %s\n", argv[0].c_str(), error.c_str());
        return false;
    }
    std::string messages;
    char buffer[4096];
    ssize_t n;
    while ((n = read(child.stderrFd, buffer, sizeof buffer)) > 0) messages.append(buffer, static_cast<size_t>(n));
    close(child.stderrFd);
    int status = 0;
    waitpid(child.pid, &status, 0);
    const bool ok = ChildExitCode(status) == 0;
    if (!ok) fprintf(stderr, "%s failed:\n%s\n", argv[0].c_str(), messages.c_str());
    return ok;
}

std::string LoadAverage() {
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) != 3) return "?";
    char text[64];
    snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
    return text;
}

// Runs `build` (which gives its wall time, negative on failure) in a child process; the
// peaks are that process's own and its children's, as it measured them at its end.
template <typename Build>
BuildFigures InOwnProcess(Build build) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        BuildFigures f;
        f.seconds = build();
        rusage self{}, children{};
        getrusage(RUSAGE_SELF, &self);
        getrusage(RUSAGE_CHILDREN, &children);
        f.selfPeakKb = self.ru_maxrss;
        f.childPeakKb = children.ru_maxrss;
        fflush(stdout);
        (void)!write(fds[1], &f, sizeof f);
        _exit(0);
    }
    close(fds[1]);
    BuildFigures f;
    if (pid < 0 || read(fds[0], &f, sizeof f) != static_cast<ssize_t>(sizeof f)) f = BuildFigures{};
    close(fds[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    return f;
}

double BarePipeline(const std::string& source, const std::string& work) {
    fs::remove_all(work);
    fs::create_directories(work);
    const std::string mpeg = work + "/title.mpg";
    const double start = Now();
    double t = start;
    if (!Run({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-i", source, "-target", "pal-dvd",
              "-aspect", "16:9", mpeg}))
        return -1;
    printf("    ffmpeg -target pal-dvd   %7.2f s\n", Now() - t);
    t = Now();
    const std::vector<std::pair<std::string, std::string>> pal = {{"VIDEO_FORMAT", "PAL"}};
    if (!Run({"dvdauthor", "-o", work + "/dvd", "-t", mpeg}, pal) || !Run({"dvdauthor", "-o", work + "/dvd", "-T"}, pal))
        return -1;
    printf("    dvdauthor                %7.2f s\n", Now() - t);
    return Now() - start;
}

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// The generation driver on the clip, as the progress dialog's thread runs it for a
// folder destination. The time is Generate's alone: titles are opened when imported.
double GenerateBuild(const std::string& source, const std::string& work, bool menu, int argc, char** argv) {
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "cannot open the X display: run under xvfb-run -a\n");
        return -1;
    }
    fs::remove_all(work);
    fs::create_directories(work + "/temp");
    fs::create_directories(work + "/dvd");
    const std::string bundle = MAVELIN_BUNDLE_DIR;
    g_pref = new CAppPref((bundle + "/Contents/MacOS/Mavelin").c_str());
    g_language = new QMBLanguage;
    g_language->Init(wxString::FromUTF8(std::string(MAVELIN_SOURCE_DIR) + "/resources"), "English");

    dvdSimpleProject project;
    project.SetTempFolder((work + "/temp").c_str());
    project.SetDvdFolder((work + "/dvd").c_str());
    project.SetCmdFolder((bundle + "/Contents/MacOS").c_str());
    project.m_silenceFile = (bundle + "/Contents/Resources/MenuTpl/silence.ac3").c_str();
    project.SetVideoQuality(VIDEO_QUALITY_MEDIUM);
    project.SetBurnPercent(0);
    project.m_videoFormat = PAL;
    project.m_aspect = 1;
    project.m_hasMenu = menu;
    project.m_menuSeconds = 5;
    if (menu) {
        project.SetMenuTplPath((bundle + "/Contents/Resources/MenuTpl/menus/Aurora.menu").c_str());
        project.SetMenuTitle("Benchmark 2026");
    }
    TitleFile* title = dvdSimpleProject::OpenTitle(source.c_str());
    if (!title) {
        fprintf(stderr, "cannot open %s as a title\n", source.c_str());
        return -1;
    }
    project.AddTitle(title);
    title->Release();

    BuildTimeline timeline;
    timeline.Start();
    const double start = Now();
    // The driver's own lines (the commands it starts) would drown the figures.
    fflush(stdout);
    const int saved = dup(1);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, 1);
    const int rc = project.Generate(&timeline, nullptr);
    fflush(stdout);
    dup2(saved, 1);
    close(saved);
    close(devNull);
    const double seconds = Now() - start;
    timeline.Stop();
    timeline.Print(stdout);
    project.DeleteAllVideo();
    if (rc != 0) fprintf(stderr, "Generate returned %d\n", rc);
    return rc == 0 ? seconds : -1;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 2;
    const bool ownFolder = argc < 3;
    std::string folder = ownFolder ? "/tmp/dvdbuild_bench_XXXXXX" : argv[2];
    if (ownFolder && !mkdtemp(folder.data())) return 1;
    fs::create_directories(folder);
    const std::string source = folder + "/source 720p.mp4";

    printf("load average at start: %s (%u cores)\n", LoadAverage().c_str(), std::thread::hardware_concurrency());
    printf("making a 60-second 1280x720 clip with sound...\n");
    if (!Run({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
              "testsrc2=size=1280x720:rate=30000/1001:duration=60", "-f", "lavfi", "-i",
              "sine=frequency=440:sample_rate=48000:duration=60", "-c:v", "libx264", "-preset", "veryfast",
              "-pix_fmt", "yuv420p", "-c:a", "aac", "-ac", "2", source}))
        return 1;

    std::vector<double> noMenuRatios, menuRatios;
    BuildFigures bare, plain, menu;
    for (int round = 1; round <= rounds; ++round) {
        printf("\nround %d (load %s)\n  bare pipeline\n", round, LoadAverage().c_str());
        bare = InOwnProcess([&] { return BarePipeline(source, folder + "/bare"); });
        printf("  Generate without a menu\n");
        plain = InOwnProcess([&] { return GenerateBuild(source, folder + "/plain", false, argc, argv); });
        printf("  Generate with a motion menu\n");
        menu = InOwnProcess([&] { return GenerateBuild(source, folder + "/menu", true, argc, argv); });
        if (bare.seconds <= 0 || plain.seconds <= 0 || menu.seconds <= 0) {
            fprintf(stderr, "a build failed\n");
            return 1;
        }
        noMenuRatios.push_back(plain.seconds / bare.seconds);
        menuRatios.push_back(menu.seconds / bare.seconds);
        printf("  wall time: bare %.2f s, no menu %.2f s (x%.3f), motion menu %.2f s (x%.3f)\n", bare.seconds,
               plain.seconds, noMenuRatios.back(), menu.seconds, menuRatios.back());
        printf("  peak RSS (self / largest child tool): bare %ld / %ld kB, no menu %ld / %ld kB, "
               "motion menu %ld / %ld kB\n",
               bare.selfPeakKb, bare.childPeakKb, plain.selfPeakKb, plain.childPeakKb, menu.selfPeakKb,
               menu.childPeakKb);
    }
    printf("\nload average at end: %s\n", LoadAverage().c_str());
    printf("wall-time ratio without a menu / bare (median of %d): %.3f (goal <= 1.25)\n", rounds,
           Median(noMenuRatios));
    printf("wall-time ratio with a motion menu / bare (median of %d): %.3f\n", rounds, Median(menuRatios));
    if (ownFolder) fs::remove_all(folder);
    return 0;
}
