/*
 * Builds a throwaway copy of the application bundle with its own home, runtime and temporary
 * folders and a config.ini merged from the shipped one. It then starts Xvfb, openbox and the
 * application as forked children and watches and drives them through X command-line tools run by
 * OnDisplay. The constructor copies the bundle and records its sorted file list, which Leftovers
 * later compares against. RunAs must come before StartApp, because it fills the setpriv prefix
 * that StartApp puts in front of the program. StartDisplay must succeed first, since the window
 * manager and every X command use the display name it reads.
 */
#include "app_session.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "process_table.h"
#include "test_bundle.h"

namespace {

namespace fs = std::filesystem;

// A program's argument vector and environment made ready before the fork: the child of a
// program whose other threads run only rearranges its streams and runs the program; it
// allocates nothing and changes no environment.
class PreparedProgram {
public:
    // The environment strings come from EnvironmentWith. argv and envp point into m_words and
    // m_environment, so those vectors must not change after these loops or the pointers would
    // dangle. Each list ends with the null pointer that exec requires.
    PreparedProgram(std::vector<std::string> words, const ChildVariables& variables)
        : m_words(std::move(words)), m_environment(EnvironmentWith(variables)) {
        for (std::string& word : m_words) m_argv.push_back(&word[0]);
        m_argv.push_back(nullptr);
        for (std::string& entry : m_environment) m_envp.push_back(&entry[0]);
        m_envp.push_back(nullptr);
    }
    // Called only in the forked child. execvpe searches PATH for m_argv[0] and uses m_envp as the
    // whole environment. If it returns, the exec failed, and _exit(127) ends the child without
    // flushing the stdio buffers it inherited from the parent.
    [[noreturn]] void Run() const {
        execvpe(m_argv[0], m_argv.data(), m_envp.data());
        _exit(127);
    }

private:
    // Own the characters that m_argv and m_envp point to; &word[0] gives the writable char* that
    // execvpe's signature takes.
    std::vector<std::string> m_words, m_environment;
    std::vector<char*> m_argv, m_envp;
};

// The shipped config.ini with the given [DVDConfig] keys set: lines of those keys give
// way to the new ones, written at the head of the section.
std::string ConfigWith(const std::string& shipped, const std::string& settings) {
    // Collects the key names, the text before the first '=', from the settings lines; for example,
    // "language=English\ntemp=/x\n" gives {language, temp}.
    std::set<std::string> keys;
    std::istringstream given(settings);
    for (std::string line; std::getline(given, line);)
        if (line.find('=') != std::string::npos) keys.insert(line.substr(0, line.find('=')));
    std::string out, section;
    std::istringstream in(shipped);
    // A shipped line is dropped only if it is a key=value line inside [DVDConfig] whose exact key
    // is in `keys`. The settings text goes in right after the header, so shipped
    // "[DVDConfig]\nlanguage=French\nfps=25" with "language=English\n" gives
    // "[DVDConfig]\nlanguage=English\nfps=25\n". Without that header, nothing is inserted.
    for (std::string line; std::getline(in, line);) {
        // Any line starting with '[' changes the current section, so removal stops at the next
        // header.
        if (!line.empty() && line[0] == '[') section = line;
        const size_t eq = line.find('=');
        if (section == "[DVDConfig]" && eq != std::string::npos && keys.count(line.substr(0, eq))) continue;
        out += line + "\n";
        if (line == "[DVDConfig]") out += settings;
    }
    return out;
}


// Every path under `folder`, sorted, links not followed.
std::vector<std::string> FilesUnder(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    // An error, such as a missing or unreadable folder, ends the walk quietly with what was
    // gathered so far; a missing folder gives an empty list.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        files.push_back(it->path().string());
    // Sorted so that Leftovers can binary_search the saved list.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

void AppSession::CopyBundle() {
    const std::string build = BuildBundleDir();
    fs::create_directories(appDir() + "/Contents/MacOS");
    fs::create_directories(homeFolder());
    fs::create_directory(runtimeFolder());
    // owner_all replaces the mode outright, giving 0700 whatever the umask left.
    fs::permissions(runtimeFolder(), fs::perms::owner_all);
    fs::copy(build + "/Contents/Resources", appDir() + "/Contents/Resources",
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    // The application finds its bundle from its own real path: it is copied; the child
    // programs beside it may stay where the build put them. Only programs are linked.
    fs::copy_file(build + "/Contents/MacOS/Mavelin", exePath());
    // Each other entry in the build's MacOS folder that IsProgram accepts becomes a link to its
    // canonical path. RunAs may later swap these links for real copies.
    for (const auto& entry : fs::directory_iterator(build + "/Contents/MacOS"))
        if (entry.path().filename() != "Mavelin" && IsProgram(entry.path().string()))
            fs::create_symlink(fs::canonical(entry.path()),
                               appDir() + "/Contents/MacOS/" + entry.path().filename().string());
    // This list is the baseline for Leftovers, and it includes the links just made.
    m_bundleFiles = FilesUnder(appDir());
}

void AppSession::CopyLinkedBuildPrograms() const {
    // Canonical, so that it compares component by component with the canonical link targets.
    const fs::path build = fs::canonical(BuildBundleDir());
    const fs::perms readAndRun = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    for (const auto& entry : fs::directory_iterator(appDir() + "/Contents/MacOS")) {
        if (!entry.is_symlink()) continue;
        const fs::path target = fs::canonical(entry.path());
        // The target is in the build folder when every component of `build` is a leading component
        // of `target`. Comparing components, not characters, keeps /a/build2 from matching
        // /a/build.
        const auto inBuild = std::mismatch(build.begin(), build.end(), target.begin(), target.end()).first == build.end();
        if (!inBuild) continue;
        // The link goes first because copy_file with default options fails when the destination
        // exists.
        fs::remove(entry.path());
        fs::copy_file(target, entry.path());
        // Mode 0555, so the other user can run the copy without entering the build folder's
        // parents.
        fs::permissions(entry.path(), readAndRun);
    }
}

AppSession::AppSession(const std::string& settings) {
    CopyBundle();
    fs::create_directories(tempFolder());
    fs::create_directories(fs::path(configPath()).parent_path());
    // temp= is appended after the caller's settings, so it lands in [DVDConfig] and replaces any
    // shipped temp key. The settings must end in a newline, or both would share one line.
    WriteWholeFile(configPath(), ConfigWith(ReadWholeFile(BuildBundleDir() + "/Contents/Resources/config.ini"),
                                            settings + "temp=" + tempFolder() + "\n"));
}

// No config.ini or temporary folder is made here, and m_fresh moves tempFolder into the home's
// cache folder.
AppSession::AppSession(FreshHome) : m_fresh(true) { CopyBundle(); }

void AppSession::ShareBundleOf(const AppSession& other) {
    m_bundle = other.appDir();
    // The list is read from the other bundle now, so Leftovers reports only what appears there
    // after sharing.
    m_bundleFiles = FilesUnder(m_bundle);
}

void AppSession::ShareUserOf(const AppSession& other) {
    // configPath and tempFolder derive from these members, so they now resolve to the other
    // session's folders.
    m_home = other.homeFolder();
    m_runtime = other.runtimeFolder();
    m_sharedTemp = other.tempFolder();
    m_fresh = other.m_fresh;
}

void AppSession::MakeBundleReadOnly() const {
    const fs::perms writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    // Links are skipped because fs::permissions follows them and would change the build's own
    // files. FilesUnder leaves out the top folder, so it is done separately after.
    for (const std::string& path : FilesUnder(appDir()))
        if (!fs::is_symlink(path)) fs::permissions(path, writable, fs::perm_options::remove);
    fs::permissions(appDir(), writable, fs::perm_options::remove);
}

void AppSession::RunAs(unsigned uid, unsigned gid, const std::vector<std::string>& extra) {
    const std::string user = std::to_string(uid), group = std::to_string(gid);
    // setpriv sets the real and effective user and group ids and clears supplementary groups
    // before running what follows "--".
    m_runAs = {"setpriv", "--reuid=" + user, "--regid=" + group, "--clear-groups", "--"};
    CopyLinkedBuildPrograms();
    const fs::perms searchable = fs::perms::group_exec | fs::perms::others_exec;
    // Adds group and other read and search on the session's folder so the other user can reach
    // everything inside it.
    fs::permissions(m_dir.path(), searchable | fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);
    std::vector<std::string> owned = {homeFolder(), runtimeFolder(), tempFolder()};
    owned.insert(owned.end(), extra.begin(), extra.end());
    for (const std::string& top : owned) {
        // Missing folders are skipped. chown results are discarded, so a failure shows up only
        // later as a permission error in the run.
        if (!fs::exists(top)) continue;
        (void)!chown(top.c_str(), uid, gid);
        // lchown changes links themselves rather than their targets, so nothing outside these
        // folders changes owner.
        for (const std::string& path : FilesUnder(top)) (void)!lchown(path.c_str(), uid, gid);
    }
}

std::string AppSession::Leftovers() const {
    std::string found;
    const std::vector<std::string> bundle = FilesUnder(appDir());
    // Any path absent from the baseline, the sorted list from copy or share time, counts as added.
    for (const std::string& path : bundle)
        if (!std::binary_search(m_bundleFiles.begin(), m_bundleFiles.end(), path)) found += "in the bundle: " + path + "\n";
    for (const std::string& path : FilesUnder(fs::path(configPath()).parent_path().string()))
        if (path != configPath()) found += "in the settings folder: " + path + "\n";
    for (const std::string& path : FilesUnder(runtimeFolder()))
        if (fs::path(path).filename().string().rfind("Mavelin", 0) == 0) found += "a run's folder: " + path + "\n";
    std::error_code error;
    // Only the temporary folder's top level is searched; a missing folder gives no entries.
    for (fs::directory_iterator it(tempFolder(), error), end; !error && it != end; it.increment(error))
        if (it->path().filename().string().rfind("Mavelin-", 0) == 0) found += "a build's folder: " + it->path().string() + "\n";
    return found;
}

AppSession::~AppSession() {
    if (m_app > 0) {
        // A negative id signals the whole process group that StartApp created, helpers included;
        // waitpid then reaps the leader. After WaitForExit, m_app is 0 and this is skipped.
        kill(-m_app, SIGKILL);
        waitpid(m_app, nullptr, 0);
    }
    if (m_windowManager > 0) {
        kill(m_windowManager, SIGTERM);
        waitpid(m_windowManager, nullptr, 0);
    }
    if (m_xvfb > 0) {
        kill(m_xvfb, SIGTERM);
        waitpid(m_xvfb, nullptr, 0);
    }
    if (m_xvfbPipe >= 0) close(m_xvfbPipe);
}

bool AppSession::StartDisplay() {
    int fds[2];
    // Xvfb picks a free display number and writes it to the pipe end named by -displayfd.
    if (pipe(fds) != 0) return false;
    m_xvfb = fork();
    if (m_xvfb == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        // -noreset: a server that resets when its last client leaves writes its display
        // number again and dies when nobody reads it; the pipe also stays open until the
        // server is ended, for the same reason.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's write end closed, the read returns 0 if the server dies or fails to exec
    // before writing, instead of blocking; a failed fork ends the same way.
    close(fds[1]);
    char buffer[32] = {};
    // One read of at most 31 bytes; the number arrives as text such as "99\n".
    ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
    // Kept open for the server's lifetime and closed only by the destructor.
    m_xvfbPipe = fds[0];
    if (n <= 0) return false;
    // A trailing newline is dropped: "99\n" with n = 3 gives ":99".
    m_display = ":" + std::string(buffer, n - (buffer[n - 1] == '\n' ? 1 : 0));
    return true;
}

bool AppSession::StartWindowManager() {
    if (m_display.empty()) return false;
    const std::string home = file("wm-home");
    // openbox gets a private home inside the session folder.
    fs::create_directories(home);
    // Its settings folder stays in the session.
    const PreparedProgram openbox(
        {"openbox", "--sm-disable"},
        {{"DISPLAY", m_display}, {"HOME", home}, {"XDG_CONFIG_HOME", home + "/.config"}});
    m_windowManager = fork();
    // The child closes its copy of the display pipe, sends openbox's output to /dev/null, and runs
    // the program prepared before the fork.
    if (m_windowManager == 0) {
        if (m_xvfbPipe >= 0) close(m_xvfbPipe);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        openbox.Run();
    }
    if (m_windowManager < 0) return false;
    // A window manager that runs announces itself on the root window.
    return WaitUntil(
        [&] {
            // xprop prints "window id" once the property is set; this is polled for up to 20
            // seconds.
            return OnDisplay({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).output.find("window id") !=
                   std::string::npos;
        },
        20);
}

std::vector<int> AppSession::FrameExtents(const std::string& window) const {
    std::vector<int> extents;
    const std::string out = OnDisplay({"xprop", "-id", window, "_NET_FRAME_EXTENTS"}).output;
    // xprop prints, for example, "_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 24, 4"; the text after '='
    // split on commas gives {1, 1, 24, 4}. Without '=', because the property is unset, the result
    // is empty.
    const size_t eq = out.find('=');
    if (eq == std::string::npos) return extents;
    std::istringstream values(out.substr(eq + 1));
    for (std::string value; std::getline(values, value, ',');) extents.push_back(std::stoi(value));
    return extents;
}

bool AppSession::HasState(const std::string& window, const std::string& atom) const {
    // A plain substring search in xprop's whole output.
    return OnDisplay({"xprop", "-id", window, "_NET_WM_STATE"}).output.find(atom) != std::string::npos;
}

bool AppSession::StartApp(const ChildVariables& extra) {
    m_started = Clock::now();
    const std::string home = homeFolder();
    // Starts with RunAs's setpriv words, or none.
    std::vector<std::string> words = m_runAs;
    words.push_back(exePath());
    // The file chooser's recent files and the toolkit's settings stay in the session.
    ChildVariables variables{{"DISPLAY", m_display},
                             {"HOME", home},
                             {"XDG_CONFIG_HOME", home + "/.config"},
                             {"XDG_DATA_HOME", home + "/.local/share"},
                             {"XDG_CACHE_HOME", home + "/.cache"},
                             {"XDG_STATE_HOME", home + "/.local/state"},
                             {"XDG_RUNTIME_DIR", runtimeFolder()}};
    // The extra entries are appended after the session's defaults.
    variables.insert(variables.end(), extra.begin(), extra.end());
    const PreparedProgram app(words, variables);
    const std::string errors = file("app.stderr");
    m_app = fork();
    if (m_app == 0) {
        // Becoming leader of a new group lets the destructor, NothingLeftRunning and Helpers reach
        // the helpers too. A home folder it cannot enter ends the child with 126.
        setpgid(0, 0);
        if (chdir(home.c_str()) != 0) _exit(126);
        if (m_xvfbPipe >= 0) close(m_xvfbPipe);
        const int devnull = open("/dev/null", O_WRONLY);
        // O_CLOEXEC closes only this descriptor at exec; its dup2 copy on fd 2 stays open.
        // Appending keeps the output of every start.
        const int errorFile = open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        dup2(devnull, 1);
        dup2(errorFile >= 0 ? errorFile : devnull, 2);
        app.Run();
    }
    // The parent sets the group too, so it exists before any later kill(-m_app), whichever process
    // runs first.
    if (m_app > 0) setpgid(m_app, m_app);
    return m_app > 0;
}

std::string AppSession::ErrorOutput() const { return ReadWholeFile(file("app.stderr")); }

double AppSession::SecondsSinceStart() const {
    return std::chrono::duration<double>(Clock::now() - m_started).count();
}

CommandResult AppSession::OnDisplay(std::vector<std::string> argv) const {
    // MAVELIN_E2E_TRACE=1 prints every command with its time, to see where a run waits.
    static const bool trace = getenv("MAVELIN_E2E_TRACE") != nullptr;
    std::string line;
    for (const std::string& word : argv) line += " " + word;
    // env sets DISPLAY for this one command only; the trace line shows the words without the env
    // prefix.
    argv.insert(argv.begin(), {"env", "DISPLAY=" + m_display});
    CommandResult result = RunCommand(argv);
    if (trace) fprintf(stderr, "%8.2f s%s -> %d\n", SecondsSinceStart(), line.c_str(), result.exitCode);
    return result;
}

std::vector<std::string> AppSession::VisibleWindows(const std::string& name) const {
    std::vector<std::string> found;
    // After WaitForExit clears m_app, the exited id is searched, so the windows of a finished run
    // can still be checked.
    const pid_t pid = m_app > 0 ? m_app : m_exited;
    CommandResult r = OnDisplay({"xdotool", "search", "--all", "--onlyvisible", "--pid", std::to_string(pid), "--name", name});
    // A nonzero xdotool exit, which includes no match, gives an empty list.
    std::istringstream lines(r.exitCode == 0 ? r.output : std::string());
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) found.push_back(line);
    return found;
}

std::vector<std::string> AppSession::WaitForWindows(const std::string& name, double seconds,
                                                    const std::vector<std::string>& except) const {
    std::vector<std::string> found;
    WaitUntil(
        [&] {
            // Rebuilt on every poll, so a time-out returns the last poll's result, which is empty.
            found.clear();
            for (const std::string& window : VisibleWindows(name))
                if (std::find(except.begin(), except.end(), window) == except.end()) found.push_back(window);
            return !found.empty();
        },
        seconds);
    return found;
}

std::string AppSession::WaitForMainWindow(double seconds) const {
    // Anchored, so only that exact title matches.
    const std::vector<std::string> found = WaitForWindows("^Dorvo Mavelin$", seconds);
    return found.empty() ? std::string() : found.front();
}

WindowGeometry AppSession::Geometry(const std::string& window) const {
    WindowGeometry g;
    const std::string info = OnDisplay({"xwininfo", "-id", window}).output;
    // Returns the integer after the label in xwininfo's output, or 0 when the label is missing.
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

WindowGeometry AppSession::Framed(const std::string& window) const {
    const WindowGeometry g = Geometry(window);
    const std::vector<int> e = FrameExtents(window);  // left, right, top, bottom
    if (e.size() != 4) return g;
    // For example, g = {100, 200, 640, 480} with e = {1, 1, 24, 4} gives {99, 176, 642, 508}.
    return {g.x - e[0], g.y - e[2], g.width + e[0] + e[1], g.height + e[2] + e[3]};
}

bool AppSession::Screenshot(const std::string& path) const {
    return OnDisplay({"import", "-window", "root", path}).exitCode == 0;
}

bool AppSession::ScreenshotOf(const std::string& window, const std::string& path) const {
    const WindowGeometry g = Geometry(window);
    // For example, "640x480+100+200"; +repage drops the crop's offset from the saved image.
    const std::string crop = std::to_string(g.width) + "x" + std::to_string(g.height) + "+" + std::to_string(g.x) +
                             "+" + std::to_string(g.y);
    return OnDisplay({"import", "-window", "root", "-crop", crop, "+repage", path}).exitCode == 0;
}

void AppSession::Click(int x, int y) const {
    // No --sync: it waits for a motion that never comes when the pointer is already there.
    OnDisplay({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

void AppSession::Keys(const std::vector<std::string>& keys) const {
    for (const std::string& key : keys) {
        OnDisplay({"xdotool", "key", key});
        // The 150 ms pause follows every key, the last one included.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
}

void AppSession::Type(const std::string& text) const { OnDisplay({"xdotool", "type", "--delay", "10", text}); }

void AppSession::Focus(const std::string& window) const { OnDisplay({"xdotool", "windowfocus", "--sync", window}); }

bool AppSession::AnswerFileChooser(const std::string& title, const std::string& path, double seconds) const {
    const std::vector<std::string> chooser = WaitForWindows("^" + title + "$", seconds);
    if (chooser.empty()) return false;
    Focus(chooser.front());
    // Let the chooser finish its first layout; keys typed before land nowhere.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // ctrl+a selects whatever the location field already holds, so the typed path replaces it.
    Keys({"ctrl+l", "ctrl+a"});
    Type(path);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Keys({"Return"});
    // True only if no window with that title is left visible within `seconds`.
    return WaitUntil([&] { return VisibleWindows("^" + title + "$").empty(); }, seconds);
}

void AppSession::QuitFromFileMenu(const WindowGeometry& g) const {
    // Clicks 18 and 12 pixels inside the given corner, then after pauses presses Up and Return in
    // the menu that opens.
    OnDisplay({"xdotool", "mousemove", std::to_string(g.x + 18), std::to_string(g.y + 12), "click", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    OnDisplay({"xdotool", "key", "Up"});
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    OnDisplay({"xdotool", "key", "Return"});
}

int AppSession::WaitForExit(double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        int status = 0;
        // Polls without blocking every 20 ms. On success, the id moves to m_exited so the
        // destructor skips it and later queries use it. Death by signal gives 128 + signal, for
        // example 137 for SIGKILL. On a time-out, m_app is kept.
        if (waitpid(m_app, &status, WNOHANG) == m_app) {
            m_exited = m_app;
            m_app = 0;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

// Signal 0 only tests whether any process of the group exists. The result is false until
// WaitForExit has seen the exit.
bool AppSession::NothingLeftRunning() const { return m_exited > 0 && kill(-m_exited, 0) != 0; }

std::map<int, std::string> AppSession::Helpers() const {
    std::map<int, std::string> found;
    // StartApp makes the application its group's leader, so its id is the group id; the leader
    // itself is left out.
    const pid_t group = m_app > 0 ? m_app : m_exited;
    for (const ProcessEntry& process : ProcessTable())
        if (process.group == group && process.pid != group) found[process.pid] = process.name;
    return found;
}
