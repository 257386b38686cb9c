#pragma once
// What the build benchmarks share: a build or the bare pipeline (ffmpeg -target pal-dvd
// per file, then dvdauthor) run in a process of its own, optionally pinned to some cores,
// with its wall time, processor time and peak memory; the generation driver set up as
// the progress dialog's thread runs it for a folder destination; the 1280x720 clips.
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
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>

#include "AppPref.h"
#include "ChildSpawn.h"
#include "Language.h"
#include "build_timeline.h"
#include "dvdSimpleProject.h"

struct BuildFigures {
    double seconds = -1;     // wall time, -1 when the build failed
    long selfPeakKb = 0;     // the building process itself
    long childPeakKb = 0;    // its largest child tool
    double cpuSeconds = 0;   // processor time of the process and all its children: less
                             // swayed by a loaded machine than the wall time
};

inline double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

inline double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs argv with its standard output thrown away; false when it could not run or failed,
// with what it wrote on standard error. `errors`, when given, gets that text either way.
inline bool Run(const std::vector<std::string>& argv,
                const std::vector<std::pair<std::string, std::string>>& environment = {},
                std::string* errors = nullptr) {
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
    const bool ok = WaitChild(child.pid) == 0;
    if (!ok) fprintf(stderr, "%s failed:\n%s\n", argv[0].c_str(), messages.c_str());
    if (errors) *errors = messages;
    return ok;
}

inline std::string LoadAverage() {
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
inline void PinToCores(int count) {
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
inline BuildFigures InOwnProcess(Build build, int cores = 0) {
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

inline double BarePipeline(const std::vector<std::string>& sources, const std::string& work) {
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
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
inline double GenerateBuild(const std::vector<std::string>& sources, const std::string& work, bool menu, int argc,
                     char** argv) {
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "cannot open the X display: run under xvfb-run -a\n");
        return -1;
    }
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work + "/temp");
    std::filesystem::create_directories(work + "/dvd");
    const std::string bundle = MAVELIN_BUNDLE_DIR;
    g_pref = new CAppPref((bundle + "/Contents/MacOS/Mavelin").c_str());
    g_language = new QMBLanguage;
    g_language->Init(wxString::FromUTF8(std::string(MAVELIN_SOURCE_DIR) + "/resources"), "English");

    dvdSimpleProject project;
    project.SetTempFolder((work + "/temp").c_str());
    project.SetDvdFolder((work + "/dvd").c_str());
    project.SetCmdFolder((bundle + "/Contents/MacOS").c_str());
    project.SetSilenceFile((bundle + "/Contents/Resources/MenuTpl/silence.ac3").c_str());
    project.SetVideoQuality(VIDEO_QUALITY_MEDIUM);
    project.SetBurnPercent(0);
    project.SetVideoFormat(PAL);
    project.SetAspect(1);
    project.SetHasMenu(menu);
    project.SetMenuSeconds(5);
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

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

inline bool MakeClip(const std::string& path, int seconds) {
    const std::string length = std::to_string(seconds);
    return Run({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                "testsrc2=size=1280x720:rate=30000/1001:duration=" + length, "-f", "lavfi", "-i",
                "sine=frequency=440:sample_rate=48000:duration=" + length, "-c:v", "libx264", "-preset", "veryfast",
                "-pix_fmt", "yuv420p", "-c:a", "aac", "-ac", "2", path});
}

