// How a job's end reaches the user on a desktop with a window manager: the built program
// driven from outside with the pointer and keys. A failed job's message list opens
// beside the progress dialog, clear of its buttons, and closes with its close box or
// Escape; a job that ends while the user is asked whether to stop it takes the question
// away and shows its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app_job.h"
#include "app_session.h"
#include "fixture_environment.h"
#include "main_window_driver.h"
#include "media_fixtures.h"

namespace {

bool ToolsMissing(std::string* which) {
    for (const char* tool : {"Xvfb", "xdotool", "xwininfo", "xprop", "openbox", "import", "ffmpeg"})
        if (!ProgramAvailable(tool)) {
            *which = tool;
            return true;
        }
    return false;
}

bool Overlap(const WindowGeometry& a, const WindowGeometry& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Viewable(const AppSession& session, const std::string& window) {
    return session.OnDisplay({"xwininfo", "-id", window}).output.find("IsViewable") != std::string::npos;
}

class JobEnd : public testing::Test {
protected:
    void SetUp() override {
        std::string tool;
        if (ToolsMissing(&tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup.sh installs it)";
        ASSERT_TRUE(session.StartDisplay());
        ASSERT_TRUE(session.StartWindowManager());
        ASSERT_TRUE(session.StartApp());
        const std::string window = session.WaitForMainWindow(60);
        ASSERT_FALSE(window.empty()) << "no main window was mapped";
        main = std::make_unique<MainWindowDriver>(session, window);
        ASSERT_TRUE(main->Settled());
    }

    // A title in the list, and an image file as the destination.
    void Prepare(double seconds) {
        ClipSpec spec;
        spec.seconds = seconds;
        spec.width = 320;
        spec.height = 240;
        std::string log;
        ASSERT_TRUE(MakeClip(session.file("clip.mkv"), spec, &log)) << log;
        ASSERT_TRUE(main->AddFile(session.file("clip.mkv")));
        std::filesystem::create_directories(session.file("out"));
        ASSERT_TRUE(main->ChooseImageDestination(session.file("out/job.iso")));
    }
    // The listed title is no video any more: its conversion fails.
    void SpoilTitle() { WriteWholeFile(session.file("clip.mkv"), std::string(200000, 'x')); }

    // Next Disc and Close of the progress dialog, on the screen.
    WindowGeometry ProgressButtons(const std::string& dialog) const {
        const WindowGeometry g = session.Geometry(dialog);
        const SkinBox next = main->Box("NextDisc", "PROGRESSDLG"), exit = main->Box("Exit", "PROGRESSDLG");
        const int top = std::min(next.top, exit.top);
        return {g.x + next.left, g.y + top, exit.left + exit.width - next.left, std::max(next.top, exit.top) + 20 - top};
    }
    void ClickStop(const std::string& dialog) const {
        const WindowGeometry g = session.Geometry(dialog);
        const SkinBox stop = main->Box("Exit", "PROGRESSDLG");
        session.Click(g.x + stop.left + stop.width / 2, g.y + stop.top + 10);
    }

    // The whole screen kept beside the test's temporary files, for a failure's message.
    std::string Keep(const std::string& what) const {
        const std::string path = std::string(::testing::TempDir()) + "job-end-" + what + ".png";
        session.Screenshot(path);
        return path;
    }

    AppSession session;
    std::unique_ptr<MainWindowDriver> main;
};

// The ways a user closes a window that only reports: the window manager's close box (in
// its title bar's right end) and Escape.
struct CloseWay {
    const char* name;
    std::function<void(const AppSession&, const std::string& window)> close;
};

}  // namespace

TEST_F(JobEnd, AFailuresMessageListLeavesTheButtonsFreeAndClosesAsAUserClosesIt) {
    ASSERT_NO_FATAL_FAILURE(Prepare(1));
    SpoilTitle();
    const CloseWay ways[] = {
        {"close box",
         [](const AppSession& s, const std::string& window) {
             const WindowGeometry frame = s.Framed(window);
             const std::vector<int> e = s.FrameExtents(window);
             ASSERT_EQ(4u, e.size());
             s.Click(frame.x + frame.width - e[1] - e[2] / 2, frame.y + e[2] / 2);
         }},
        {"Escape",
         [](const AppSession& s, const std::string& window) {
             s.Focus(window);
             s.Keys({"Escape"});
         }},
    };
    for (const CloseWay& way : ways) {
        SCOPED_TRACE(way.name);
        const std::string dialog = PressBurn(session, *main);
        ASSERT_FALSE(dialog.empty()) << "Burn opened no progress dialog";
        std::string list;
        ASSERT_TRUE(WaitUntil([&] { return !(list = OtherWindow(session, {main->window(), dialog})).empty(); }, 120))
            << "the failed job showed no message list; screen: " << Keep("no-list");
        EXPECT_EQ(JobPicture::Failed, ReadJobPicture(session, *main, dialog));
        // The window manager may still place it once it is mapped.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_FALSE(Overlap(session.Framed(list), ProgressButtons(dialog)))
            << "the message list covers Next Disc or Close; screen: " << Keep("covered");

        way.close(session, list);
        EXPECT_TRUE(WaitUntil([&] { return !Viewable(session, list); }, 10))
            << "the message list stays open; screen: " << Keep("list-stays");
        // Close of the progress dialog answers now.
        EXPECT_TRUE(CloseProgressDialog(session, *main, dialog)) << "screen: " << Keep("dialog-stays");
        if (HasFailure()) return;
    }
}

// Stop during a short job, the question left open: the job ends under it, the question
// goes, and the dialog shows the finished job, which Close then closes.
TEST_F(JobEnd, AJobThatEndsWhileTheStopQuestionIsOpenTakesTheQuestionAway) {
    ASSERT_NO_FATAL_FAILURE(Prepare(6));
    const std::string dialog = PressBurn(session, *main);
    ASSERT_FALSE(dialog.empty()) << "Burn opened no progress dialog";
    ClickStop(dialog);
    std::string question;
    ASSERT_TRUE(WaitUntil([&] { return !(question = OtherWindow(session, {main->window(), dialog})).empty(); }, 30))
        << "Stop asked nothing";
    ASSERT_EQ(JobPicture::Running, ReadJobPicture(session, *main, dialog)) << "the job ended before the question";

    EXPECT_TRUE(WaitUntil([&] { return !Viewable(session, question); }, 300))
        << "the question outlives its job; screen: " << Keep("question-stays");
    EXPECT_TRUE(WaitUntil([&] { return ReadJobPicture(session, *main, dialog) == JobPicture::Finished; }, 30))
        << "screen: " << Keep("not-finished");
    EXPECT_TRUE(PathExists(session.file("out/job.iso"))) << "the job was not stopped";
    EXPECT_EQ("", OtherWindow(session, {main->window(), dialog}));
    EXPECT_TRUE(CloseProgressDialog(session, *main, dialog));
}
