// The application kept under a folder whose name has blanks: Burn from the main window
// finds its child programs and its silence track there and builds a whole DVD with a menu.
#include <gtest/gtest.h>

#include "burn_window_fixture.h"
#include "dvd_checker.h"

TEST_F(BurnWindowTest, ABundleUnderAFolderNameWithBlanksBuildsAMenuAndSilence) {
    bundle.moveUnder("my video apps");
    Config("videoquality=Low\nvideoformat=NTSC\naspectration=4:3\nvideominiature=0\ndeletetemp=0\n");
    BurnWindow* window = OpenWindow();
    const MainDialogDriver ui(window);
    ClipSpec spec;
    spec.seconds = 1;
    spec.rate = "30000/1001";
    spec.audio = false;  // its sound track is the bundle's silence
    AddTitle(window, "silent clip.mkv", spec);
    ASSERT_TRUE(window->ChooseTemplate("Slate"));
    std::filesystem::create_directories(work.file("out"));
    window->folderAnswers = {wxString::FromUTF8(work.file("out"))};
    Choose(window, ui.FolderEntry());

    JobWatcher watcher(window);
    PressBurn(window);
    EXPECT_TRUE(watcher.finished) << watcher.message;
    // Both paths reach the engine as they are.
    EXPECT_NE(std::string::npos, std::string(ui.Project().CmdFolder().c_str()).find("/my video apps/"));
    EXPECT_NE(std::string::npos, std::string(ui.Project().Job().silenceFile.c_str()).find("/my video apps/"));

    const DvdContents dvd = ReadDvd(work.file("out/My DVD"));
    ASSERT_TRUE(dvd.ok) << dvd.error;
    ASSERT_EQ(1u, dvd.titles.size());
    EXPECT_EQ(1, dvd.titles[0].audioStreams);
    EXPECT_TRUE(dvd.titles[0].ac3) << "the silence track fills the title's sound";
    ASSERT_FALSE(dvd.menus.empty());
    EXPECT_FALSE(dvd.firstMenuButtons.empty()) << "the menu has its title's button";
}
