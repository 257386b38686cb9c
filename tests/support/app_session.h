#pragma once
// The built application as a user meets it: a copy of the build's bundle in a temporary
// folder with its own config.ini and home folder, started as its own process (in its own
// process group) on a private Xvfb server, looked at with xdotool, xwininfo and
// ImageMagick's import, and driven through XTest with the pointer and keys a user would
// use. Shared by the end-to-end tests and the start-up benchmark. Every program runs from
// an argument vector.
#include <chrono>
#include <thread>
#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

#include "run_command.h"
#include "temp_dir.h"

struct WindowGeometry {
    int x = 0, y = 0, width = 0, height = 0;
};

class AppSession {
public:
    using Clock = std::chrono::steady_clock;

    // `settings` replaces the shipped config.ini's [DVDConfig] lines of the same keys
    // ("key=value" lines) in the user's config.ini, written before the first start; the
    // temporary folder always lies inside the session's folder.
    explicit AppSession(const std::string& settings = "language=English\n");
    // A fresh home folder: no config.ini is written, the program's first start makes it.
    struct FreshHome {};
    explicit AppSession(FreshHome);
    ~AppSession();
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    std::string appDir() const { return m_bundle.empty() ? m_dir.path() + "/Mavelin.app" : m_bundle; }
    std::string exePath() const { return appDir() + "/Contents/MacOS/Mavelin"; }
    std::string homeFolder() const { return m_home.empty() ? m_dir.path() + "/home" : m_home; }
    // The user's config.ini, in the home folder's ~/.config/Mavelin.
    std::string configPath() const { return homeFolder() + "/.config/Mavelin/config.ini"; }
    // The program's $XDG_RUNTIME_DIR, where its run's work folder lies.
    std::string runtimeFolder() const { return m_runtime.empty() ? m_dir.path() + "/runtime" : m_runtime; }
    std::string skinIniPath() const { return appDir() + "/Contents/Resources/Skin/Default/skin.ini"; }
    // The temporary folder the settings name (for a fresh home: ~/.cache/Mavelin).
    std::string tempFolder() const {
        return !m_sharedTemp.empty() ? m_sharedTemp : m_fresh ? homeFolder() + "/.cache/Mavelin" : m_dir.path() + "/work";
    }

    // Starts the program from `other`'s bundle instead of this session's copy.
    void ShareBundleOf(const AppSession& other);
    // The same user as `other`: its home folder (so its config.ini and temporary folder)
    // and its runtime folder.
    void ShareUserOf(const AppSession& other);
    // Makes the bundle read-only for everyone (its files and folders lose every write bit).
    void MakeBundleReadOnly() const;
    // Runs the program as the user `uid`/`gid` (setpriv; the test must run as root): the
    // session's folder becomes searchable, the home, runtime and temporary folders and
    // `extra` folders become that user's, and the bundle's links to programs in the build
    // folder become read-only copies: that user may not enter the folders above the build
    // (a checkout in a home folder, 0700).
    void RunAs(unsigned uid, unsigned gid, const std::vector<std::string>& extra = {});
    std::string file(const std::string& name) const { return m_dir.file(name); }
    const std::string& display() const { return m_display; }
    pid_t pid() const { return m_app; }

    // A private X server, so that no other test's window can cover ours.
    bool StartDisplay();
    // A window manager (openbox) on that server, as a desktop runs one: windows get its
    // frames, minimising and focus. True once it has taken the screen; ended with the
    // session.
    bool StartWindowManager();
    // What the window manager says about a client window: its frame's extents (left,
    // right, top, bottom; empty when it has none to tell) and its state atoms.
    std::vector<int> FrameExtents(const std::string& window) const;
    bool HasState(const std::string& window, const std::string& atom) const;
    // Starts the application (again after it ended: same bundle, same config.ini); the
    // start time is the moment before the fork. Its home folder is the session's; `extra`
    // variables are added to its environment for this start.
    bool StartApp(const ChildVariables& extra = {});
    double SecondsSinceStart() const;
    // What the application wrote on its standard error, all its starts together.
    std::string ErrorOutput() const;

    // A program on our display.
    CommandResult OnDisplay(std::vector<std::string> argv) const;

    // The id of the application's mapped main window, or "" after `seconds`.
    std::string WaitForMainWindow(double seconds) const;
    // The application's mapped windows whose name matches the extended regular
    // expression `name`, except those in `except`; empty after `seconds`.
    std::vector<std::string> WaitForWindows(const std::string& name, double seconds,
                                            const std::vector<std::string>& except = {}) const;
    std::vector<std::string> VisibleWindows(const std::string& name) const;
    WindowGeometry Geometry(const std::string& window) const;
    // A window with the frame the window manager drew around it, on the screen.
    WindowGeometry Framed(const std::string& window) const;

    bool Screenshot(const std::string& path) const;
    // The part of the screen a window covers.
    bool ScreenshotOf(const std::string& window, const std::string& path) const;

    // The user's hands: a click of the left button at a point of the screen, keys by
    // their X names ("ctrl+l", "Return"), text typed key by key into the focused control,
    // and the keyboard focus given to a window as a window manager gives it on a click.
    void Click(int x, int y) const;
    void Keys(const std::vector<std::string>& keys) const;
    void Type(const std::string& text) const;
    void Focus(const std::string& window) const;
    // The GTK file chooser answered as a user answers it: ctrl+L opens its location
    // field, the path is typed there and Return accepts it.
    bool AnswerFileChooser(const std::string& title, const std::string& path, double seconds) const;

    // Quit from the File menu, with the pointer and keys a user would use.
    void QuitFromFileMenu(const WindowGeometry& g) const;

    // What the program left that it must not, once it has ended: files added to the
    // bundle, anything but config.ini in the settings folder, a work folder of a run in
    // the runtime folder or of a build in the temporary folder. "" when nothing.
    std::string Leftovers() const;

    // The application's exit status, or -1 when it has not ended after `seconds`.
    int WaitForExit(double seconds);
    // True when no process of the application's group is left (its helpers included).
    bool NothingLeftRunning() const;
    // The processes of the application's group other than the application itself, by id
    // and program name, from the process table.
    std::map<int, std::string> Helpers() const;

private:
    void CopyBundle();
    void CopyLinkedBuildPrograms() const;

    TempDir m_dir;
    bool m_fresh = false;
    std::string m_bundle, m_home, m_runtime, m_sharedTemp;
    std::vector<std::string> m_runAs;  // the setpriv words before the program, or empty
    std::vector<std::string> m_bundleFiles;  // as copied, sorted
    std::string m_display;
    pid_t m_xvfb = 0;
    pid_t m_windowManager = 0;
    int m_xvfbPipe = -1;  // the server's display-number pipe, read once
    pid_t m_app = 0;
    pid_t m_exited = 0;
    Clock::time_point m_started;
};

// Polls `done` every 50 ms until it holds or `seconds` pass; its last answer.
template <typename Done>
bool WaitUntil(Done done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}
