// The inline preview in the main window with generated clips: decoded frames reach the
// window's picture at their places, the buttons switch titles without leaving threads
// behind, the slider follows the position and the end of a title stops its preview only.
#include <chrono>
#include <filesystem>
#include <set>
#include <thread>
#include <vector>

#include <wx/slider.h>
#include <wx/stattext.h>

#include "main_window_fixture.h"
#include "process_table.h"
#include "run_command.h"

namespace fs = std::filesystem;

namespace {

// Inherits CMainDialog's constructors and wraps MainDialogDriver calls as members, so the tests
// can click, list rows and select through the pointer that Open returns.
class PreviewWindow : public CMainDialog {
public:
    using CMainDialog::CMainDialog;
    void Command(int id) { MainDialogDriver(this).Click(id); }
    std::vector<wxTreeItemId> Rows() { return MainDialogDriver(this).Rows(); }
    void Select(size_t row) { MainDialogDriver(this).SelectRow(row); }
};

struct Rgb {
    int r, g, b;
};

// True when each channel lies within tolerance of c. The default 48 allows for the colour shift of
// mpeg4 at yuv420p, while a lime pixel compared with red still fails, by 255 on the red channel.
bool Near(const wxImage& image, int x, int y, Rgb c, int tolerance = 48) {
    return std::abs(image.GetRed(x, y) - c.r) <= tolerance && std::abs(image.GetGreen(x, y) - c.g) <= tolerance &&
           std::abs(image.GetBlue(x, y) - c.b) <= tolerance;
}

class PreviewTest : public MainWindowTest {
protected:
    // Links the build's probethumb into the test bundle after the base setup has made the bundle;
    // create_symlink throws if the link already exists, which is why the first test re-runs only
    // MainWindowTest::SetUp between its cases.
    void SetUp() override {
        MainWindowTest::SetUp();
        fs::create_symlink(BuildBundleDir() + "/Contents/MacOS/probethumb", bundle.appDir() + "/Contents/MacOS/probethumb");
    }

    // A clip of four flat quarters: red, green / blue, white.
    std::string Quarters(const std::string& name, int width, int height, double seconds) {
        const std::string path = media.file(name);
        // Each quarter is half the width and half the height: for 854 by 480 over 3 seconds this
        // gives s=427x240:d=3.000000:r=25, and hstack then vstack rebuild the full 854 by 480
        // picture.
        const std::string quarter = "s=" + std::to_string(width / 2) + "x" + std::to_string(height / 2) +
                                    ":d=" + std::to_string(seconds) + ":r=25";
        const std::string graph = "color=c=red:" + quarter + "[a];color=c=lime:" + quarter + "[b];color=c=blue:" +
                                  quarter + "[c];color=c=white:" + quarter +
                                  "[d];[a][b]hstack[t];[c][d]hstack[u];[t][u]vstack,format=yuv420p[v]";
        // Encoded as mpeg4 at quality 2 so the flat colours decode close to their values; -nostdin
        // keeps ffmpeg from reading the terminal.
        const CommandResult r = RunCommand({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y",
                                            "-filter_complex", graph, "-map", "[v]", "-c:v", "mpeg4", "-q:v", "2",
                                            path});
        // EXPECT rather than ASSERT because ASSERT can only be used in functions returning void;
        // on failure the path is still returned and ffmpeg's output is printed.
        EXPECT_EQ(0, r.exitCode) << r.output;
        return path;
    }

    void SetPreviewSize(int width, int height) {
        std::string ini = ReadWholeFile(bundle.skinDir() + "/skin.ini");
        auto put = [&](const std::string& key, int value) {
            // Finds the key at the start of a line and rewrites that whole line up to the next
            // newline with the new number; a key absent from the file fails the test.
            const size_t at = ini.find("\n" + key + "=");
            ASSERT_NE(std::string::npos, at) << key;
            const size_t end = ini.find('\n', at + 1);
            ini.replace(at + 1, end - at - 1, key + "=" + std::to_string(value));
        };
        put("PlayViewWindow_width", width);
        // The key is spelt as the layout file spells it.
        put("PlayViewWindow_heigth", height);
        WriteWholeFile(bundle.skinDir() + "/skin.ini", ini);
    }

    PreviewWindow* OpenWith(const std::vector<std::string>& clips) {
        auto* window = Open<PreviewWindow>();
        wxArrayString paths;
        for (const std::string& clip : clips) paths.Add(wxString::FromUTF8(clip));
        // Every clip must be accepted as a title, otherwise the row indexes used later point at
        // the wrong clips.
        EXPECT_EQ(static_cast<int>(clips.size()), window->AddTitles(paths).added);
        return window;
    }

    // Handles events until `done` holds or the time is up.
    template <typename Done>
    static bool PumpUntil(Done done, double seconds = 20) {
        // Pumps pending events, then tests done, then sleeps 5 ms, so done is always checked after
        // at least one pump and false comes back only when the time runs out. A predicate that is
        // never true just runs the event loop for the given time.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            RunIdle();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    TempDir media;
};

}  // namespace

// Two cases, with the preview size set equal to the clip size each time: a large 854 by 480
// picture and a small 276 by 207 one.
TEST_F(PreviewTest, PlayShowsTheDecodedFrameAtItsPlaces) {
    struct {
        int width, height;  // the clip's and the preview's
    } cases[] = {{854, 480}, {276, 207}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        SetPreviewSize(c.width, c.height);
        const std::string clip = Quarters("q" + std::to_string(c.width) + ".mp4", c.width, c.height, 3);
        auto* window = OpenWith({clip});
        const MainDialogDriver ui(window);
        window->Select(0);
        window->Command(ID_BUTTON_START_VIEW);
        ASSERT_TRUE(ui.PreviewRunning());
        // Waits for red at the centre of the top-left quarter rather than for any frame, so an
        // early frame without the expected colour does not count.
        ASSERT_TRUE(PumpUntil([&] {
            if (!ui.PreviewFrame().IsOk()) return false;
            const wxImage frame = ui.PreviewFrame().ConvertToImage();
            return Near(frame, c.width / 4, c.height / 4, {255, 0, 0});
        })) << "no decoded frame reached the window";
        const wxImage frame = ui.PreviewFrame().ConvertToImage();
        ASSERT_EQ(c.width, frame.GetWidth());
        ASSERT_EQ(c.height, frame.GetHeight());
        const int w = c.width, h = c.height;
        // Quarter centres plus two points 8 pixels in from the lower corners; for 854 by 480 the
        // centres are 213,120, 640,120, 213,360 and 640,360, and the corner points show the
        // picture is neither shifted nor cropped.
        const struct {
            int x, y;
            Rgb colour;
        } places[] = {
            {w / 4, h / 4, {255, 0, 0}},       {3 * w / 4, h / 4, {0, 255, 0}},
            {w / 4, 3 * h / 4, {0, 0, 255}},   {3 * w / 4, 3 * h / 4, {255, 255, 255}},
            {w - 8, h - 8, {255, 255, 255}},   {8, h - 8, {0, 0, 255}},
        };
        for (const auto& p : places)
            EXPECT_TRUE(Near(frame, p.x, p.y, p.colour))
                << p.x << "," << p.y << " is " << int(frame.GetRed(p.x, p.y)) << "," << int(frame.GetGreen(p.x, p.y))
                << "," << int(frame.GetBlue(p.x, p.y));
        // Stopping must also put the time label and the slider back to the start.
        window->Command(ID_BUTTON_STOP_VIEW);
        EXPECT_FALSE(ui.PreviewRunning());
        EXPECT_EQ("00:00:00", ui.Control<wxStaticText>(ID_STATIC_MEDIA_TIME)->GetLabel());
        EXPECT_EQ(0, ui.Control<wxSlider>(ID_SLIDER)->GetValue());
        // The next case opens a fresh window on the same bundle.
        TearDown();
        MainWindowTest::SetUp();
    }
}

TEST_F(PreviewTest, StopNextAndPreviousLeaveNoThreadBehind) {
    const std::string a = Quarters("a.mp4", 160, 120, 4);
    const std::string b = Quarters("b.mp4", 160, 120, 4);
    const std::string c = Quarters("c.mp4", 160, 120, 4);
    auto* window = OpenWith({a, b, c});
    const MainDialogDriver ui(window);
    RunIdle();
    // Threads the window started before (its drive query) may end at any time meanwhile.
    const std::set<int> before = OwnThreadIds();
    // A joined thread's entry may stay in /proc for a moment after the join.
    auto noneLeft = [&] { return PumpUntil([&] { return OwnThreadsSince(before).empty(); }, 10); };
    // Row ids taken before any preview starts, used to check which row Next and Previous moved to.
    const auto rows = window->Rows();
    window->Select(0);
    window->Command(ID_BUTTON_START_VIEW);
    ASSERT_TRUE(PumpUntil([&] { return ui.PreviewFrame().IsOk(); }));
    // Quick presses too: a stop may reach the player before its thread has started it.
    window->Command(ID_BUTTON_NEXT);
    EXPECT_EQ(rows[1], ui.PreviewedRow());
    window->Command(ID_BUTTON_NEXT);
    EXPECT_EQ(rows[2], ui.PreviewedRow());
    EXPECT_TRUE(ui.PreviewRunning());
    // Half a second of event handling lets the third title's preview get going before Previous is
    // pressed.
    PumpUntil([] { return false; }, 0.5);
    window->Command(ID_BUTTON_PREVIOUS);
    EXPECT_EQ(rows[1], ui.PreviewedRow());
    // Previous moves the list selection as well, not only the previewed row.
    EXPECT_TRUE(ui.TitleList()->IsSelected(rows[1]));
    // Pause, then Stop: the player is resumed before it stops.
    window->Command(ID_BUTTON_START_VIEW);
    EXPECT_TRUE(ui.PreviewPaused());
    window->Command(ID_BUTTON_STOP_VIEW);
    EXPECT_FALSE(ui.PreviewRunning());
    EXPECT_FALSE(ui.PreviewPaused());
    EXPECT_TRUE(noneLeft()) << OwnThreadsSince(before).size() << " thread(s) left after Stop";
    // Next after the last title leaves the preview stopped.
    window->Select(2);
    window->Command(ID_BUTTON_START_VIEW);
    window->Command(ID_BUTTON_NEXT);
    EXPECT_FALSE(ui.PreviewRunning());
    EXPECT_TRUE(noneLeft()) << OwnThreadsSince(before).size() << " thread(s) left after Next on the last title";
}

TEST_F(PreviewTest, TheSliderFollowsThePositionAndTheEndStopsThePreview) {
    const std::string clip = Quarters("short.mp4", 160, 120, 2.4);
    auto* window = OpenWith({clip});
    const MainDialogDriver ui(window);
    std::vector<int> notices;
    // Only events with the EVT_PREVIEW_POSITION id are recorded; Skip lets the window's own
    // handler still run.
    window->Bind(wxEVT_COMMAND_CUSTEREVENT, [&](wxCusterEvent& event) {
        notices.push_back(event.GetInt());
        event.Skip();
    }, EVT_PREVIEW_POSITION);
    window->Select(0);
    window->Command(ID_BUTTON_START_VIEW);
    // The 2.4 second clip gives a range of 20: its whole seconds, 2, counted in tenths.
    EXPECT_EQ(20, ui.SliderRange()) << "2 whole seconds in tenths";
    EXPECT_EQ(20, ui.Control<wxSlider>(ID_SLIDER)->GetMax());
    ASSERT_TRUE(PumpUntil([&] { return !ui.PreviewRunning(); })) << "the end did not stop the preview";
    EXPECT_FALSE(ui.PreviewedRow().IsOk());
    ASSERT_GE(notices.size(), 5u);
    // The last notice must be -2, and negative values are left out of the steps collected next.
    EXPECT_EQ(-2, notices.back());
    std::vector<int> steps;
    for (int n : notices)
        if (n >= 0) steps.push_back(n);
    // Steps rise and never repeat, and the last one lies between 15 and 20, so the slider reached
    // at least 1.5 of the 2 seconds before the end.
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    EXPECT_TRUE(std::adjacent_find(steps.begin(), steps.end()) == steps.end()) << "a step is posted once";
    ASSERT_FALSE(steps.empty());
    EXPECT_GE(steps.back(), 15);
    EXPECT_LE(steps.back(), 20);
}

TEST_F(PreviewTest, ALateEndOfAnEarlierPreviewLeavesTheNextOneRunning) {
    const std::string first = Quarters("first.mp4", 160, 120, 1);
    const std::string second = Quarters("second.mp4", 160, 120, 4);
    auto* window = OpenWith({first, second});
    const MainDialogDriver ui(window);
    window->Select(0);
    window->Command(ID_BUTTON_START_VIEW);
    // The first title ends while the window handles nothing: its end notices wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    window->Command(ID_BUTTON_STOP_VIEW);
    window->Select(1);
    window->Command(ID_BUTTON_START_VIEW);
    // One second of handling delivers the first title's waiting notices while the second title
    // plays; they must not stop it.
    PumpUntil([] { return false; }, 1.0);
    EXPECT_TRUE(ui.PreviewRunning());
    EXPECT_EQ(window->Rows()[1], ui.PreviewedRow());
    window->Command(ID_BUTTON_STOP_VIEW);
}

TEST_F(PreviewTest, ClosingTheWindowDuringAPreviewEndsItsThreads) {
    const std::string clip = Quarters("long.mp4", 320, 240, 6);
    auto* window = OpenWith({clip});
    const MainDialogDriver ui(window);
    RunIdle();
    const std::set<int> before = OwnThreadIds();
    window->Select(0);
    window->Command(ID_BUTTON_START_VIEW);
    ASSERT_TRUE(PumpUntil([&] { return ui.PreviewFrame().IsOk(); }));
    // A new thread exists while the preview runs, so the check after closing has something to see
    // disappear.
    EXPECT_FALSE(OwnThreadsSince(before).empty()) << "the preview runs on a thread of its own";
    window->Close();
    ASSERT_TRUE(WindowClosed());
    RunIdle();
    // The window is gone after the close, so the fixture's pointer to it is cleared.
    m_window = nullptr;
    EXPECT_TRUE(PumpUntil([&] { return OwnThreadsSince(before).empty(); }, 10))
        << OwnThreadsSince(before).size() << " thread(s) left after the close";
}
