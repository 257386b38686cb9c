// What a destination holds when a job into it does not end well, with the built program
// driven from outside as a user drives it: a DVD folder made earlier stays byte for byte
// as it was after a stop while the title converts or while the DVD is authored, after
// the authoring tool fails and after the program is killed (the next start takes away
// what the killed run left beside it, also when it was killed while it removed its work
// folder there); a first build that is stopped leaves no folder named after the DVD. An
// image job never writes or removes a file the user keeps under the image's name with
// ".part".
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>

#include "app_job.h"
#include "app_session.h"
#include "dvd_authoring.h"
#include "dvd_checker.h"
#include "main_window_driver.h"
#include "media_fixtures.h"

namespace {

namespace fs = std::filesystem;

bool ToolsMissing(std::string* which) {
    for (const char* tool : {"Xvfb", "xdotool", "xwininfo", "import", "ffmpeg"})
        if (!ProgramAvailable(tool)) {
            *which = tool;
            return true;
        }
    return false;
}

// Everything under `folder`: each file's bytes, each folder as "(folder)".
std::map<std::string, std::string> Contents(const std::string& folder) {
    std::map<std::string, std::string> found;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().lexically_relative(folder).string();
        found[name] = it->is_directory() ? std::string("(folder)") : ReadWholeFile(it->path().string());
    }
    return found;
}

std::string Names(const std::map<std::string, std::string>& contents) {
    std::string names;
    for (const auto& [name, bytes] : contents) names += name + " (" + std::to_string(bytes.size()) + " bytes) ";
    return names;
}

// How the job into the folder ends.
enum class JobEnd {
    StopWhileConverting,
    StopWhileAuthoring,  // the authoring tool is a stand-in that waits until it is stopped
    AuthoringFails,      // the authoring tool is a stand-in that fails at once
    KilledWhileConverting,
};

struct KeptCase {
    const char* name;
    bool earlierDvd;  // "My DVD" holds a DVD made before, else the build is the first
    JobEnd end;
};

std::ostream& operator<<(std::ostream& out, const KeptCase& c) { return out << c.name; }

class DestinationSession : public testing::Test {
protected:
    void SetUp() override {
        std::string tool;
        if (ToolsMissing(&tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup.sh installs it)";
        ASSERT_TRUE(session.StartDisplay());
        fs::create_directories(session.file("out"));
    }

    void Start(const ChildVariables& extra = {}) {
        ASSERT_TRUE(session.StartApp(extra));
        const std::string window = session.WaitForMainWindow(60);
        ASSERT_FALSE(window.empty()) << "no main window was mapped";
        main = std::make_unique<MainWindowDriver>(session, window);
        ASSERT_TRUE(main->Settled());
    }

    void Clip(const std::string& name, double seconds) {
        ClipSpec spec;
        spec.seconds = seconds;
        spec.width = 720;
        spec.height = 576;
        std::string log;
        ASSERT_TRUE(MakeClip(session.file(name), spec, &log)) << log;
    }

    // The bundle's link to the authoring tool replaced by a program of the test's.
    void ReplaceAuthoringTool(const std::string& script) {
        const std::string tool = session.appDir() + "/Contents/MacOS/dvdauthor";
        fs::remove(tool);
        std::ofstream(tool) << script;
        fs::permissions(tool, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    }

    // The window the program opened besides the main window and the progress dialog,
    // answered with Return (its default button).
    bool AnswerWithReturn(const std::vector<std::string>& known) {
        std::string question;
        if (!WaitUntil([&] { return !(question = OtherWindow(session, known)).empty(); }, 30)) return false;
        session.Focus(question);
        session.Keys({"Return"});
        return WaitUntil([&] { return OtherWindow(session, known).empty(); }, 30);
    }

    bool Running(const std::vector<std::string>& names) {
        for (const auto& [pid, name] : session.Helpers())
            if (std::find(names.begin(), names.end(), name) != names.end()) return true;
        return false;
    }

    // Stop on the progress dialog and Yes to the question whether to stop.
    void Stop(const std::string& dialog) {
        const WindowGeometry g = session.Geometry(dialog);
        const SkinBox stop = main->Box("Exit", "PROGRESSDLG");
        session.Click(g.x + stop.left + stop.width / 2, g.y + stop.top + 12);
        ASSERT_TRUE(AnswerWithReturn({main->window(), dialog})) << "Stop asked nothing";
        EXPECT_TRUE(WaitUntil([&] { return session.Helpers().empty(); }, 30)) << HelperNames(session) << " left running";
    }

    // Exit on the progress dialog `dialog` when it is still shown (with the message list
    // of a failed job beside it), then Quit.
    void Quit(const std::string& dialog = std::string()) {
        const std::vector<std::string> shown = session.VisibleWindows("^Dorvo Mavelin$");
        if (!dialog.empty() && std::find(shown.begin(), shown.end(), dialog) != shown.end()) {
            EXPECT_TRUE(CloseProgressDialog(session, *main, dialog));
        }
        session.QuitFromFileMenu(main->frame());
        EXPECT_EQ(0, session.WaitForExit(60));
        EXPECT_TRUE(session.NothingLeftRunning());
        EXPECT_EQ("", session.Leftovers());
    }

    // The whole screen kept beside the test's temporary files, for a failure's message.
    std::string Keep(const std::string& what) const {
        const std::string path = std::string(::testing::TempDir()) + "destination-kept-" + what + ".png";
        session.Screenshot(path);
        return path;
    }

    AppSession session;
    std::unique_ptr<MainWindowDriver> main;
};

class EarlierDvdKept : public DestinationSession, public testing::WithParamInterface<KeptCase> {};

}  // namespace

TEST_P(EarlierDvdKept, TheDestinationIsAsBeforeWhenTheJobDoesNotEndWell) {
    const KeptCase& c = GetParam();
    const bool converting = c.end == JobEnd::StopWhileConverting || c.end == JobEnd::KilledWhileConverting;
    // Long enough to be caught converting; the authoring cases need the conversion done.
    ASSERT_NO_FATAL_FAILURE(Clip("clip.mkv", converting ? 20 : 2));
    if (c.earlierDvd) {
        DvdClipSpec earlier;
        earlier.seconds = 3;
        std::string log;
        fs::create_directories(session.file("earlier-work"));
        ASSERT_TRUE(AuthorDvdFolder(session.file("earlier-work"), session.file("out/My DVD"), earlier, &log)) << log;
    }
    if (c.end == JobEnd::StopWhileAuthoring) ReplaceAuthoringTool("#!/bin/sh\nexec sleep 120\n");
    if (c.end == JobEnd::AuthoringFails) ReplaceAuthoringTool("#!/bin/sh\necho 'ERR: no room' >&2\nexit 1\n");
    const std::map<std::string, std::string> before = Contents(session.file("out"));

    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(main->AddFile(session.file("clip.mkv")));
    ASSERT_TRUE(main->ChooseFolderDestination(session.file("out"))) << "the screen is in " << Keep("chooser");
    // The folder of the DVD's name is there: the program asks whether to use it.
    if (c.earlierDvd) {
        ASSERT_TRUE(AnswerWithReturn({main->window()}))
            << "no question about the existing folder; the screen is in " << Keep("question");
    }
    ASSERT_TRUE(main->Settled());
    const std::string dialog = PressBurn(session, *main);
    ASSERT_FALSE(dialog.empty()) << "Burn opened no progress dialog";

    switch (c.end) {
    case JobEnd::StopWhileConverting:
        ASSERT_TRUE(WaitUntil([&] { return Running({"vidconvert", "ffmpeg"}); }, 120)) << "no conversion was seen";
        ASSERT_NO_FATAL_FAILURE(Stop(dialog));
        break;
    case JobEnd::StopWhileAuthoring:
        ASSERT_TRUE(WaitUntil([&] { return Running({"sleep"}); }, 180)) << "the authoring tool did not start";
        ASSERT_NO_FATAL_FAILURE(Stop(dialog));
        break;
    case JobEnd::AuthoringFails: {
        // The failed state opens the message list of its causes over the dialog.
        std::string list;
        ASSERT_TRUE(WaitUntil([&] { return !(list = OtherWindow(session, {main->window(), dialog})).empty(); }, 180))
            << "the job did not fail; the screen is in " << Keep("failed");
        break;
    }
    case JobEnd::KilledWhileConverting:
        ASSERT_TRUE(WaitUntil([&] { return Running({"vidconvert", "ffmpeg"}); }, 120)) << "no conversion was seen";
        kill(session.pid(), SIGKILL);
        EXPECT_NE(-1, session.WaitForExit(30));
        EXPECT_TRUE(WaitUntil([&] { return session.NothingLeftRunning(); }, 30));
        // What the killed run left beside the destination goes at the next start.
        ASSERT_NO_FATAL_FAILURE(Start());
        break;
    }

    // The work folder goes when the build has ended, a moment after its tools did.
    WaitUntil([&] { return Contents(session.file("out")) == before; }, 30);
    const std::map<std::string, std::string> after = Contents(session.file("out"));
    EXPECT_EQ(before.size(), after.size()) << "before: " << Names(before) << "\nafter: " << Names(after);
    EXPECT_TRUE(before == after) << "the destination's files changed: " << Names(after);
    if (!c.earlierDvd) {
        EXPECT_FALSE(fs::exists(session.file("out/My DVD"))) << "a folder named after no DVD";
    }
    // The message list of a failed job stays open over it; the session's end ends the
    // program then.
    if (c.end != JobEnd::AuthoringFails) Quit(c.end == JobEnd::KilledWhileConverting ? std::string() : dialog);
}

INSTANTIATE_TEST_SUITE_P(
    JobEnds, EarlierDvdKept,
    testing::Values(KeptCase{"EarlierDvdStopWhileConverting", true, JobEnd::StopWhileConverting},
                    KeptCase{"EarlierDvdStopWhileAuthoring", true, JobEnd::StopWhileAuthoring},
                    KeptCase{"EarlierDvdAuthoringFails", true, JobEnd::AuthoringFails},
                    KeptCase{"EarlierDvdProgramKilled", true, JobEnd::KilledWhileConverting},
                    KeptCase{"FirstDvdStopWhileConverting", false, JobEnd::StopWhileConverting}),
    [](const testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.name); });

// A repeat Burn into a DVD folder killed while it removes its work folder beside the
// destination, at the moment its removal is least done for: the work folder's owner mark
// is gone and the folder is not. The program is held there by a preloaded stand-in for
// the removal calls (removal_pause_preload.cpp), so the kill does not depend on timing.
// The next start leaves no work folder there, the DVD there is whole, and the user's
// folders named as that run's work folders are (with files, or empty) stay.
TEST_F(DestinationSession, AKillWhileTheWorkFolderGoesLeavesNothingOfOursAfterTheNextStart) {
    ASSERT_NO_FATAL_FAILURE(Clip("clip.mkv", 2));
    DvdClipSpec earlier;
    earlier.seconds = 3;
    std::string log;
    fs::create_directories(session.file("earlier-work"));
    ASSERT_TRUE(AuthorDvdFolder(session.file("earlier-work"), session.file("out/My DVD"), earlier, &log)) << log;
    const std::string held = session.file("removal-held");
    ASSERT_NO_FATAL_FAILURE(Start({{"LD_PRELOAD", REMOVAL_PAUSE_PRELOAD},
                                   {"MAVELIN_TEST_PAUSE_BESIDE", session.file("out")},
                                   {"MAVELIN_TEST_PAUSE_NOTE", held}}));
    const std::string killed = "Mavelin-" + std::to_string(session.pid()) + "-";
    WriteWholeFile(session.file("out/" + killed + "mine00/notes.txt"), "the user's");
    fs::create_directories(session.file("out/" + killed + "empty0"));
    ASSERT_TRUE(main->AddFile(session.file("clip.mkv")));
    ASSERT_TRUE(main->ChooseFolderDestination(session.file("out"))) << "the screen is in " << Keep("chooser");
    ASSERT_TRUE(AnswerWithReturn({main->window()}))
        << "no question about the existing folder; the screen is in " << Keep("question");
    ASSERT_TRUE(main->Settled());
    ASSERT_FALSE(PressBurn(session, *main).empty()) << "Burn opened no progress dialog";

    ASSERT_TRUE(WaitUntil([&] { return fs::exists(held); }, 300))
        << "the work folder's removal was not reached; the screen is in " << Keep("removal");
    kill(session.pid(), SIGKILL);
    EXPECT_NE(-1, session.WaitForExit(30));
    EXPECT_TRUE(WaitUntil([&] { return session.NothingLeftRunning(); }, 30));
    ASSERT_NO_FATAL_FAILURE(Start());

    const std::vector<std::string> lookAlikes{killed + "empty0", killed + "mine00"};
    EXPECT_TRUE(WaitUntil([&] { return NamesStartingWith(session.file("out"), killed) == lookAlikes; }, 30))
        << "beside the destination: " << Names(Contents(session.file("out")));
    EXPECT_EQ("the user's", ReadWholeFile(session.file("out/" + killed + "mine00/notes.txt")));
    const DvdContents dvd = ReadDvd(session.file("out/My DVD"));
    EXPECT_TRUE(dvd.ok) << dvd.error;
    EXPECT_EQ(1u, dvd.titles.size());
    Quit();
}

// A file beside the image with the name "<image>.part" (a half-finished download, say) is
// the user's: the image is written under a name of its own and that file stays as it was.
TEST_F(DestinationSession, AnImageNeverTakesAPartFileThatIsThere) {
    ASSERT_NO_FATAL_FAILURE(Clip("clip.mkv", 1));
    const std::string image = session.file("out/taken.iso");
    WriteWholeFile(image + ".part", "half of a download");

    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(main->AddFile(session.file("clip.mkv")));
    ASSERT_TRUE(main->ChooseImageDestination(session.file("out/taken")));
    const std::string dialog = PressBurn(session, *main);
    ASSERT_FALSE(dialog.empty()) << "Burn opened no progress dialog";
    std::string surprise;
    EXPECT_EQ(JobPicture::Finished, WaitForJobEnd(session, *main, dialog, 180, &surprise)) << surprise;

    EXPECT_EQ("half of a download", ReadWholeFile(image + ".part"));
    const DvdContents dvd = ReadDvd(image);
    EXPECT_TRUE(dvd.ok) << dvd.error;
    EXPECT_EQ(1u, dvd.titles.size());
    const std::map<std::string, std::string> out = Contents(session.file("out"));
    EXPECT_EQ(2u, out.size()) << "the image and the user's file, nothing else: " << Names(out);
    Quit(dialog);
}
