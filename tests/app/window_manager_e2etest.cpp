// The built application on a desktop with a window manager running: the skinned main
// window gets no frame of its own from it, is dragged by the skin's caption, minimised by
// the skin's button and brought back as a task bar brings it back; the progress dialog
// and the wait-for-disc dialog keep the window manager's title bar, in the user's
// language, and show no second one; and a skin with a font size the toolkit cannot use
// still opens the window.
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include <wx/image.h>

#include "app_session.h"
#include "fixture_environment.h"
#include "main_window_driver.h"
#include "media_fixtures.h"

namespace {

bool ToolsMissing(std::string* which) {
    for (const char* tool : {"Xvfb", "xdotool", "xwininfo", "xprop", "openbox"})
        if (!ProgramAvailable(tool)) {
            *which = tool;
            return true;
        }
    return false;
}

// Replaces the value of `key` in section `section` of a skin layout file.
void SetSkinKey(const std::string& path, const std::string& section, const std::string& key,
                const std::string& value) {
    std::ifstream in(path);
    std::ostringstream out;
    std::string current;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] == '[') current = line;
        if (current == "[" + section + "]" && line.rfind(key + "=", 0) == 0) line = key + "=" + value;
        out << line << "\n";
    }
    WriteWholeFile(path, out.str());
}

bool Mapped(const AppSession& session, const std::string& window) {
    return session.OnDisplay({"xwininfo", "-id", window}).output.find("IsViewable") != std::string::npos;
}

// The window manager's list of managed windows (what a task bar lists), in decimal.
bool Listed(const AppSession& session, const std::string& window) {
    const std::string list = session.OnDisplay({"xprop", "-root", "_NET_CLIENT_LIST"}).output;
    std::ostringstream hex;
    hex << "0x" << std::hex << std::stoul(window);
    return std::regex_search(list, std::regex(hex.str() + "\\b"));
}

// The title the window manager shows for a window: its UTF-8 name, read in a UTF-8 locale.
std::string Title(const AppSession& session, const std::string& window) {
    const std::string out =
        session.OnDisplay({"env", "LC_ALL=C.UTF-8", "xprop", "-id", window, "_NET_WM_NAME"}).output;
    const size_t open = out.find('"'), close = out.rfind('"');
    return open == std::string::npos || close <= open ? "" : out.substr(open + 1, close - open - 1);
}

// A text of a language file of the session's bundle, by its hexadecimal number.
std::string LanguageText(const AppSession& session, const std::string& language, const std::string& number) {
    std::ifstream in(session.appDir() + "/Contents/Resources/lang/" + language + ".lang");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("#" + number + "# \"", 0) == 0)
            return line.substr(number.size() + 4, line.size() - number.size() - 5);
    return "";
}

bool Covers(const WindowGeometry& outer, const WindowGeometry& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.width >= inner.x + inner.width &&
           outer.y + outer.height >= inner.y + inner.height;
}

// The top strip of a window's client area is one plain colour: no caption, title text or
// buttons of the window's own are drawn under the window manager's title bar.
bool PlainTop(const AppSession& session, const std::string& window, int rows) {
    const std::string shot = session.file("top.png");
    if (!session.ScreenshotOf(window, shot)) return false;
    const wxImage image(shot, wxBITMAP_TYPE_PNG);
    if (!image.IsOk() || image.GetHeight() < rows) return false;
    const unsigned char* first = image.GetData();
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            const unsigned char* p = image.GetData() + 3 * (y * image.GetWidth() + x);
            for (int c = 0; c < 3; ++c)
                if (std::abs(p[c] - first[c]) > 8) return false;
        }
    return true;
}

// What a dialog that relies on the window manager's title bar must have: the frame's
// title bar above it, no shape of its own, and the title in the user's language.
void ExpectOneTitleBar(const AppSession& session, const std::string& window, const std::string& title) {
    std::vector<int> extents;
    ASSERT_TRUE(WaitUntil([&] { return (extents = session.FrameExtents(window)).size() == 4; }, 10));
    EXPECT_GT(extents[2], 0) << "no title bar from the window manager";
    EXPECT_NE(std::string::npos,
              session.OnDisplay({"xwininfo", "-id", window, "-shape"}).output.find("No window shape defined"));
    EXPECT_EQ(title, Title(session, window));
    EXPECT_TRUE(PlainTop(session, window, 12)) << "something is drawn where a second title bar would be";
}

// Sets a reserved environment variable (fixture_environment.h) for the programs started
// while it lives.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : m_name(name) { SetFixtureVariable(name, value); }
    ~ScopedEnvironment() { SetFixtureVariable(m_name, ""); }

private:
    const char* m_name;
};

}  // namespace

TEST(WindowManager, TheMainWindowHasOnlyTheSkinsCaptionAndStillMovesMinimisesAndComesBack) {
    std::string missing;
    if (ToolsMissing(&missing)) GTEST_SKIP() << missing << " is not installed (scripts/setup.sh installs it)";
    AppSession session;
    ASSERT_TRUE(session.StartDisplay());
    ASSERT_TRUE(session.StartWindowManager());
    ASSERT_TRUE(session.StartApp());
    const std::string window = session.WaitForMainWindow(30);
    ASSERT_FALSE(window.empty()) << "no main window was mapped";
    ASSERT_TRUE(WindowAnswers(session.display(), window, 30));

    // The window manager added nothing around it, and lists it as a window of its own.
    std::vector<int> extents;
    ASSERT_TRUE(WaitUntil([&] { return !(extents = session.FrameExtents(window)).empty(); }, 10));
    EXPECT_EQ(std::vector<int>({0, 0, 0, 0}), extents);
    EXPECT_TRUE(Listed(session, window));
    EXPECT_FALSE(session.HasState(window, "_NET_WM_STATE_SKIP_TASKBAR"));

    // Dragged by the skin's caption, beside the title text.
    // The window manager may still place the window once it is mapped: wait until it stays.
    WindowGeometry before = session.Geometry(window);
    ASSERT_TRUE(WaitUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const WindowGeometry now = session.Geometry(window);
            const bool still = now.x == before.x && now.y == before.y;
            before = now;
            return still;
        },
        10));
    MainWindowDriver driver(session, window);
    const int grabX = driver.SkinInt("Main", "Title_Left") + 160, grabY = driver.SkinInt("Main", "Title_Top") + 6;
    const int screenX = before.x + grabX;
    const int screenY = before.y + before.height - driver.SkinInt("Main", "MainDialog_Height") + grabY;
    session.OnDisplay({"xdotool", "mousemove", std::to_string(screenX), std::to_string(screenY)});
    session.OnDisplay({"xdotool", "mousedown", "1"});
    for (int step = 1; step <= 6; ++step) {
        session.OnDisplay({"xdotool", "mousemove", std::to_string(screenX + 10 * step), std::to_string(screenY + 5 * step)});
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
    }
    session.OnDisplay({"xdotool", "mouseup", "1"});
    WindowGeometry after;
    EXPECT_TRUE(WaitUntil(
        [&] {
            after = session.Geometry(window);
            return after.x == before.x + 60 && after.y == before.y + 30;
        },
        10))
        << "moved from " << before.x << "," << before.y << " to " << after.x << "," << after.y;

    // Minimised by the skin's button, brought back as a task bar does.
    MainWindowDriver moved(session, window);
    moved.ClickAt(moved.SkinInt("Main", "minbutton_left") + 10, moved.SkinInt("Main", "minbutton_top") + 10);
    EXPECT_TRUE(WaitUntil([&] { return !Mapped(session, window) && session.HasState(window, "_NET_WM_STATE_HIDDEN"); }, 10));
    session.OnDisplay({"xdotool", "windowactivate", window});
    EXPECT_TRUE(WaitUntil([&] { return Mapped(session, window) && !session.HasState(window, "_NET_WM_STATE_HIDDEN"); }, 10));
    EXPECT_EQ(std::vector<int>({0, 0, 0, 0}), session.FrameExtents(window));

    session.QuitFromFileMenu(session.Geometry(window));
    EXPECT_EQ(0, session.WaitForExit(30));
}

TEST(WindowManager, ASkinFontSizeTheToolkitCannotUseStillOpensTheWindow) {
    std::string missing;
    if (ToolsMissing(&missing)) GTEST_SKIP() << missing << " is not installed (scripts/setup.sh installs it)";
    AppSession session;
    ASSERT_TRUE(session.StartDisplay());
    ASSERT_TRUE(session.StartWindowManager());
    for (const char* size : {"0", "1", "6", "2147483648"}) {
        SCOPED_TRACE(size);
        SetSkinKey(session.skinIniPath(), "Main", "FontSize", size);
        SetSkinKey(session.skinIniPath(), "PopUp", "FontSize", size);
        ASSERT_TRUE(session.StartApp());
        const std::string window = session.WaitForMainWindow(30);
        ASSERT_FALSE(window.empty()) << "no main window was mapped";
        EXPECT_TRUE(WindowAnswers(session.display(), window, 30));
        session.QuitFromFileMenu(session.Geometry(window));
        EXPECT_EQ(0, session.WaitForExit(30));
    }
}

TEST(WindowManager, TheProgressAndWaitForDiscDialogsKeepTheWindowManagersTitleBarAndNoSecondOne) {
    std::string missing;
    if (ToolsMissing(&missing)) GTEST_SKIP() << missing << " is not installed (scripts/setup.sh installs it)";
    AppSession session("language=Deutsch\n");
    // A writer with no disc in it: the job is built, then waits for a disc.
    WriteWholeFile(session.file("drives.txt"), "[drive]\nname=Sim Writer\ndevice=s0\n");
    const ScopedEnvironment drives(kSimulatedDrivesVariable, session.file("drives.txt"));
    ClipSpec spec;
    spec.seconds = 1;
    std::string log;
    ASSERT_TRUE(MakeClip(session.file("clip.mkv"), spec, &log)) << log;
    ASSERT_TRUE(session.StartDisplay());
    ASSERT_TRUE(session.StartWindowManager());
    ASSERT_TRUE(session.StartApp());
    const std::string window = session.WaitForMainWindow(30);
    ASSERT_FALSE(window.empty()) << "no main window was mapped";
    MainWindowDriver main(session, window);
    ASSERT_TRUE(main.Settled(30));
    ASSERT_TRUE(main.AddFile(session.file("clip.mkv")));

    // Burn to the empty writer: the program asks whether to go on without a disc (Yes is
    // the default), then builds under the progress dialog.
    main.ClickControl("Button_Burn");
    const std::vector<std::string> question = session.WaitForWindows(".", 30, {window});
    ASSERT_FALSE(question.empty()) << "no question about the missing disc";
    session.Focus(question.front());
    session.Keys({"Return"});
    const std::vector<std::string> progress = session.WaitForWindows("^Dorvo Mavelin$", 30, {window, question.front()});
    ASSERT_FALSE(progress.empty()) << "no progress dialog";
    {
        SCOPED_TRACE("progress dialog");
        ExpectOneTitleBar(session, progress.front(), "Dorvo Mavelin");
    }

    const std::vector<std::string> wait =
        session.WaitForWindows(".", 60, {window, question.front(), progress.front()});
    ASSERT_FALSE(wait.empty()) << "no wait-for-disc dialog";
    {
        SCOPED_TRACE("wait-for-disc dialog");
        ExpectOneTitleBar(session, wait.front(), LanguageText(session, "Deutsch", "D860000"));
        // Over the progress dialog it covers it whole: no frame of the dialog under it
        // shows around its own, like a title bar inside a title bar.
        EXPECT_TRUE(WaitUntil(
            [&] { return Covers(session.Framed(wait.front()), session.Framed(progress.front())); }, 10));
    }
}
