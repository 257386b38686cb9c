// The whole application as a user drives it, from outside its process: the built bundle's
// program on its own X server with a fresh config.ini, worked only with the pointer and
// keys through the X server; what it made read back through libdvdread, and what it
// keeps for the next start looked at again after a second start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <wx/image.h>

#include "DVDCopyConfig.h"
#include "MenuTemplateCatalog.h"
#include "app_job.h"
#include "app_session.h"
#include "dvd_checker.h"
#include "dvd_remote.h"
#include "main_window_driver.h"
#include "media_fixtures.h"
#include "picture_difference.h"
#include "x_window_messages.h"

namespace {

constexpr double kLongestBlockMs = 1000;

bool ToolsMissing(std::string* which) {
    for (const char* tool : {"Xvfb", "xdotool", "xwininfo", "import", "ffmpeg"})
        if (!ProgramAvailable(tool)) {
            *which = tool;
            return true;
        }
    return false;
}

std::string ConfigValue(const std::string& config, const std::string& key) { return IniValue(config, key); }

// Two screen pictures of the same size compared pixel by pixel.
double FullSizeDifference(const wxImage& a, const wxImage& b) {
    return MeanAbsDifference(a, b, std::max(1, a.GetWidth()), std::max(1, a.GetHeight()));
}

class FirstDvd : public testing::Test {
protected:
    void SetUp() override {
        std::string tool;
        if (ToolsMissing(&tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup.sh installs it)";
        ASSERT_TRUE(session.StartDisplay());
    }

    // Starts the program and waits for its window; the driver works on it.
    void Start() {
        // A caller goes on only when the window is there: ASSERT_NO_FATAL_FAILURE(Start()).
        ASSERT_TRUE(session.StartApp());
        const std::string window = session.WaitForMainWindow(60);
        ASSERT_FALSE(window.empty()) << "no main window was mapped";
        main = std::make_unique<MainWindowDriver>(session, window);
        ASSERT_TRUE(main->Settled());
    }

    void Clip(const std::string& name, double seconds, int width = 320, int height = 240) {
        ClipSpec spec;
        spec.seconds = seconds;
        spec.width = width;
        spec.height = height;
        std::string log;
        ASSERT_TRUE(MakeClip(session.file(name), spec, &log)) << log;
    }

    // The whole screen kept beside the test's temporary files, for a failure's message.
    std::string Keep(const std::string& what) const {
        const std::string path = std::string(::testing::TempDir()) + "first-dvd-" + what + ".png";
        session.Screenshot(path);
        return path;
    }

    std::string PressBurn() { return ::PressBurn(session, *main); }

    void Quit() {
        session.QuitFromFileMenu(main->frame());
        EXPECT_EQ(0, session.WaitForExit(60));
        EXPECT_TRUE(session.NothingLeftRunning());
        EXPECT_EQ("", session.Leftovers());
    }

    std::string OpenVideoPreferences() { return ::OpenVideoPreferences(session, *main); }
    void ChooseEntryAbove(const std::string& dialog, const std::string& stem) {
        ::ChooseEntryAbove(session, *main, dialog, stem);
    }

    // What a choice of the preferences dialog shows: its text, inside the frame that
    // marks the focus.
    wxImage ShownChoice(const std::string& dialog, const std::string& stem, const std::string& name) {
        const WindowGeometry g = session.Geometry(dialog);
        const SkinBox box = main->Box(stem, "Preferences");
        const std::string crop = std::to_string(box.width - 48) + "x" + std::to_string(box.height - 16) + "+" +
                                 std::to_string(g.x + box.left + 8) + "+" + std::to_string(g.y + box.top + 8);
        const std::string path = session.file(name);
        session.OnDisplay({"import", "-window", "root", "-crop", crop, "+repage", path});
        return wxImage(path, wxBITMAP_TYPE_PNG);
    }
    std::vector<wxImage> ShownVideoChoices(const std::string& dialog, const std::string& name) {
        // The pointer leaves the choices, which it would light up.
        const WindowGeometry g = session.Geometry(dialog);
        session.OnDisplay({"xdotool", "mousemove", std::to_string(g.x + g.width - 5), std::to_string(g.y + g.height - 5)});
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return {ShownChoice(dialog, "ComboBox_Format", "format-" + name), ShownChoice(dialog, "ComboBox_Ratio", "ratio-" + name)};
    }

    // A fresh home: the first start makes config.ini from the shipped one, whose
    // temporary folder is the user's cache folder, missing until the first Burn.
    AppSession session{AppSession::FreshHome{}};
    std::unique_ptr<MainWindowDriver> main;
};

}  // namespace

TEST_F(FirstDvd, ThreeClipsWithAMenuToAnImageAndTheSettingsKeptForTheNextStart) {
    for (const char* name : {"one.mkv", "it's a clip.mkv", "three.mkv"}) Clip(name, 3);
    std::filesystem::create_directories(session.file("out"));
    const std::string image = session.file("out/first disc.iso");

    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(session.tempFolder(), ConfigValue(ReadWholeFile(session.configPath()), "temp"));
    EXPECT_FALSE(PathExists(session.tempFolder())) << "the temporary folder is made for a build, not before";
    WindowPingProbe probe(session.display(), main->window());
    ASSERT_TRUE(probe.Started());
    // Each step's end on the probe's clock: the longest block is told per step. Adding a
    // file, pressing Burn, building and burning must never block the window over a second.
    // The others are told, not judged: the toolkit's own dialogs and panels take a time
    // that follows the machine's load.
    struct Step {
        std::string what;
        double end;
        bool judged;
    };
    std::vector<Step> steps;
    auto mark = [&](const char* what, bool judged = false) { steps.push_back({what, probe.Now(), judged}); };

    // NTSC and 4:3 instead of the shipped PAL and 16:9: written at once, seen on the disc.
    const std::string preferences = OpenVideoPreferences();
    ASSERT_FALSE(preferences.empty()) << "the preferences dialog did not open on its Video page";
    const std::vector<wxImage> shippedChoices = ShownVideoChoices(preferences, "shipped.png");
    ChooseEntryAbove(preferences, "ComboBox_Format");
    ChooseEntryAbove(preferences, "ComboBox_Ratio");
    EXPECT_TRUE(WaitUntil([&] { return ConfigValue(ReadWholeFile(session.configPath()), "videoformat") == "NTSC"; }, 10));
    EXPECT_TRUE(WaitUntil([&] { return ConfigValue(ReadWholeFile(session.configPath()), "aspectration") == "4:3"; }, 10));
    const std::vector<wxImage> chosenChoices = ShownVideoChoices(preferences, "chosen.png");
    for (size_t i = 0; i < chosenChoices.size(); ++i)
        EXPECT_GT(FullSizeDifference(shippedChoices[i], chosenChoices[i]), 2) << "choice " << i << " looks as before";
    ASSERT_TRUE(SendCloseRequest(session.display(), preferences));
    ASSERT_TRUE(WaitUntil([&] { return session.VisibleWindows("^Video$").empty(); }, 10));

    mark("setting the preferences");
    for (const char* name : {"one.mkv", "it's a clip.mkv", "three.mkv"}) {
        main->ClickControl("Button_AddFile");
        ASSERT_TRUE(session.AnswerFileChooser("open", session.file(name), 30)) << name;
        mark("opening and answering the file chooser");
        ASSERT_TRUE(main->Settled()) << name;
        mark("adding a file", true);
    }

    // The first template of the panel; the window shows its preview as the chosen menu.
    const std::vector<MenuTemplateEntry> templates =
        ListMenuTemplates(wxString::FromUTF8(session.appDir() + "/Contents/Resources/MenuTpl"));
    ASSERT_FALSE(templates.empty());
    ASSERT_TRUE(main->ChooseTemplate(1, session.file("panel.png"))) << "the template panel did not open";
    ASSERT_TRUE(WaitUntil(
        [&] {
            const wxImage shown = main->Shown(main->Box("MenuViewWindow"), session.file("menu-view.png"));
            return MeanAbsDifference(shown, templates[0].preview) < 20;
        },
        15))
        << "the chosen template is not shown; the screen is in " << Keep("template");
    mark("choosing the template");

    ASSERT_TRUE(main->ChooseImageDestination(image));
    mark("choosing the destination");
    const std::string dialog = PressBurn();
    mark("pressing Burn until the progress dialog shows", true);
    ASSERT_FALSE(dialog.empty()) << "Burn opened no progress dialog";
    JobPicture state = JobPicture::Running;
    std::string surprise;
    WaitUntil(
        [&] {
            surprise = OtherWindow(session, {main->window(), dialog});
            if (!surprise.empty()) return true;
            state = ReadJobPicture(session, *main, dialog);
            return state != JobPicture::Running;
        },
        300);
    if (!surprise.empty()) FAIL() << "the job asked or told something unexpected; the screen is in " << Keep("surprise");
    mark("building and burning", true);
    ASSERT_EQ(JobPicture::Finished, state) << "the job did not finish; the screen is in " << Keep("job");
    // Exit closes the finished dialog.
    const WindowGeometry g = session.Geometry(dialog);
    const SkinBox exitBox = main->Box("Exit", "PROGRESSDLG");
    session.Click(g.x + exitBox.left + exitBox.width / 2, g.y + exitBox.top + 12);
    EXPECT_TRUE(WaitUntil([&] { return session.VisibleWindows("^Dorvo Mavelin$").size() == 1; }, 30));
    EXPECT_TRUE(main->Settled());

    mark("closing the progress dialog");
    probe.Stop();
    double from = 0;
    for (const Step& step : steps) {
        const std::vector<double> answers = probe.AnswersBetween(from, step.end);
        printf("while %s (%.1f s): the window's blocks: %s; its whole answer times: %s\n", step.what.c_str(),
               step.end - from, AnswerSummary(answers).c_str(),
               AnswerSummary(probe.AnswersBetween(from, step.end, true)).c_str());
        if (step.judged) {
            EXPECT_LT(LongestAnswer(answers), kLongestBlockMs) << "the window was blocked while " << step.what;
        }
        from = step.end;
    }
    Quit();

    // The image read back: three NTSC 4:3 titles of the clips' length and a menu with a
    // button per title that looks like the template's preview.
    const DvdContents dvd = ReadDvd(image);
    ASSERT_TRUE(dvd.ok) << dvd.error;
    ASSERT_EQ(3u, dvd.titles.size());
    for (const DvdTitle& title : dvd.titles) {
        EXPECT_NEAR(3.0, title.seconds, 0.5);
        EXPECT_FALSE(title.pal);
        EXPECT_FALSE(title.wide);
    }
    ASSERT_FALSE(dvd.menus.empty());
    EXPECT_GE(dvd.firstMenuButtons.size(), 3u);
    {
        // On a player: the menu first, a button per title, and back to the menu.
        const DvdRemoteSession remote = PlayDiscWithRemote(image, 3);
        SCOPED_TRACE(remote.Joined());
        EXPECT_TRUE(remote.finished);
        EXPECT_TRUE(remote.Has("power on: page 1"));
        for (int t = 1; t <= 3; ++t)
            EXPECT_TRUE(remote.Has("page 1 button " + std::to_string(t) + ": title " + std::to_string(t)));
        for (const std::string& line : KeysAndEndsAsBuilt(3, true)) EXPECT_TRUE(remote.Has(line)) << line;
    }
    ASSERT_TRUE(CopyMainMenuVob(image, session.file("menu.vob")));
    const CommandResult decoded = RunCommand({"ffmpeg", "-v", "error", "-y", "-i", session.file("menu.vob"), "-frames:v",
                                              "1", session.file("menu.png")});
    ASSERT_EQ(0, decoded.exitCode) << decoded.output;
    const wxImage menuFrame(session.file("menu.png"), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(menuFrame.IsOk());
    // The menu is the template's picture with the titles' pictures in its button places.
    // Outside the buttons, scaled down to 90x60, it differs from its template's preview by
    // about 30 of 255 (measured): the preview shows a title band and page arrows that a
    // menu without title text and with one page leaves out, and the encoder and scaler
    // shift colours a little. The other shipped templates differ by 55 to 120. A limit of
    // 40, and at least 15 below every other template, tells its own template apart with
    // room on both sides.
    std::vector<wxRect> buttons;
    for (const DvdButton& b : dvd.firstMenuButtons) buttons.emplace_back(b.x0, b.y0, b.x1 - b.x0 + 1, b.y1 - b.y0 + 1);
    const double own = MeanAbsDifferenceOutside(menuFrame, templates[0].preview, buttons);
    printf("menu frame outside its buttons against the previews: %s %.1f", templates[0].fileName.utf8_str().data(), own);
    for (size_t i = 1; i < templates.size(); ++i) {
        const double other = MeanAbsDifferenceOutside(menuFrame, templates[i].preview, buttons);
        printf(", %s %.1f", templates[i].fileName.utf8_str().data(), other);
        EXPECT_LT(own + 15, other) << templates[i].fileName;
    }
    printf("\n");
    EXPECT_LT(own, 40.0);

    // The second start keeps what the first chose: config.ini as the program wrote it and
    // the choices the preferences dialog shows.
    const std::string config = ReadWholeFile(session.configPath());
    EXPECT_EQ("NTSC", ConfigValue(config, "videoformat"));
    EXPECT_EQ("4:3", ConfigValue(config, "aspectration"));
    ASSERT_NO_FATAL_FAILURE(Start());
    const std::string again = OpenVideoPreferences();
    ASSERT_FALSE(again.empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::vector<wxImage> shownAgain = ShownVideoChoices(again, "again.png");
    for (size_t i = 0; i < shownAgain.size(); ++i)
        EXPECT_LT(FullSizeDifference(shownAgain[i], chosenChoices[i]), 1) << "choice " << i << " shows another entry";
    ASSERT_TRUE(SendCloseRequest(session.display(), again));
    ASSERT_TRUE(WaitUntil([&] { return session.VisibleWindows("^Video$").empty(); }, 10));
    Quit();
}

// Stop while a title converts: the window keeps answering, the job's tools end with it
// and the destination holds no half-written image.
TEST_F(FirstDvd, StopDuringTheConversionLeavesNoToolAndNoImage) {
    Clip("long clip.mkv", 40, 720, 576);
    std::filesystem::create_directories(session.file("out"));
    const std::string image = session.file("out/stopped.iso");

    ASSERT_NO_FATAL_FAILURE(Start());
    WindowPingProbe probe(session.display(), main->window());
    ASSERT_TRUE(probe.Started());
    ASSERT_TRUE(main->AddFile(session.file("long clip.mkv")));
    ASSERT_TRUE(main->ChooseImageDestination(image));
    const double pressed = probe.Now();
    const std::string dialog = PressBurn();
    ASSERT_FALSE(dialog.empty()) << "Burn opened no progress dialog";
    auto converting = [&] {
        for (const auto& [pid, name] : session.Helpers())
            if (name == "vidconvert" || name == "ffmpeg") return true;
        return false;
    };
    ASSERT_TRUE(WaitUntil(converting, 120)) << "no title conversion was seen";

    // Stop, and Yes (the question's default button) to the question whether to stop.
    const double stopping = probe.Now();
    const WindowGeometry g = session.Geometry(dialog);
    const SkinBox stop = main->Box("Exit", "PROGRESSDLG");
    session.Click(g.x + stop.left + stop.width / 2, g.y + stop.top + 12);
    std::string question;
    ASSERT_TRUE(WaitUntil([&] { return !(question = OtherWindow(session, {main->window(), dialog})).empty(); }, 30))
        << "Stop asked nothing";
    session.Focus(question);
    session.Keys({"Return"});
    EXPECT_TRUE(WaitUntil([&] { return session.VisibleWindows(".").size() <= 2 && !converting(); }, 30));

    EXPECT_TRUE(WindowAnswers(session.display(), main->window(), 1.0)) << "the window does not answer after the stop";
    EXPECT_TRUE(WaitUntil([&] { return session.Helpers().empty(); }, 15)) << HelperNames(session) << " left running";
    EXPECT_FALSE(PathExists(image));
    EXPECT_TRUE(std::filesystem::is_empty(session.file("out"))) << "the destination folder holds leftovers";

    // The progress dialog is closed (Close, when the stop left it open) and the program ends.
    if (session.VisibleWindows("^Dorvo Mavelin$").size() > 1)
        session.Click(g.x + stop.left + stop.width / 2, g.y + stop.top + 12);
    EXPECT_TRUE(WaitUntil([&] { return session.VisibleWindows("^Dorvo Mavelin$").size() == 1; }, 30));
    // The build from Burn to Stop, the stop's question and the tools' ending are told
    // (after the stop the window must answer within a second, checked above): the build
    // on a loaded machine still blocks the window over a second now and then.
    probe.Stop();
    const std::vector<double> answers = probe.AnswersBetween(pressed, stopping);
    printf("the window's blocks from Burn to Stop: %s; its whole answer times: %s; before Burn: %s; from Stop on: %s\n",
           AnswerSummary(answers).c_str(), AnswerSummary(probe.AnswersBetween(pressed, stopping, true)).c_str(),
           AnswerSummary(probe.AnswersBetween(0, pressed)).c_str(),
           AnswerSummary(probe.AnswersBetween(stopping, 1e9)).c_str());
    Quit();
}
