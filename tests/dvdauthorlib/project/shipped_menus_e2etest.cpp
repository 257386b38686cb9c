// Whole builds that check what we ship and where it may lie: every shipped menu template
// gives a disc with a menu that plays on a player as built, and a bundle under a folder whose name has a blank, quotes
// and a backslash still builds a disc with a menu and silent titles.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dvd_checker.h"
#include "dvd_remote.h"
#include "title_pipeline_fixture.h"

namespace {

namespace fs = std::filesystem;

class ShippedMenusE2E : public TitlePipelineTest {
protected:
    // A short clip as the project's only title.
    void AddClip(const std::string& name, bool audio) {
        ClipSpec spec;
        spec.seconds = 1.0;
        spec.audio = audio;
        TitleFile* title = Clip(name, spec);
        ASSERT_NE(nullptr, title);
        AddAll({title});
    }
    // Builds with the template at `menu`; the disc's menu must have a button that plays
    // the first title.
    void BuildAndCheckMenu(const std::string& menu) {
        project.SetHasMenu(true);
        project.SetMenuSeconds(0);
        project.SetMenuTplPath(menu.c_str());
        project.SetMenuTitle("Summer 2026");
        RecordingSink buildSink;
        testing::internal::CaptureStdout();
        const int rc = project.Generate(&buildSink, nullptr);
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_EQ(0, rc) << menu << "\n" << out;
        const DvdContents dvd = ReadDvd(work.file("dvd"));
        ASSERT_TRUE(dvd.ok) << dvd.error;
        ASSERT_EQ(1u, dvd.titles.size());
        EXPECT_EQ(1, dvd.titles[0].audioStreams) << "a title without sound gets the silent track";
        ASSERT_GE(dvd.menuChains, 1) << menu;
        bool playsTitle = false;
        for (const DvdButton& b : dvd.firstMenuButtons) playsTitle |= b.Command() == "jump title 1";
        EXPECT_TRUE(playsTitle) << menu << ": the menu has a button for the title";
        // On a player the disc starts at the menu, its button plays the title, and the keys
        // during the title and the title's end come back to it.
        const DvdRemoteSession remote = PlayDiscWithRemote(work.file("dvd"), 1);
        SCOPED_TRACE(remote.Joined());
        EXPECT_TRUE(remote.finished);
        EXPECT_TRUE(remote.Has("power on: page 1"));
        EXPECT_TRUE(remote.Has("page 1 button 1: title 1"));
        for (const std::string& line : KeysAndEndsAsBuilt(1, true)) EXPECT_TRUE(remote.Has(line)) << line;
    }
};

TEST_F(ShippedMenusE2E, EveryShippedTemplateBuildsADiscWithAMenu) {
    ASSERT_NO_FATAL_FAILURE(AddClip("clip.mp4", true));
    project.SetSilenceFile((BuildBundleDir() + "/Contents/Resources/MenuTpl/silence.ac3").c_str());
    std::vector<std::string> templates;
    for (const auto& entry : fs::directory_iterator(BuildBundleDir() + "/Contents/Resources/MenuTpl/menus"))
        if (entry.path().extension() == ".menu") templates.push_back(entry.path().string());
    ASSERT_GE(templates.size(), 4u);
    for (const std::string& menu : templates) {
        SCOPED_TRACE(menu);
        BuildAndCheckMenu(menu);
    }
}

// The tools' folder, the silence track, the probe tool and the template all come from a
// copy of the bundle whose folder name needs quoting; each path must reach its tool whole.
TEST_F(ShippedMenusE2E, ABundleUnderAFolderThatNeedsQuotingBuildsADisc) {
    const std::string bundle = work.file("Apps and \"more\" \\ stuff") + "/Mavelin.app";
    fs::create_directories(bundle);
    fs::copy(BuildBundleDir(), bundle, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    delete g_pref;
    g_pref = new CAppPref((bundle + "/Contents/MacOS/Mavelin").c_str());
    ASSERT_EQ(bundle, g_pref->GetAppDir().utf8_string());

    ASSERT_NO_FATAL_FAILURE(AddClip("silent clip.mp4", false));
    project.SetCmdFolder((bundle + "/Contents/MacOS").c_str());
    project.SetSilenceFile((bundle + "/Contents/Resources/MenuTpl/silence.ac3").c_str());
    // Menu music goes through the converter as well.
    ClipSpec music;
    music.seconds = 1.0;
    ASSERT_TRUE(MakeClip(work.file("music.mp4"), music));
    project.SetMenuMusic(true, work.file("music.mp4").c_str());
    BuildAndCheckMenu(bundle + "/Contents/Resources/MenuTpl/menus/Ember.menu");
}

}  // namespace
