// Builds DVD folders with the generation driver against the bare pipeline (ffmpeg -target
// pal-dvd per file, then dvdauthor), in rounds, ratios taken within each round:
//   one 60-second 1280x720 clip with sound: without a menu (goal <= 1.15) and with a
//   five-second motion menu (goal <= 1.4);
//   eight 30-second clips with a motion menu against the bare pipeline on the eight files
//   one after another: on every core (goal <= 0.8) and with both pinned to two cores
//   (goal <= 1.2);
// then the peak memory of the building process with 16 titles and a motion menu (goal
// under 200 MB), and where the builds spend their time.
//
//   xvfb-run -a dvdbuild_bench [rounds] [work-folder]
// Every build runs in a process of its own, so the figures of one do not leak into the
// next; the menu title is drawn with the toolkit, hence the X display.
#include <fcntl.h>
#include <sched.h>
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

#include "../bench_figure.h"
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
    double cpuSeconds = 0;   // processor time of the process and all its children: less
                             // swayed by a loaded machine than the wall time
};

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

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
// Keeps the calling process (and the children it starts) on the first `count` cores it
// may use, as taskset would.
void PinToCores(int count) {
    cpu_set_t allowed, pinned;
    CPU_ZERO(&pinned);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &pinned);
            ++taken;
        }
    }
    sched_setaffinity(0, sizeof pinned, &pinned);
}

template <typename Build>
BuildFigures InOwnProcess(Build build, int cores = 0) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (cores > 0) PinToCores(cores);
        BuildFigures f;
        f.seconds = build();
        rusage self{}, children{};
        getrusage(RUSAGE_SELF, &self);
        getrusage(RUSAGE_CHILDREN, &children);
        f.selfPeakKb = self.ru_maxrss;
        f.childPeakKb = children.ru_maxrss;
        f.cpuSeconds = Seconds(self.ru_utime) + Seconds(self.ru_stime) + Seconds(children.ru_utime) +
                       Seconds(children.ru_stime);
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

double BarePipeline(const std::vector<std::string>& sources, const std::string& work) {
    fs::remove_all(work);
    fs::create_directories(work);
    const double start = Now();
    double t = start;
    std::vector<std::string> author = {"dvdauthor", "-o", work + "/dvd"};
    for (size_t i = 0; i < sources.size(); ++i) {
        const std::string mpeg = work + "/title" + std::to_string(i + 1) + ".mpg";
        if (!Run({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-i", sources[i], "-target",
                  "pal-dvd", "-aspect", "16:9", mpeg}))
            return -1;
        author.insert(author.end(), {"-t", mpeg});
    }
    printf("    ffmpeg -target pal-dvd   %7.2f s\n", Now() - t);
    t = Now();
    const std::vector<std::pair<std::string, std::string>> pal = {{"VIDEO_FORMAT", "PAL"}};
    if (!Run(author, pal) || !Run({"dvdauthor", "-o", work + "/dvd", "-T"}, pal)) return -1;
    printf("    dvdauthor                %7.2f s\n", Now() - t);
    return Now() - start;
}

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// The generation driver on the clip, as the progress dialog's thread runs it for a
// folder destination. The time is Generate's alone: titles are opened when imported.
double GenerateBuild(const std::vector<std::string>& sources, const std::string& work, bool menu, int argc,
                     char** argv) {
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
    for (const std::string& source : sources) {
        TitleFile* title = dvdSimpleProject::OpenTitle(source.c_str());
        if (!title) {
            fprintf(stderr, "cannot open %s as a title\n", source.c_str());
            return -1;
        }
        project.AddTitle(title);
        title->Release();
    }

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

bool MakeClip(const std::string& path, int seconds) {
    const std::string length = std::to_string(seconds);
    return Run({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                "testsrc2=size=1280x720:rate=30000/1001:duration=" + length, "-f", "lavfi", "-i",
                "sine=frequency=440:sample_rate=48000:duration=" + length, "-c:v", "libx264", "-preset", "veryfast",
                "-pix_fmt", "yuv420p", "-c:a", "aac", "-ac", "2", path});
}

// `count` copies of one clip: the titles' files as a user's list would hold them.
std::vector<std::string> Copies(const std::string& clip, const std::string& folder, int count) {
    std::vector<std::string> files;
    for (int i = 1; i <= count; ++i) {
        files.push_back(folder + "/clip " + std::to_string(i) + ".mp4");
        fs::copy_file(clip, files.back(), fs::copy_options::overwrite_existing);
    }
    return files;
}

// The bare pipeline and a motion-menu build on the same files, each in its own process,
// optionally pinned to `cores`: the build's time over the bare pipeline's, -1 on failure.
double Compare(const std::vector<std::string>& files, const std::string& folder, int cores, const char* label,
               int argc, char** argv) {
    printf("  %s: bare pipeline\n", label);
    const BuildFigures bare = InOwnProcess([&] { return BarePipeline(files, folder + "/bare"); }, cores);
    printf("  %s: Generate with a motion menu\n", label);
    const BuildFigures ours = InOwnProcess([&] { return GenerateBuild(files, folder + "/ours", true, argc, argv); }, cores);
    if (bare.seconds <= 0 || ours.seconds <= 0) return -1;
    printf("  %s: bare %.2f s, motion menu %.2f s (x%.3f); processor time bare %.2f s, motion menu %.2f s\n",
           label, bare.seconds, ours.seconds, ours.seconds / bare.seconds, bare.cpuSeconds, ours.cpuSeconds);
    return ours.seconds / bare.seconds;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const bool ownFolder = argc < 3;
    std::string folder = ownFolder ? "/tmp/dvdbuild_bench_XXXXXX" : argv[2];
    if (ownFolder && !mkdtemp(folder.data())) return 1;
    fs::create_directories(folder + "/eight");
    fs::create_directories(folder + "/sixteen");
    const std::string source = folder + "/source 720p.mp4";

    printf("load average at start: %s (%u cores)\n", LoadAverage().c_str(), std::thread::hardware_concurrency());
    printf("making 1280x720 clips with sound (60, 30 and 10 seconds)...\n");
    if (!MakeClip(source, 60) || !MakeClip(folder + "/thirty.mp4", 30) || !MakeClip(folder + "/ten.mp4", 10)) return 1;
    const std::vector<std::string> one = {source};
    const std::vector<std::string> eight = Copies(folder + "/thirty.mp4", folder + "/eight", 8);
    const std::vector<std::string> sixteen = Copies(folder + "/ten.mp4", folder + "/sixteen", 16);

    std::vector<double> noMenuRatios, menuRatios, eightRatios, pinnedRatios;
    for (int round = 1; round <= rounds; ++round) {
        printf("\nround %d (load %s)\n  bare pipeline\n", round, LoadAverage().c_str());
        const BuildFigures bare = InOwnProcess([&] { return BarePipeline(one, folder + "/bare"); });
        printf("  Generate without a menu\n");
        const BuildFigures plain = InOwnProcess([&] { return GenerateBuild(one, folder + "/plain", false, argc, argv); });
        printf("  Generate with a motion menu\n");
        const BuildFigures menu = InOwnProcess([&] { return GenerateBuild(one, folder + "/menu", true, argc, argv); });
        if (bare.seconds <= 0 || plain.seconds <= 0 || menu.seconds <= 0) {
            fprintf(stderr, "a build failed\n");
            return 1;
        }
        noMenuRatios.push_back(plain.seconds / bare.seconds);
        menuRatios.push_back(menu.seconds / bare.seconds);
        printf("  wall time: bare %.2f s, no menu %.2f s (x%.3f), motion menu %.2f s (x%.3f)\n", bare.seconds,
               plain.seconds, noMenuRatios.back(), menu.seconds, menuRatios.back());
        printf("  processor time: bare %.2f s, no menu %.2f s, motion menu %.2f s\n", bare.cpuSeconds,
               plain.cpuSeconds, menu.cpuSeconds);
        printf("  peak RSS (self / largest child tool): bare %ld / %ld kB, no menu %ld / %ld kB, "
               "motion menu %ld / %ld kB\n",
               bare.selfPeakKb, bare.childPeakKb, plain.selfPeakKb, plain.childPeakKb, menu.selfPeakKb,
               menu.childPeakKb);
        eightRatios.push_back(Compare(eight, folder + "/eight", 0, "8 titles, every core", argc, argv));
        pinnedRatios.push_back(Compare(eight, folder + "/eight", 2, "8 titles, two cores", argc, argv));
        if (eightRatios.back() < 0 || pinnedRatios.back() < 0) {
            fprintf(stderr, "a build failed\n");
            return 1;
        }
    }
    printf("\n16 titles with a motion menu (peak memory)\n");
    const BuildFigures many =
        InOwnProcess([&] { return GenerateBuild(sixteen, folder + "/sixteen/build", true, argc, argv); });
    if (many.seconds <= 0) {
        fprintf(stderr, "the 16-title build failed\n");
        return 1;
    }
    printf("  %.2f s, peak RSS of the building process %ld kB\n", many.seconds, many.selfPeakKb);

    printf("\nload average at end: %s\n", LoadAverage().c_str());
    printf("medians of %d rounds: no menu x%.3f, motion menu x%.3f, 8 titles x%.3f, 8 titles on two cores x%.3f\n",
           rounds, Median(noMenuRatios), Median(menuRatios), Median(eightRatios), Median(pinnedRatios));
    PrintFigure("one title, no menu / bare", Median(noMenuRatios), "<= 1.15");
    PrintFigure("one title, motion menu / bare", Median(menuRatios), "<= 1.4");
    PrintFigure("8 titles, motion menu / bare one after another", Median(eightRatios), "<= 0.8");
    PrintFigure("8 titles on two cores / bare on two cores", Median(pinnedRatios), "<= 1.2");
    PrintFigure("16 titles, motion menu: peak MB", many.selfPeakKb / 1024.0, "< 200");
    if (ownFolder) fs::remove_all(folder);
    return 0;
}
