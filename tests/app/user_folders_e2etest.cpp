// Where the program keeps what it writes, met from outside: copies started from one bundle
// build at once and each disc holds its own titles, a read-only bundle run by a user who
// cannot write it builds and keeps a setting, and a killed run's work folders are gone
// after the next start. After each, nothing new lies in the bundle, the settings folder
// holds only config.ini and no work folder of a finished run is left.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>

#include <sys/wait.h>
#include <unistd.h>

#include <wx/image.h>

#include "app_job.h"
#include "app_session.h"
#include "dvd_checker.h"
#include "main_window_driver.h"
#include "media_fixtures.h"
#include "run_command.h"

namespace fs = std::filesystem;

namespace {

bool ToolsMissing(std::string* which) {
    for (const char* tool : {"Xvfb", "xdotool", "xwininfo", "import", "ffmpeg"})
        if (!ProgramAvailable(tool)) {
            *which = tool;
            return true;
        }
    return false;
}

// A small clip of one colour, so that a disc shows whose title it holds.
bool ColourClip(const std::string& path, const std::string& colour, double seconds) {
    const std::string length = std::to_string(seconds);
    return RunCommand({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                       "color=c=" + colour + ":size=160x120:rate=25:duration=" + length, "-f", "lavfi", "-i",
                       "sine=frequency=440:sample_rate=48000:duration=" + length, "-ac", "2", "-c:v", "mpeg4",
                       "-c:a", "ac3", path})
               .exitCode == 0;
}

struct Colour {
    int r = -1, g = -1, b = -1;
};

// The middle pixel of a picture one second into the image's first title.
Colour TitleColour(const std::string& image, const std::string& scratch) {
    if (!CopyTitleVob(image, 1, scratch + ".vob")) return {};
    if (RunCommand({"ffmpeg", "-v", "error", "-y", "-ss", "1", "-i", scratch + ".vob", "-frames:v", "1", scratch + ".png"})
            .exitCode != 0)
        return {};
    const wxImage picture(scratch + ".png", wxBITMAP_TYPE_PNG);
    if (!picture.IsOk()) return {};
    const int x = picture.GetWidth() / 2, y = picture.GetHeight() / 2;
    return {picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y)};
}

// One started program: its session, display and window.
struct Copy {
    std::unique_ptr<AppSession> session;
    std::unique_ptr<MainWindowDriver> main;
    std::string dialog;

    bool Start() {
        if (!session->StartApp()) return false;
        const std::string window = session->WaitForMainWindow(60);
        if (window.empty()) return false;
        main = std::make_unique<MainWindowDriver>(*session, window);
        return main->Settled();
    }
    // The clip as the only title, an image destination, and Burn.
    bool Burn(const std::string& clip, const std::string& image) {
        if (!main->AddFile(clip) || !main->ChooseImageDestination(image)) return false;
        dialog = PressBurn(*session, *main);
        return !dialog.empty();
    }
    JobPicture WaitForEnd(std::string* surprise) { return WaitForJobEnd(*session, *main, dialog, 300, surprise); }
    void Quit() {
        session->QuitFromFileMenu(main->frame());
        EXPECT_EQ(0, session->WaitForExit(60));
        EXPECT_TRUE(session->NothingLeftRunning());
    }
};

class UserFolders : public testing::Test {
protected:
    void SetUp() override {
        std::string tool;
        if (ToolsMissing(&tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup.sh installs it)";
    }

    Copy NewCopy(std::unique_ptr<AppSession> session) {
        Copy copy;
        copy.session = std::move(session);
        EXPECT_TRUE(copy.session->StartDisplay());
        return copy;
    }

    // Two copies build at once, then each image is read back: its one title has its own
    // clip's length and colour.
    void BuildBothAtOnce(Copy& a, Copy& b) {
        ASSERT_TRUE(ColourClip(a.session->file("red.mkv"), "red", 2));
        ASSERT_TRUE(ColourClip(b.session->file("blue.mkv"), "blue", 3));
        fs::create_directories(a.session->file("out"));
        fs::create_directories(b.session->file("out"));
        ASSERT_TRUE(a.Start());
        ASSERT_TRUE(b.Start());
        const std::string imageA = a.session->file("out/a.iso"), imageB = b.session->file("out/b.iso");
        ASSERT_TRUE(a.main->AddFile(a.session->file("red.mkv")));
        ASSERT_TRUE(b.main->AddFile(b.session->file("blue.mkv")));
        ASSERT_TRUE(a.main->ChooseImageDestination(imageA));
        ASSERT_TRUE(b.main->ChooseImageDestination(imageB));
        a.dialog = PressBurn(*a.session, *a.main);
        b.dialog = PressBurn(*b.session, *b.main);
        ASSERT_FALSE(a.dialog.empty());
        ASSERT_FALSE(b.dialog.empty());
        std::string surpriseA, surpriseB;
        EXPECT_EQ(JobPicture::Finished, a.WaitForEnd(&surpriseA)) << surpriseA;
        EXPECT_EQ(JobPicture::Finished, b.WaitForEnd(&surpriseB)) << surpriseB;
        EXPECT_TRUE(CloseProgressDialog(*a.session, *a.main, a.dialog));
        EXPECT_TRUE(CloseProgressDialog(*b.session, *b.main, b.dialog));
        a.Quit();
        b.Quit();

        struct Expected {
            std::string image;
            double seconds;
            bool red;
        } expected[] = {{imageA, 2, true}, {imageB, 3, false}};
        for (const Expected& e : expected) {
            const DvdContents dvd = ReadDvd(e.image);
            ASSERT_TRUE(dvd.ok) << dvd.error << " in " << e.image;
            ASSERT_EQ(1u, dvd.titles.size()) << e.image;
            EXPECT_NEAR(e.seconds, dvd.titles[0].seconds, 0.5) << e.image;
            const Colour c = TitleColour(e.image, a.session->file(fs::path(e.image).stem().string()));
            EXPECT_GT(e.red ? c.r : c.b, 150) << e.image << ": " << c.r << "," << c.g << "," << c.b;
            EXPECT_LT(e.red ? c.b : c.r, 80) << e.image << ": " << c.r << "," << c.g << "," << c.b;
        }
    }
};

}  // namespace

TEST_F(UserFolders, TwoCopiesFromOneBundleEachWithItsOwnHomeBuildAtOnce) {
    Copy a = NewCopy(std::make_unique<AppSession>(AppSession::FreshHome{}));
    Copy b = NewCopy(std::make_unique<AppSession>(AppSession::FreshHome{}));
    b.session->ShareBundleOf(*a.session);
    ASSERT_NO_FATAL_FAILURE(BuildBothAtOnce(a, b));
    EXPECT_EQ("", a.session->Leftovers());
    EXPECT_EQ("", b.session->Leftovers());
}

// One user, one settings file and so one temporary folder, two copies at once.
TEST_F(UserFolders, TwoCopiesWithOneSettingsFileBuildAtOnce) {
    Copy a = NewCopy(std::make_unique<AppSession>());
    Copy b = NewCopy(std::make_unique<AppSession>());
    b.session->ShareBundleOf(*a.session);
    b.session->ShareUserOf(*a.session);
    ASSERT_NO_FATAL_FAILURE(BuildBothAtOnce(a, b));
    EXPECT_EQ("", a.session->Leftovers());
}

// A bundle installed by another user and copied read-only: the program runs as a user
// who cannot write it (as root, the test runs it as "nobody"), builds a DVD and keeps a
// changed setting for its next start.
TEST_F(UserFolders, AReadOnlyBundleRunByAnotherUserBuildsAndKeepsASetting) {
    Copy copy = NewCopy(std::make_unique<AppSession>(AppSession::FreshHome{}));
    AppSession& session = *copy.session;
    ASSERT_TRUE(ColourClip(session.file("red.mkv"), "red", 2));
    fs::create_directories(session.file("out"));
    fs::create_directories(session.homeFolder());
    session.MakeBundleReadOnly();
    if (geteuid() == 0) session.RunAs(65534, 65534, {session.file("out")});

    ASSERT_TRUE(copy.Start());
    const std::string preferences = OpenVideoPreferences(session, *copy.main);
    ASSERT_FALSE(preferences.empty()) << "the preferences dialog did not open on its Video page";
    ChooseEntryAbove(session, *copy.main, preferences, "ComboBox_Format");
    EXPECT_TRUE(WaitUntil([&] { return IniValue(ReadWholeFile(session.configPath()), "videoformat") == "NTSC"; }, 10));
    ASSERT_TRUE(SendCloseRequest(session.display(), preferences));
    ASSERT_TRUE(WaitUntil([&] { return session.VisibleWindows("^Video$").empty(); }, 10));

    const std::string image = session.file("out/disc.iso");
    ASSERT_TRUE(copy.Burn(session.file("red.mkv"), image));
    std::string surprise;
    EXPECT_EQ(JobPicture::Finished, copy.WaitForEnd(&surprise)) << surprise;
    EXPECT_TRUE(CloseProgressDialog(session, *copy.main, copy.dialog));
    copy.Quit();
    const DvdContents dvd = ReadDvd(image);
    ASSERT_TRUE(dvd.ok) << dvd.error;
    ASSERT_EQ(1u, dvd.titles.size());
    EXPECT_FALSE(dvd.titles[0].pal) << "the disc follows the changed setting";

    // The next start keeps it.
    ASSERT_TRUE(copy.Start());
    copy.Quit();
    EXPECT_EQ("NTSC", IniValue(ReadWholeFile(session.configPath()), "videoformat"));
    EXPECT_EQ("", session.Leftovers());
}

// A run killed in the middle of a build leaves its work folders; the next start removes
// them, and only them.
TEST_F(UserFolders, AKilledRunsWorkFoldersAreGoneAfterTheNextStart) {
    Copy copy = NewCopy(std::make_unique<AppSession>());
    AppSession& session = *copy.session;
    ClipSpec spec;
    spec.seconds = 20;
    std::string log;
    ASSERT_TRUE(MakeClip(session.file("long.mkv"), spec, &log)) << log;
    fs::create_directories(session.file("out"));
    WriteWholeFile(session.tempFolder() + "/keep.txt", "the user's");
    ASSERT_TRUE(copy.Start());
    ASSERT_TRUE(copy.Burn(session.file("long.mkv"), session.file("out/killed.iso")));
    auto workFolders = [&] {
        std::vector<std::string> found;
        for (const std::string& folder : {session.tempFolder(), session.runtimeFolder()})
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.path().filename().string().rfind("Mavelin-", 0) == 0) found.push_back(entry.path().string());
        return found;
    };
    // The conversion has written into the build's folder.
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const std::string& folder : workFolders())
                if (fs::exists(folder + "/temp") && !fs::is_empty(folder + "/temp")) return true;
            return false;
        },
        120));
    const std::vector<std::string> left = workFolders();
    EXPECT_EQ(2u, left.size()) << "a run folder and a build folder";
    kill(-session.pid(), SIGKILL);
    session.WaitForExit(30);
    for (const std::string& folder : left) EXPECT_TRUE(PathExists(folder)) << folder;

    ASSERT_TRUE(copy.Start());
    for (const std::string& folder : left) EXPECT_FALSE(PathExists(folder)) << folder;
    EXPECT_EQ("the user's", ReadWholeFile(session.tempFolder() + "/keep.txt"));
    copy.Quit();
    EXPECT_EQ("", session.Leftovers());
}
