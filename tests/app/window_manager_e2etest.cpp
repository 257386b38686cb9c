// The built application on a desktop with a window manager running: the skinned main
// window gets no frame of its own from it, is dragged by the skin's caption, minimised by
// the skin's button and brought back as a task bar brings it back; and a skin with a
// font size the toolkit cannot use still opens the window.
#include <fstream>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "app_session.h"
#include "main_window_driver.h"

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
