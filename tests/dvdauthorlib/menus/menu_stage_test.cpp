// The menu stage's page arithmetic, navigation commands and the start chain of a disc
// without a menu, and Generate on an empty project; no child tool runs.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "DvdBuild.h"
#include "MenuPageLayout.h"
#include "dvdSimpleProject.h"
#include "menu_tpl_fixture.h"
#include "recording_sink.h"
#include "xmlnode.h"

namespace {

// A build whose stages run one by one.
class StageBuild : public DvdBuild {
public:
    using DvdBuild::DvdBuild;
    // Gives tests access to the build's m_jumppad flag, which changes the form of the first-title
    // jump.
    void SetJumppad(bool jumppad) { m_jumppad = jumppad; }
};

class MenuStageProject : public dvdSimpleProject {
public:
    // Runs only the menu stage on a build made over this project and returns its menus XML, or
    // null.
    xmlnode_t* RunMenuStage(IdvdGenerateSink* sink, bool jumppad) {
        StageBuild build(*this, sink);
        build.SetJumppad(jumppad);
        return build.GenerateMenus();
    }
    void AddTitles(int count) {
        for (int i = 0; i < count; ++i) {
            // These titles have no source path, which is enough for page counting and the menu
            // XML.
            TitleFile* title = new TitleFile;
            AddTitle(title);
            title->Release();
        }
    }
};

// A template with `videoButtons` video buttons and no navigation buttons, as a folder
// `name` in `dir`.
std::string TemplateWithButtons(const TempDir& dir, int videoButtons, const std::string& name = "t.menu") {
    // Places the buttons 100 pixels apart starting at left 40. The template has no navigation
    // buttons, so the page count depends only on the video buttons.
    std::string buttons;
    for (int i = 0; i < videoButtons; ++i)
        buttons += "<BUTTON name='v" + std::to_string(i) + "' left='" + std::to_string(40 + i * 100) +
                   "' top='100' file='b.png' showvideo='1'/>";
    const std::string xml = "<MENU name='T'><PAL><BACKGROUND file='bg.png'/><VIDEOBTS>" + buttons +
                            "</VIDEOBTS></PAL></MENU>";
    const std::string path = dir.file(name);
    WriteTemplateFolder(path, {{"Menu.xml", xml}, {"bg.png", PngBytes(64, 48, 0x202020)},
                               {"b.png", PngBytes(80, 60, 0xFFFFFF)}});
    return path;
}

std::string Xml(xmlnode_t* node) { return node ? xmlnode2str(node) : std::string("(null)"); }

}  // namespace

// Each page gets 100 / pages (rounded down) and the last page takes the remainder. For 8 pages: 7
// × 12 = 84, which leaves 16 for the last; for 3 pages, 33 + 33 + 34.
TEST(MenuStage, PagesShareTheMenuTaskWithTheRestOnTheLastPage) {
    struct Case {
        int pages;
        std::vector<int> weights;
    } cases[] = {
        {1, {100}}, {2, {50, 50}}, {3, {33, 33, 34}}, {8, {12, 12, 12, 12, 12, 12, 12, 16}}, {4, {25, 25, 25, 25}}};
    for (const Case& c : cases) {
        std::vector<int> weights;
        for (int p = 0; p < c.pages; ++p) weights.push_back(dvdSimpleProject::MenuPageWeight(p, c.pages));
        EXPECT_EQ(c.weights, weights) << c.pages << " pages";
    }
}

// Pages = titles / buttons, rounded up: 9 titles on 4 buttons give 3 pages. No titles give 0
// pages, and 0 buttons also give 0 pages rather than a division.
TEST(MenuStage, PageCountIsTitlesOverVideoButtonsRoundedUp) {
    TempDir dir;
    struct Case {
        int buttons, titles, pages;
    } cases[] = {{4, 9, 3}, {4, 8, 2}, {4, 1, 1}, {4, 0, 0}, {6, 13, 3}, {0, 5, 0}};
    for (const Case& c : cases) {
        MenuStageProject project;
        // Every case writes the same t.menu again, so each load sees only the current case's
        // template.
        project.SetMenuTplPath(TemplateWithButtons(dir, c.buttons).c_str());
        EXPECT_EQ(0, project.LoadMenu_selfdef());
        project.AddTitles(c.titles);
        EXPECT_EQ(c.pages, project.GetFrames()) << c.buttons << " buttons, " << c.titles << " titles";
        project.DeleteAllVideo();
    }
}

// premenu is dropped on the first page and nextmenu on the last, so a single page loses both.
// Unknown text, such as a full command, passes through unchanged, and an empty action is kept as
// an empty command.
TEST(MenuStage, NavigationActionsBecomeMenuJumpsAndJumpsOffTheMenusAreLeftOut) {
    struct Case {
        const char* action;
        int page, pages;
        bool kept;
        const char* command;
    } cases[] = {
        {"PLAY", 0, 3, true, "jump  title 1;"},
        {"premenu", 1, 3, true, "jump menu 1;"},
        {"nextmenu", 1, 3, true, "jump menu 3;"},
        {"firstmenu", 1, 3, true, "jump menu 1;"},
        {"lastmenu", 1, 3, true, "jump menu 3;"},
        {"premenu", 0, 3, false, ""},
        {"nextmenu", 2, 3, false, ""},
        {"nextmenu", 0, 1, false, ""},
        {"jump title 2 chapter 3;", 0, 1, true, "jump title 2 chapter 3;"},
        {"NextMenu", 0, 3, true, "NextMenu"},  // exact, case-sensitive names only
        {"", 0, 1, true, ""},
    };
    for (const Case& c : cases) {
        mstring command;
        EXPECT_EQ(c.kept, MenuNavigationCommand(c.action, c.page, c.pages, command)) << c.action;
        if (c.kept) {
            EXPECT_STREQ(c.command, command.c_str()) << c.action;
        }
    }
}

// Without a loaded template the menus hold one chain that only jumps to the first title. The
// jumppad build uses the titleset form, and NTSC adds its resolution. The stage reports one task
// and no subtasks.
TEST(MenuStage, WithoutATemplateTheMenuOnlyStartsTheFirstTitle) {
    for (bool jumppad : {true, false}) {
        for (VideoFormat format : {PAL, NTSC}) {
            MenuStageProject project;
            project.SetVideoFormat(format);
            project.SetHasMenu(true);  // chosen, but nothing loaded: no video buttons
            project.AddTitles(2);
            RecordingSink sink;
            xmlnode_t* menus = project.RunMenuStage(&sink, jumppad);
            const std::string video = format == NTSC ? "<video format='ntsc' resolution='720x480'/>"
                                                     : "<video format='pal'/>";
            const std::string post = jumppad ? "jump titleset 1 title 1;" : "jump title 1;";
            EXPECT_EQ("<menus>" + video + "<pgc><post>" + post + "</post></pgc></menus>", Xml(menus));
            xmlnode_free(menus);
            EXPECT_EQ(1u, sink.eventsOf("task").size());
            EXPECT_TRUE(sink.eventsOf("subtask").empty());
            project.DeleteAllVideo();
        }
    }
}

TEST(MenuStage, AStopBeforeTheMenuStageEndsGivesNoMenus) {
    MenuStageProject project;
    project.AddTitles(1);
    RecordingSink sink;
    // The callback aborts at the first reported event, before the stage can finish.
    sink.onName = [&](const std::string&, const std::string&) { project.Abort(); };
    EXPECT_EQ(nullptr, project.RunMenuStage(&sink, true));
    project.DeleteAllVideo();
}

// An empty project fails with -1 before the sink receives any event, total or current.
TEST(Generate, AnEmptyProjectReturnsMinusOneBeforeAnyReport) {
    dvdSimpleProject project;
    RecordingSink sink;
    EXPECT_EQ(-1, project.Generate(&sink, nullptr));
    EXPECT_TRUE(sink.events.empty());
    EXPECT_TRUE(sink.totals.empty());
    EXPECT_TRUE(sink.currents.empty());
}

TEST(Generate, AChosenMenuThatCannotBeUsedFailsBeforeAnyConversion) {
    TempDir dir;
    const std::string damagedZip = dir.file("damaged.menu");
    // The file starts with the zip local-header signature and then breaks off, so it looks like an
    // archive but cannot be read as one.
    WriteWholeFile(damagedZip, "PK\x03\x04 not really a zip archive");
    const std::string notXml = dir.file("notxml.menu");
    WriteTemplateFolder(notXml, {{"Menu.xml", "<MENU name='T'><PAL><BACKGROUND"}});
    struct Case {
        const char* name;
        std::string path;
        int result;
    } cases[] = {
        {"no template", "", -17},
        {"missing", dir.file("missing.menu"), -17},
        {"damaged archive", damagedZip, -17},
        {"damaged Menu.xml", notXml, -17},
        {"no video buttons", TemplateWithButtons(dir, 0, "none.menu"), -17},
        // A usable template lets the build go on to the titles (whose source is missing).
        {"usable", TemplateWithButtons(dir, 2, "two.menu"), -18},
    };
    for (const Case& c : cases) {
        const std::string dvd = dir.file(std::string("dvd ") + c.name);
        WriteWholeFile(dvd + "/VIDEO_TS/VIDEO_TS.IFO", "an earlier build");
        MenuStageProject project;
        ASSERT_TRUE(project.SetDvdFolder(dvd.c_str()));
        const std::string temp = dir.file(std::string("temp ") + c.name);
        ::mkdir(temp.c_str(), 0755);
        ASSERT_TRUE(project.SetTempFolder(temp.c_str()));
        project.SetMenuTplPath(c.path.c_str());
        project.SetHasMenu(true);
        project.AddTitles(1);
        RecordingSink sink;
        testing::internal::CaptureStdout();
        EXPECT_EQ(c.result, project.Generate(&sink, nullptr)) << c.name;
        const std::string out = testing::internal::GetCapturedStdout();
        // A template failure leaves the sink untouched and prints a line mentioning "menu
        // template". A usable template goes on to the titles and reports one retry.
        if (c.result == -17) {
            EXPECT_TRUE(sink.events.empty()) << c.name << ": no conversion may start";
            EXPECT_NE(std::string::npos, out.find("menu template")) << c.name;
        } else {
            EXPECT_EQ(1u, sink.eventsOf("retry").size()) << c.name;
        }
        // In every case, failed or not, the earlier build's IFO is removed.
        EXPECT_FALSE(PathExists(dvd + "/VIDEO_TS/VIDEO_TS.IFO")) << c.name;
        project.DeleteAllVideo();
    }
}
