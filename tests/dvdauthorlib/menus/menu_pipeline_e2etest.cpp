// The menu stage with the real menu encoder (ffmpeg), mplex and spumux: pages, button names and
// commands, the subpicture description, the menu sound, stops and failures; and whole
// builds with the shipped template.
#include <filesystem>

#include "CxImage.h"
#include "ProjectTexts.h"
#include "dvd_checker.h"
#include "fake_child.h"
#include "media_check.h"
#include "menu_tpl_fixture.h"
#include "title_pipeline_fixture.h"
#include "xmlnode.h"

namespace {

// Turns a null result into "(null)", so a stage that produced no menus can be compared as a
// string.
std::string Xml(xmlnode_t* node) { return node ? xmlnode2str(node) : std::string("(null)"); }

// Four video buttons in a row and one navigation button of every kind, in this order:
// premenu (hidden on the first page), nextmenu (hidden on the last), PLAY, firstmenu,
// lastmenu, a command of the template's own, and one without an action.
std::string WriteTestTemplate(const std::string& path) {
    // The four video buttons sit at left 20, 190, 360 and 530 with top 100. With the 160x120
    // frame.png, the first button's box is 20,100 to 180,220. The seven navigation buttons use the
    // 60x40 nav.png at top 400, starting at left 20 and stepping by 90.
    std::string xml = "<MENU name='Test'><PAL><BACKGROUND file='bg.png'/>"
                      "<TITLE_A x='360' y='20' fontsize='30' effect='shadow'/><VIDEOBTS>";
    for (int i = 0; i < 4; ++i)
        xml += "<BUTTON name='v' left='" + std::to_string(20 + i * 170) +
               "' top='100' file='frame.png' showvideo='1' v_left='10' v_top='10' v_right='150' v_bottom='110'/>";
    xml += "</VIDEOBTS><NAVBTS>";
    const char* actions[][2] = {{"first", "premenu"}, {"last", "nextmenu"}, {"", "PLAY"}, {"", "firstmenu"},
                                {"", "lastmenu"},     {"", "jump title 2;"}, {"", ""}};
    int left = 20;
    // The first column of each entry becomes autohide and the second becomes action; an empty
    // string leaves that attribute out.
    for (const auto& a : actions) {
        xml += "<BUTTON name='n' left='" + std::to_string(left) + "' top='400' file='nav.png'";
        if (*a[0]) xml += std::string(" autohide='") + a[0] + "'";
        if (*a[1]) xml += std::string(" action='") + a[1] + "'";
        xml += "/>";
        left += 90;
    }
    xml += "</NAVBTS></PAL></MENU>";
    WriteTemplateFolder(path, {{"Menu.xml", xml},
                               {"bg.png", PngBytes(720, 576, 0x503010)},
                               {"frame.png", PngBytes(160, 120, 0xC0C0C0)},
                               {"nav.png", PngBytes(60, 40, 0x00C0FF)}});
    return path;
}

class MenuPipelineTest : public TitlePipelineTest {
protected:
    // The tools folder links the build's real ffmpeg, mplex, vidconvert and dvdauthor, so
    // SetCmdFolder points the project at them and at the wrapped spumux.
    void SetUp() override {
        TitlePipelineTest::SetUp();
        clip = work.file("clip.mp4");
        ClipSpec spec;
        spec.width = 176;
        spec.height = 144;
        spec.seconds = 1;
        std::string log;
        ASSERT_TRUE(MakeClip(clip, spec, &log)) << log;
        // Our own tools' folder: the build's tools, and a spumux that keeps a copy of its
        // description and pictures before it runs the real one.
        tools = work.file("tools");
        captured = work.file("captured");
        std::filesystem::create_directories(tools);
        std::filesystem::create_directories(captured);
        for (const char* name : {"ffmpeg", "mplex", "vidconvert", "dvdauthor"})
            std::filesystem::create_symlink(BuildBundleDir() + "/Contents/MacOS/" + name, tools + "/" + name);
        // `${1%_spu.xml}` strips the suffix from the description's path, so
        // ".../menu_0_03.vob_spu.xml" copies ".../menu_0_03.vob_*.png" (the _back, _high and _sel
        // pictures). The copies survive the stage deleting its own work files, and `exec` then
        // passes every argument to the real spumux.
        UseSpumux("cp \"$1\" \"${1%_spu.xml}\"_*.png '" + captured + "'/\nexec '" + BuildBundleDir() +
                  "/Contents/MacOS/spumux' \"$@\"");
        project.SetCmdFolder(tools.c_str());
        project.SetMenuSeconds(0);  // one still frame: quick to encode
        project.SetHasMenu(true);
    }
    void UseSpumux(const std::string& body) { WriteScript(tools + "/spumux", body); }
    // `count` titles showing the clip; the test keeps no reference.
    void AddClipTitles(int count) {
        for (int i = 0; i < count; ++i) {
            // Release right after AddTitle drops this test's hold, leaving the project's hold as
            // the one that keeps the title.
            TitleFile* title = new TitleFile;
            title->path = clip.c_str();
            project.AddTitle(title);
            title->Release();
        }
    }
    // Runs only the menu stage with this template, returns its XML as text, and frees the node
    // afterwards.
    std::string RunMenus(const std::string& templatePath) {
        project.SetMenuTplPath(templatePath.c_str());
        xmlnode_t* menus = project.RunMenuStage(&sink);
        const std::string xml = Xml(menus);
        xmlnode_free(menus);
        return xml;
    }
    std::string Chain(int page, const std::string& buttons) const {
        // The expected chain for one page: its buttons, then that page's VOB in the temporary
        // folder, then a post command that loops back to cell 1. The name builds "menu_0_0" plus
        // the page number, which fits the single-digit pages used here.
        return "<pgc>" + buttons + "<vob file='" + Temp("menu_0_0" + std::to_string(page) + ".vob") +
               "'/><post>jump cell 1;</post></pgc>";
    }

    std::string clip, tools, captured;
};

std::string Button(int name, const std::string& command) {
    // A button without a command is written as an empty element.
    if (command.empty()) return "<button name='" + std::to_string(name) + "'/>";
    return "<button name='" + std::to_string(name) + "'>" + command + "</button>";
}

}  // namespace

// With four video buttons per page, nine titles round up to three pages. Button names are numbered
// only over the buttons that are present. Page 1 hides premenu, so its button 5 is nextmenu. Page
// 3 holds one video button and hides nextmenu, so it ends at button 7.
TEST_F(MenuPipelineTest, NineTitlesOnFourButtonPagesGetThreePagesWithTheirButtons) {
    AddClipTitles(9);
    const std::string xml = RunMenus(WriteTestTemplate(work.file("test.menu")));
    std::string page1, page2, page3;
    for (int t = 1; t <= 4; ++t) page1 += Button(t, "jump  title " + std::to_string(t) + ";");
    for (int t = 1; t <= 4; ++t) page2 += Button(t, "jump  title " + std::to_string(t + 4) + ";");
    // Note the two spaces in the PLAY command "jump  title 1;", which the stage produces for PLAY.
    page1 += Button(5, "jump menu 2;") + Button(6, "jump  title 1;") + Button(7, "jump menu 1;") +
             Button(8, "jump menu 3;") + Button(9, "jump title 2;") + Button(10, "");
    page2 += Button(5, "jump menu 1;") + Button(6, "jump menu 3;") + Button(7, "jump  title 1;") +
             Button(8, "jump menu 1;") + Button(9, "jump menu 3;") + Button(10, "jump title 2;") + Button(11, "");
    page3 = Button(1, "jump  title 9;") + Button(2, "jump menu 2;") + Button(3, "jump  title 1;") +
            Button(4, "jump menu 1;") + Button(5, "jump menu 3;") + Button(6, "jump title 2;") + Button(7, "");
    EXPECT_EQ("<menus><video format='pal'/>" + Chain(1, page1) + Chain(2, page2) + Chain(3, page3) + "</menus>", xml);
    // Each page reports one subtask, named with its place among all the pages.
    EXPECT_EQ((std::vector<std::string>{"Menu page 1 of 3", "Menu page 2 of 3", "Menu page 3 of 3"}),
              sink.eventsOf("subtask"));

    // The last page's description: one spu over the three pictures, the buttons' boxes.
    const std::string spu = ReadWholeFile(captured + "/menu_0_03.vob_spu.xml");
    const std::string base = Temp("menu_0_03.vob");
    EXPECT_EQ("<subpictures><stream><spu start='00:00:00.00' image='" + base + "_back.png' highlight='" + base +
                  "_high.png' select='" + base + "_sel.png' transparent='080808' force='yes'>"
                  "<button name='1' x0='20' y0='100' x1='180' y1='220'/>"
                  "<button name='2' x0='20' y0='400' x1='80' y1='440'/>"
                  "<button name='3' x0='200' y0='400' x1='260' y1='440'/>"
                  "<button name='4' x0='290' y0='400' x1='350' y1='440'/>"
                  "<button name='5' x0='380' y0='400' x1='440' y1='440'/>"
                  "<button name='6' x0='470' y0='400' x1='530' y1='440'/>"
                  "<button name='7' x0='560' y0='400' x1='620' y1='440'/>"
                  "</spu></stream></subpictures>",
              spu);

    // Every page's own work files are gone; the VOBs stay for dvdauthor.
    for (const char* name : {"menu_0_01.vob", "menu_0_02.vob", "menu_0_03.vob"})
        EXPECT_GT(dvdSimpleProject::getFileSize(Temp(name).c_str()), 0) << name;
    // Every work file of page 1 has to be gone once the stage ends, while its VOB remains.
    for (const char* ending : {".tmp", ".m2v", "_back.png", "_high.png", "_sel.png", "_spu.xml"})
        EXPECT_FALSE(PathExists(Temp(std::string("menu_0_01.vob") + ending))) << ending;
}

TEST_F(MenuPipelineTest, SubpicturesAreKeyColourWithTheButtonsInTheTemplateColours) {
    AddClipTitles(1);
    RunMenus(WriteTestTemplate(work.file("test.menu")));
    // Expected subpictures: the background picture carries the key colour and no alpha, while the
    // highlight and select pictures draw the shapes in the template's colours and carry alpha.
    struct Case {
        const char* file;
        uint32_t colour;  // of a shape: the video frame's white border, here
        bool alpha;
    } cases[] = {{"_back.png", kSubpictureKeyColour, false},
                 {"_high.png", project.MenuTemplate().GetHighlightColour(), true},
                 {"_sel.png", project.MenuTemplate().GetSelectColour(), true}};
    for (const Case& c : cases) {
        const std::string bytes = ReadWholeFile(captured + "/menu_0_01.vob" + c.file);
        CxImage picture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), KIT_FORMAT_PNG);
        ASSERT_TRUE(picture.IsValid()) << c.file;
        EXPECT_EQ(720, picture.GetWidth());
        // Pixel 5,5 lies outside every button box. Pixel 28,108 is 8 pixels inside the first video
        // button, which starts at 20,100.
        EXPECT_EQ(kSubpictureKeyColour, PixelAt(picture, 5, 5)) << c.file << " away from every button";
        EXPECT_EQ(c.colour, PixelAt(picture, 28, 108)) << c.file << " on the video frame's border";
        EXPECT_EQ(c.alpha, picture.AlphaIsValid()) << c.file;
        if (c.alpha) {
            // Both the highlight and the select picture are expected to carry the highlight alpha
            // at this spot.
            EXPECT_EQ(project.MenuTemplate().GetHighlightAlpha(), picture.AlphaGet(5, 5)) << c.file;
        }
    }
}

TEST_F(MenuPipelineTest, ADisabledTitleLeavesAGapInTheNamesAndSkipMenuStartsEveryChainWithPre) {
    // The second title is disabled, so the names skip 2 while button 3 keeps its title number. The
    // single page hides both premenu and nextmenu, which leaves PLAY as button 4 and the empty
    // button as 8.
    AddClipTitles(3);
    project.Titles()[1]->enabled = false;
    project.SetSkipMenu(true);
    const std::string xml = RunMenus(WriteTestTemplate(work.file("test.menu")));
    const std::string buttons = Button(1, "jump  title 1;") + Button(3, "jump  title 3;") +
                                Button(4, "jump  title 1;") + Button(5, "jump menu 1;") + Button(6, "jump menu 1;") +
                                Button(7, "jump title 2;") + Button(8, "");
    // With skip-menu set, the chain opens with `<pre/>`; substr(5) drops the "<pgc>" that Chain
    // writes.
    EXPECT_EQ("<menus><video format='pal'/><pgc><pre/>" + Chain(1, buttons).substr(5) + "</menus>", xml);
    const std::string spu = ReadWholeFile(captured + "/menu_0_01.vob_spu.xml");
    EXPECT_EQ(std::string::npos, spu.find("name='2'")) << spu;
    EXPECT_NE(std::string::npos, spu.find("name='8'")) << spu;
}

TEST_F(MenuPipelineTest, MenuMusicIsConvertedIntoTheTemporaryFolderAndUnreadableMusicGivesSilence) {
    // Makes one second of a 300 Hz sine tone with ffmpeg's lavfi input. The second "music" file is
    // plain text with an .mp3 name.
    const std::string music = work.file("music.wav");
    ASSERT_EQ(0, RunCommand({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-f", "lavfi", "-i",
                             "sine=frequency=300:sample_rate=44100", "-t", "1", music})
                     .exitCode);
    const std::string notMusic = work.file("notes.mp3");
    WriteWholeFile(notMusic, "not a sound file");
    AddClipTitles(1);
    const std::string tpl = WriteTestTemplate(work.file("test.menu"));
    for (const std::string& path : {music, notMusic}) {
        // Removing menu.ac3 first means its size afterwards reflects only this round.
        std::filesystem::remove(Temp("menu.ac3"));
        project.SetMenuMusic(true, path.c_str());
        EXPECT_NE("(null)", RunMenus(tpl)) << path;
        // Only the real music leaves a converted menu.ac3 in the temporary folder, and nothing is
        // ever written into the template folder. In both rounds the page's VOB still carries an
        // AC-3 stream.
        EXPECT_EQ(path == music, dvdSimpleProject::getFileSize(Temp("menu.ac3").c_str()) > 0) << path;
        EXPECT_FALSE(PathExists(tpl + "/menu.ac3"));
        const CommandResult probe = RunCommand(
            {"ffprobe", "-v", "error", "-show_entries", "stream=codec_name", "-of", "csv=p=0", Temp("menu_0_01.vob")});
        EXPECT_NE(std::string::npos, probe.output.find("ac3")) << path << ": " << probe.output;
    }
}

// A moving menu's sound and picture last equally long, whatever the music's length: the
// page starts both again together and the picture never stands still under the music.
TEST_F(MenuPipelineTest, AMotionMenusSoundLastsAsLongAsItsPicture) {
    const struct {
        const char* name;
        // Music lasting 8 seconds and music lasting 1 second each run against a 2-second picture.
        double musicSeconds;  // 0: no music, the silence track
    } cases[] = {{"longer music", 8}, {"shorter music", 1}, {"no music", 0}};
    AddClipTitles(1);
    const std::string tpl = WriteTestTemplate(work.file("test.menu"));
    project.SetMenuSeconds(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string music = work.file("music.wav");
        if (c.musicSeconds > 0) {
            // -y lets each round overwrite the previous round's music file.
            ASSERT_EQ(0, RunCommand({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi",
                                     "-i", "sine=frequency=300:sample_rate=44100", "-t",
                                     std::to_string(c.musicSeconds), music})
                             .exitCode);
        }
        // In the "no music" round the path still names the last file written, but the flag is
        // false.
        project.SetMenuMusic(c.musicSeconds > 0, music.c_str());
        ASSERT_NE("(null)", RunMenus(tpl));
        const double picture = StreamSpan(Temp("menu_0_01.vob"), "v:0");
        const double sound = StreamSpan(Temp("menu_0_01.vob"), "a:0");
        // The picture has to last about the menu's 2 seconds, and the sound has to stay within
        // half a second of the picture.
        EXPECT_NEAR(2.0, picture, 0.2);
        EXPECT_NEAR(picture, sound, 0.5);
    }
}

TEST_F(MenuPipelineTest, AStopOrASpumuxErrorEndsTheStageWithoutMenus) {
    AddClipTitles(2);
    const std::string tpl = WriteTestTemplate(work.file("test.menu"));
    // The sink's callback aborts the project at the first subtask, so the stage stops during its
    // first page and returns no menus.
    sink.onName = [&](const std::string& kind, const std::string&) {
        if (kind == "subtask") project.Abort();
    };
    EXPECT_EQ("(null)", RunMenus(tpl));
    sink.onName = nullptr;

    // This spumux reports an error on stderr, drains its input and exits 0. The stage must still
    // fail, so it reads spumux's output and does not rely on the exit code alone.
    UseSpumux("echo 'ERR: cannot pick button masks' >&2\ncat > /dev/null\nexit 0");
    EXPECT_EQ("(null)", RunMenus(tpl));
}

// Whole builds with the shipped template, a moving menu in PAL 16:9 and a still one in
// NTSC 4:3; the DVD folder gets the menu's VOB beside the title's.
TEST_F(MenuPipelineTest, GenerateBuildsTheDvdFolderWithMenus) {
    struct Case {
        VideoFormat format;
        // An aspect of 1 is paired with PAL and an aspect of 0 with NTSC.
        unsigned aspect;
        int menuSeconds;
    } cases[] = {{PAL, 1, 1}, {NTSC, 0, 0}};
    const std::string slate = SourceDir() + "/resources/MenuTpl/menus/Slate.menu";
    ClipSpec wide;
    wide.width = 320;
    wide.height = 180;
    wide.seconds = 1;
    ClipSpec silent;
    silent.width = 176;
    silent.height = 144;
    silent.seconds = 1;
    silent.audio = false;
    for (const Case& c : cases) {
        // Each round starts from an empty title list.
        project.DeleteAllVideo();
        AddAll({Clip("wide.mp4", wide), Clip("silent.mp4", silent)});
        project.SetVideoFormat(c.format);
        project.SetAspect(c.aspect);
        project.SetMenuSeconds(c.menuSeconds);
        project.SetMenuTplPath(slate.c_str());
        project.SetMenuTitle("Holiday");
        ASSERT_EQ(0, project.Generate(&sink, nullptr)) << c.format;
        EXPECT_GT(dvdSimpleProject::getFileSize(work.file("dvd/VIDEO_TS/VIDEO_TS.VOB").c_str()), 0) << c.format;
        EXPECT_GT(dvdSimpleProject::getFileSize(work.file("dvd/VIDEO_TS/VTS_01_1.VOB").c_str()), 0) << c.format;
        // After a whole build, the menu's VOB in the temporary folder is gone.
        EXPECT_FALSE(PathExists(Temp("menu_0_01.vob")));
        const DvdContents dvd = ReadDvd(work.file("dvd"));
        ASSERT_TRUE(dvd.ok) << dvd.error;
        EXPECT_EQ(2u, dvd.titles.size());
        // Both titles fit on one page, which gives a single menu chain.
        EXPECT_EQ(1, dvd.menuChains);
        // Two video buttons and "play"; "previous" and "next" hide on the only page.
        ASSERT_EQ(3u, dvd.firstMenuButtons.size());
        EXPECT_EQ(60, dvd.firstMenuButtons[0].x0);
        // The first button's top differs between PAL (150) and NTSC (130).
        EXPECT_EQ(c.format == PAL ? 150 : 130, dvd.firstMenuButtons[0].y0);
    }
}

TEST_F(MenuPipelineTest, AFailedMenuPageFailsTheBuildAndLeavesNoDvdFolder) {
    ClipSpec spec;
    spec.width = 176;
    spec.height = 144;
    spec.seconds = 1;
    AddAll({Clip("title.mp4", spec)});
    project.SetMenuTplPath(WriteTestTemplate(work.file("test.menu")).c_str());
    // A leftover IFO from an earlier build shows that a failed build still clears the DVD folder.
    std::filesystem::create_directories(work.file("dvd/VIDEO_TS"));
    WriteWholeFile(work.file("dvd/VIDEO_TS/VIDEO_TS.IFO"), "an earlier build");
    UseSpumux("echo 'ERR: cannot pick button masks' >&2\ncat > /dev/null\nexit 0");
    // The failing spumux makes the menu page fail, and Generate reports -17.
    EXPECT_EQ(-17, project.Generate(&sink, nullptr));
    EXPECT_FALSE(PathExists(work.file("dvd/VIDEO_TS/VIDEO_TS.IFO")));
}
