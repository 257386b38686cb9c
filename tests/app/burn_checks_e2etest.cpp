// What Burn can know before it builds is settled before it builds, and what the build
// alone can find out is told at its end: menu files kept where the job writes are refused
// and left alone, a long disc name still gives a disc, a hand-written menu length outside
// the preferences' choices gives a working menu, and a title that came out much shorter
// than its file lists is named when the DVD is ready. The real main window with the real
// child programs; the results read back through libdvdread.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Language.h"
#include "LogDialog.h"
#include "MainDialogTexts.h"
#include "PreferencesDialog.h"
#include "ProjectTexts.h"
#include "burn_window_fixture.h"
#include "dvd_checker.h"
#include "run_command.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Aurora, one of the shipped templates, as the menu of the job.
MenuChoices AuroraMenu(const MainDialogDriver& ui, const TestBundle& bundle) {
    MenuChoices menu = ui.Choices();
    menu.templateChosen = true;
    menu.templatePath = wxString::FromUTF8(bundle.menuTplDir() + "/menus/Aurora.menu");
    return menu;
}

bool MakeMusic(const std::string& path) {
    return RunCommand({"ffmpeg", "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i", "sine=frequency=330:duration=3",
                       path})
               .exitCode == 0;
}

// A menu file the user keeps inside the destination's VIDEO_TS, beside an earlier DVD.
struct MenuFileCase {
    const char* name;
    bool music;  // else the background picture
    bool throughLink;  // chosen through a link to the VIDEO_TS folder
};

std::ostream& operator<<(std::ostream& out, const MenuFileCase& c) { return out << c.name; }

}  // namespace

class MenuFileInOutput : public BurnWindowTest, public testing::WithParamInterface<MenuFileCase> {};

TEST_P(MenuFileInOutput, IsRefusedAtBurnAndLeftAlone) {
    const MenuFileCase& c = GetParam();
    Config("videoformat=PAL\nvideominiature=0\ndeletetemp=0\n");
    const std::string videoTs = work.file("out/My DVD/VIDEO_TS");
    fs::create_directories(videoTs);
    fs::create_directory_symlink(videoTs, work.file("kept"));
    const std::string file = videoTs + (c.music ? "/menu.wav" : "/back.png");
    if (c.music) {
        ASSERT_TRUE(MakeMusic(file));
    } else {
        ASSERT_TRUE(MakePicture(file, 720, 576));
    }
    const std::string before = ReadWholeFile(file);
    const std::string chosen = c.throughLink ? work.file(std::string("kept/") + fs::path(file).filename().string())
                                             : file;

    BurnWindow* window = OpenWindow();
    const MainDialogDriver ui(window);
    ClipSpec spec;
    spec.seconds = 1;
    AddTitle(window, "one.mkv", spec);
    MenuChoices menu = AuroraMenu(ui, bundle);
    (c.music ? menu.musicOn : menu.backgroundOn) = true;
    (c.music ? menu.musicPath : menu.backgroundPath) = wxString::FromUTF8(chosen);
    ui.SetChoices(menu);
    ui.TypeDvdName("My DVD");
    window->folderAnswers = {wxString::FromUTF8(work.file("out"))};
    boxes.script = {wxID_YES};  // the earlier DVD's folder is used again
    Choose(window, ui.FolderEntry());

    JobWatcher watcher(window);
    PressBurn(window);
    watcher.Stop();
    for (const wxString& shown : boxes.classes) EXPECT_NE("CProgressDialog", shown.utf8_string()) << "no job starts";
    ASSERT_FALSE(boxes.texts.empty());
    const wxString expected = MessageBoxText(LangFormatList(
        LangText(MainText::MENU_FILE_IN_OUTPUT),
        {wxString::FromUTF8(chosen), wxString::FromUTF8(ui.DiscWorker()->Destination())}));
    EXPECT_EQ(expected.utf8_string(), boxes.texts.back().utf8_string());
    EXPECT_EQ(before, ReadWholeFile(file)) << "the user's file is still there, unchanged";
}

INSTANTIATE_TEST_SUITE_P(Table, MenuFileInOutput,
                         testing::Values(MenuFileCase{"Music", true, false},
                                         MenuFileCase{"BackgroundPicture", false, false},
                                         MenuFileCase{"MusicThroughALink", true, true}),
                         [](const testing::TestParamInfo<MenuFileCase>& i) { return std::string(i.param.name); });

namespace {

enum Destination { kImage, kDrive, kFolder };

// A disc name and what the image's or disc's volume is called.
struct VolumeCase {
    const char* name;
    Destination destination;
    std::string dvdName;
    std::string volume;  // empty for a folder: it has no volume
};

std::ostream& operator<<(std::ostream& out, const VolumeCase& c) { return out << c.name; }

const std::string kFortyFive = "Summer holidays at the lake with grandparents";  // 45 letters and blanks
const std::string kAccents = "Gr\xc3\xbc\xc3\x9f" "e aus K\xc3\xb6" "ln und Z\xc3\xbc" "rich!";  // 30 bytes
// 31 bytes, then a two-byte character across the limit.
const std::string kSplit = "Ferien in S\xc3\xbc" "dtirol und am Gard\xc3\xa9" "e 2026";

}  // namespace

class VolumeName : public BurnWindowTest, public testing::WithParamInterface<VolumeCase> {};

TEST_P(VolumeName, ALongNameStillGivesADiscNamedWithWholeCharacters) {
    const VolumeCase& c = GetParam();
    ASSERT_EQ(45u, kFortyFive.size());
    ASSERT_EQ(30u, kAccents.size());
    ASSERT_EQ('\xc3', kSplit[31]);
    Config("videoformat=PAL\nvideominiature=0\ndeletetemp=0\n");
    if (c.destination == kDrive)
        Drives("[drive]\nname=Sim Writer\ndevice=s0\nkind=DVD+R\nfree=4700000000\nblank=1\ntarget=" +
               work.file("disc.img") + "\n");
    BurnWindow* window = OpenWindow();
    const MainDialogDriver ui(window);
    ClipSpec spec;
    spec.seconds = 1;
    AddTitle(window, "one.mkv", spec);
    fs::create_directories(work.file("out"));
    ui.TypeDvdName(wxString::FromUTF8(c.dvdName));
    std::string result;
    if (c.destination == kImage) {
        window->imageAnswers = {wxString::FromUTF8(work.file("out/disc"))};
        Choose(window, ui.ImageEntry());
        result = work.file("out/disc.iso");
    } else if (c.destination == kFolder) {
        window->folderAnswers = {wxString::FromUTF8(work.file("out"))};
        Choose(window, ui.FolderEntry());
        result = work.file("out/" + c.dvdName);
    } else {
        ASSERT_EQ("Sim Writer", ui.DestinationShown());
        result = work.file("disc.img");
    }

    JobWatcher watcher(window);
    PressBurn(window);
    EXPECT_TRUE(watcher.finished) << watcher.message;
    const DvdContents dvd = ReadDvd(result);
    ASSERT_TRUE(dvd.ok) << dvd.error << " in " << result;
    EXPECT_EQ(1u, dvd.titles.size());
    EXPECT_EQ(c.volume, dvd.volumeId);
}

INSTANTIATE_TEST_SUITE_P(
    Table, VolumeName,
    testing::Values(VolumeCase{"FortyFiveLettersImage", kImage, kFortyFive, kFortyFive.substr(0, 32)},
                    VolumeCase{"ThirtyBytesOfAccentsImage", kImage, kAccents, kAccents},
                    VolumeCase{"CharacterAcrossTheLimitImage", kImage, kSplit, kSplit.substr(0, 31)},
                    VolumeCase{"FortyFiveLettersDrive", kDrive, kFortyFive, kFortyFive.substr(0, 32)},
                    VolumeCase{"FortyFiveLettersFolderKeepsItsName", kFolder, kFortyFive, ""}),
    [](const testing::TestParamInfo<VolumeCase>& i) { return std::string(i.param.name); });

// config.ini written by hand with a menu length below the preferences' choices: the motion
// menu job works, and the preferences show the length it used.
TEST_F(BurnWindowTest, AMenuLengthOutsideTheChoicesGivesAWorkingMenuAndShowsAsUsed) {
    Config("videoformat=PAL\nvideominiature=1\ndurationseconds=-7\ndeletetemp=0\n");
    BurnWindow* window = OpenWindow();
    const MainDialogDriver ui(window);
    ClipSpec spec;
    spec.seconds = 1;
    AddTitle(window, "one.mkv", spec);
    ui.SetChoices(AuroraMenu(ui, bundle));
    window->folderAnswers = {wxString::FromUTF8(work.file("out"))};
    fs::create_directories(work.file("out"));
    ui.TypeDvdName("Menu");
    Choose(window, ui.FolderEntry());

    JobWatcher watcher(window);
    PressBurn(window);
    EXPECT_TRUE(watcher.finished) << watcher.message;
    const DvdContents dvd = ReadDvd(work.file("out/Menu"));
    ASSERT_TRUE(dvd.ok) << dvd.error;
    ASSERT_FALSE(dvd.menus.empty());
    EXPECT_FALSE(dvd.firstMenuButtons.empty()) << "the menu has its title's button";

    CPreferencesDialog preferences(window, wxID_ANY, "Preferences");
    auto* seconds = dynamic_cast<wxChoice*>(preferences.FindWindow(CPreferencesDialog::ID_MENU_SECONDS));
    ASSERT_NE(nullptr, seconds);
    EXPECT_EQ("0", seconds->GetStringSelection());
}

// A file whose index at its front lists 15 s, cut off after about half of its data: it
// converts without an error, and the finished dialog's message list names it beside
// "ready"; the whole title built with it is not named.
TEST_F(BurnWindowTest, ATitleMuchShorterThanItsFileListsIsNamedWhenTheDvdIsReady) {
    Config("videoformat=PAL\nvideominiature=0\ndeletetemp=0\n");
    BurnWindow* window = OpenWindow();
    const MainDialogDriver ui(window);
    ClipSpec spec;
    spec.seconds = 15;
    spec.extraArgs = {"-movflags", "+faststart"};
    std::string log;
    const std::string whole = work.file("whole.mp4"), cut = work.file("Cut off.mp4");
    ASSERT_TRUE(MakeClip(whole, spec, &log)) << log;
    const std::string data = ReadWholeFile(whole);
    WriteWholeFile(cut, data.substr(0, data.size() / 2));
    ListTitle(window, cut);
    spec.seconds = 3;
    spec.extraArgs.clear();
    AddTitle(window, "Whole.mkv", spec);
    window->folderAnswers = {wxString::FromUTF8(work.file("out"))};
    fs::create_directories(work.file("out"));
    ui.TypeDvdName("Short");
    Choose(window, ui.FolderEntry());

    JobWatcher watcher(window);
    wxString label, listed;  // the finished dialog's message list
    watcher.onTick = [&](CProgressDialog* dialog) {
        if (!dialog->IsRunning() && dialog->WarningList()) {
            label = dialog->WarningList()->Label()->GetLabel();
            listed = dialog->WarningList()->TextField()->GetValue();
        }
        return false;
    };
    PressBurn(window);
    ASSERT_TRUE(watcher.finished) << watcher.message;
    const DvdContents dvd = ReadDvd(work.file("out/Short"));
    ASSERT_TRUE(dvd.ok) << dvd.error;
    ASSERT_EQ(2u, dvd.titles.size());
    ASSERT_LT(dvd.titles[0].seconds, 12.0) << "the cut-off file really came out short";

    EXPECT_EQ(LangText(CProgressDialog::DVD_READY_TEXT), watcher.message);
    EXPECT_EQ(LangText(CProgressDialog::WARNING_LIST_TEXT), label);
    // The length made, as the DVD plays it, in whole seconds (either way of rounding).
    bool named = false;
    for (const double made : {std::floor(dvd.titles[0].seconds), std::ceil(dvd.titles[0].seconds)}) {
        const wxString length = wxString::Format("00:00:%02d", static_cast<int>(made));
        // The list's only line: the whole title is not named.
        named |= listed.Strip(wxString::both) ==
                 LangFormatList(LangText(TEXT_WARN_SHORT_TITLE), {"Cut off", length, "00:00:15"});
    }
    EXPECT_TRUE(named) << listed;
}
