#pragma once
// The built application as a user meets it: a copy of the build's bundle in a temporary
// folder, started as its own process (in its own process group) on a private Xvfb
// server, looked at with xdotool, xwininfo and ImageMagick's import, and driven through
// XTest. Shared by the end-to-end tests and the start-up benchmark. Every program runs
// from an argument vector.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "run_command.h"
#include "temp_dir.h"
#include "test_bundle.h"

struct WindowGeometry {
    int x = 0, y = 0, width = 0, height = 0;
};

class AppSession {
public:
    using Clock = std::chrono::steady_clock;

    AppSession() {
        namespace fs = std::filesystem;
        const std::string build = BuildBundleDir();
        fs::create_directories(appDir() + "/Contents/MacOS");
        fs::copy(build + "/Contents/Resources", appDir() + "/Contents/Resources",
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        // The application finds its bundle from its own real path: it is copied; the child
        // programs beside it may stay where the build put them.
        fs::copy_file(build + "/Contents/MacOS/Mavelin", exePath());
        for (const auto& entry : fs::directory_iterator(build + "/Contents/MacOS"))
            if (entry.path().filename() != "Mavelin")
                fs::create_symlink(fs::canonical(entry.path()), appDir() + "/Contents/MacOS/" +
                                                                    entry.path().filename().string());
        WriteWholeFile(appDir() + "/Contents/Resources/config.ini",
                       "[DVDConfig]\nlanguage=English\ntemp=" + m_dir.path() + "/work\nvideoquality=High\n"
                       "resizemethod=Letterbox\n[LinkStuff]\nProductVersion=1.0.0\n");
    }

    ~AppSession() {
        if (m_app > 0) {
            kill(-m_app, SIGKILL);
            waitpid(m_app, nullptr, 0);
        }
        if (m_xvfb > 0) {
            kill(m_xvfb, SIGTERM);
            waitpid(m_xvfb, nullptr, 0);
        }
    }

    std::string appDir() const { return m_dir.path() + "/Mavelin.app"; }
    std::string exePath() const { return appDir() + "/Contents/MacOS/Mavelin"; }
    std::string file(const std::string& name) const { return m_dir.file(name); }
    const std::string& display() const { return m_display; }
    pid_t pid() const { return m_app; }

    // A private X server, so that no other test's window can cover ours.
    bool StartDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        m_xvfb = fork();
        if (m_xvfb == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            // -noreset: a server that resets when its last client leaves writes its display
            // number again, to a pipe we have closed, and dies of it.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buffer[32] = {};
        ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
        close(fds[0]);
        if (n <= 0) return false;
        m_display = ":" + std::string(buffer, n - (buffer[n - 1] == '\n' ? 1 : 0));
        return true;
    }

    // Starts the application; the start time is the moment before the fork.
    bool StartApp() {
        m_started = Clock::now();
        m_app = fork();
        if (m_app == 0) {
            setpgid(0, 0);
            setenv("DISPLAY", m_display.c_str(), 1);
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            execl(exePath().c_str(), exePath().c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        if (m_app > 0) setpgid(m_app, m_app);
        return m_app > 0;
    }

    double SecondsSinceStart() const { return std::chrono::duration<double>(Clock::now() - m_started).count(); }

    // A program on our display.
    CommandResult OnDisplay(std::vector<std::string> argv) const {
        argv.insert(argv.begin(), {"env", "DISPLAY=" + m_display});
        return RunCommand(argv);
    }

    // The id of the application's mapped main window, or "" after `seconds`.
    std::string WaitForMainWindow(double seconds) const {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            CommandResult r = OnDisplay({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(m_app),
                                         "--name", "^Dorvo Mavelin$"});
            if (r.exitCode == 0 && !r.output.empty()) return r.output.substr(0, r.output.find('\n'));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return "";
    }

    WindowGeometry Geometry(const std::string& window) const {
        WindowGeometry g;
        const std::string info = OnDisplay({"xwininfo", "-id", window}).output;
        auto read = [&](const std::string& label) {
            const size_t at = info.find(label);
            return at == std::string::npos ? 0 : std::stoi(info.substr(at + label.size()));
        };
        g.x = read("Absolute upper-left X:");
        g.y = read("Absolute upper-left Y:");
        g.width = read("Width:");
        g.height = read("Height:");
        return g;
    }

    bool Screenshot(const std::string& path) const {
        return OnDisplay({"import", "-window", "root", path}).exitCode == 0;
    }

    // Quit from the File menu, with the pointer and keys a user would use.
    void QuitFromFileMenu(const WindowGeometry& g) const {
        OnDisplay({"xdotool", "mousemove", std::to_string(g.x + 18), std::to_string(g.y + 12), "click", "1"});
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        OnDisplay({"xdotool", "key", "Up"});
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        OnDisplay({"xdotool", "key", "Return"});
    }

    // The application's exit status, or -1 when it has not ended after `seconds`.
    int WaitForExit(double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            int status = 0;
            if (waitpid(m_app, &status, WNOHANG) == m_app) {
                m_exited = m_app;
                m_app = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

    // True when no process of the application's group is left (its helpers included).
    bool NothingLeftRunning() const { return m_exited > 0 && kill(-m_exited, 0) != 0; }

private:
    TempDir m_dir;
    std::string m_display;
    pid_t m_xvfb = 0;
    pid_t m_app = 0;
    pid_t m_exited = 0;
    Clock::time_point m_started;
};
