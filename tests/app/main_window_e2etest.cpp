// The built application started as a user starts it: its main window appears skinned and
// shaped, and its Quit menu command ends it cleanly, also from a bundle whose language file
// is damaged.
#include <gtest/gtest.h>
#include <wx/image.h>

#include "app_session.h"
#include "noise_bytes.h"

namespace {

bool SamePixel(const wxImage& a, const wxImage& b, int x, int y) {
    return a.GetRed(x, y) == b.GetRed(x, y) && a.GetGreen(x, y) == b.GetGreen(x, y) && a.GetBlue(x, y) == b.GetBlue(x, y);
}

}  // namespace

TEST(MainWindowApp, OpensItsShapedWindowAndQuitsFromTheFileMenu) {
    for (const char* tool : {"Xvfb", "xdotool", "xwininfo", "import"})
        if (!ProgramAvailable(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup.sh installs it)";
    AppSession session;
    ASSERT_TRUE(session.StartDisplay());
    ASSERT_TRUE(session.Screenshot(session.file("before.png")));
    ASSERT_TRUE(session.StartApp());
    const std::string window = session.WaitForMainWindow(30);
    ASSERT_FALSE(window.empty()) << "no main window was mapped";
    // Give the first paint time to reach the screen.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(session.Screenshot(session.file("after.png")));
    const WindowGeometry g = session.Geometry(window);
    ASSERT_GT(g.width, 0);
    ASSERT_GT(g.height, 0);

    wxImage before(session.file("before.png"), wxBITMAP_TYPE_PNG);
    wxImage after(session.file("after.png"), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(before.IsOk());
    ASSERT_TRUE(after.IsOk());
    // The window is drawn: most of its upper part differs from the empty screen.
    int drawn = 0, total = 0;
    for (int y = g.y; y < g.y + g.height / 2; y += 4)
        for (int x = g.x; x < g.x + g.width; x += 4, ++total)
            if (!SamePixel(before, after, x, y)) ++drawn;
    EXPECT_GT(drawn, total * 9 / 10) << drawn << " of " << total;
    // The template panel's strip at the bottom is outside the outline while the panel is
    // closed: the screen shows through, the key colour is never drawn.
    int untouched = 0, strip = 0;
    for (int y = g.y + g.height - 100; y < g.y + g.height - 10; y += 3)
        for (int x = g.x + 20; x < g.x + g.width - 20; x += 7, ++strip)
            if (SamePixel(before, after, x, y)) ++untouched;
    EXPECT_EQ(strip, untouched);

    session.QuitFromFileMenu(g);
    EXPECT_EQ(0, session.WaitForExit(30));
    EXPECT_TRUE(session.NothingLeftRunning());
}

// Random bytes in the bundle's English.lang (which every language falls back to), or in the
// chosen language's file: the program still opens its main window, with no toolkit
// assertion box, names the damaged file once on standard error, and quits from its menu.
TEST(MainWindowApp, OpensOverADamagedLanguageFileAndNamesItOnce) {
    for (const char* tool : {"Xvfb", "xdotool", "xwininfo", "import"})
        if (!ProgramAvailable(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup.sh installs it)";
    const struct {
        const char* damaged;
        const char* chosen;
    } cases[] = {{"English", "English"}, {"Deutsch", "Deutsch"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damaged);
        AppSession session(std::string("language=") + c.chosen + "\n");
        const std::string file = std::string("/Contents/Resources/lang/") + c.damaged + ".lang";
        WriteWholeFile(session.appDir() + file, NoiseBytes(8192));
        ASSERT_TRUE(session.StartDisplay());
        ASSERT_TRUE(session.StartApp());
        const std::string window = session.WaitForMainWindow(30);
        ASSERT_FALSE(window.empty()) << "no main window was mapped";
        EXPECT_TRUE(session.WaitForWindows(".", 2, {window}).empty()) << "a window beside the main window";
        const WindowGeometry g = session.Geometry(window);
        session.QuitFromFileMenu(g);
        EXPECT_EQ(0, session.WaitForExit(30));
        const std::string errors = session.ErrorOutput();
        size_t named = 0;
        for (size_t at = errors.find(file); at != std::string::npos; at = errors.find(file, at + 1)) ++named;
        EXPECT_EQ(1u, named) << errors;
    }
}
