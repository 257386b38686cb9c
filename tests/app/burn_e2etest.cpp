// Burn from the main window to a DVD folder, an ISO image and a simulated drive with the
// real child programs, read back through libdvdread and played through libdvdnav; a stop
// during the conversion.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include "DVDBurnThread.h"
#include "DiscDestination.h"
#include "LogDialog.h"
#include "PreferencesDialog.h"
#include "burn_window_fixture.h"
#include "dvd_authoring.h"
#include "dvd_checker.h"
#include "dvd_remote.h"
#include "noise_bytes.h"
#include "process_table.h"
#include "small_tmpfs.h"

namespace {

// Every process below ours, by the process table: its id and program name.
std::map<int, std::string> Descendants() {
    std::map<int, int> parents;
    std::map<int, std::string> names;
    for (const ProcessEntry& process : ProcessTable()) {
        parents[process.pid] = process.parent;
        names[process.pid] = process.name;
    }
    std::map<int, std::string> found;
    for (const auto& [pid, ppid] : parents) {
        for (int up = ppid; up > 1; up = parents.count(up) ? parents[up] : 0) {
            if (up == getpid()) {
                found[pid] = names[pid];
                break;
            }
        }
    }
    return found;
}

enum Kind { kFolder, kImage, kDrive };

struct BurnCase {
    const char* name;
    Kind kind;
    bool pal;
    bool wide;
    bool motionMenu;
};

std::ostream& operator<<(std::ostream& out, const BurnCase& c) { return out << c.name; }

// A wrapped text compared with the text it came from: without blanks and line breaks.
wxString Bare(wxString text) {
    text.Replace("\n", "");
    text.Replace(" ", "");
    return text;
}

}  // namespace

class BurnEndToEnd : public BurnWindowTest, public testing::WithParamInterface<BurnCase> {};

TEST_P(BurnEndToEnd, ThreeTitlesReadBackAsAuthored) {
    const BurnCase& c = GetParam();
    Config(std::string("videoquality=Low\nvideoformat=") + (c.pal ? "PAL" : "NTSC") + "\naspectration=" +
           (c.wide ? "16:9" : "4:3") + "\nvideominiature=" + (c.motionMenu ? "1" : "0") +
           "\ndurationseconds=2\ndeletetemp=0\n");
    if (c.kind == kDrive)
        Drives("[drive]\nname=Sim Writer\ndevice=s0\nkind=DVD+R\nfree=4700000000\nblank=1\ntarget=" +
               work.file("disc.img") + "\n");
    BurnWindow* window = OpenWindow();
    const MainDialogDriver ui(window);
    ClipSpec spec;
    spec.seconds = 2;
    spec.rate = c.pal ? "25" : "30000/1001";
    for (const char* name : {"one.mkv", "two.mkv", "three.mkv"}) AddTitle(window, name, spec);
    if (c.motionMenu) {
        MenuChoices menu = ui.Choices();
        menu.templateChosen = true;
        menu.templatePath = wxString::FromUTF8(bundle.menuTplDir() + "/menus/Aurora.menu");
        menu.titleText = "Holiday";
        ui.SetChoices(menu);
    }
    std::filesystem::create_directories(work.file("out"));
    std::string result;
    if (c.kind == kFolder) {
        window->folderAnswers = {wxString::FromUTF8(work.file("out"))};
        Choose(window, ui.FolderEntry());
        // Picking the path entry again (mode 4) keeps building into that folder.
        Choose(window, 0);
        EXPECT_EQ(DST_PATH_ENTRY, ui.DestinationMode());
        result = work.file("out/My DVD");
    } else if (c.kind == kImage) {
        window->imageAnswers = {wxString::FromUTF8(work.file("out/disc"))};
        Choose(window, ui.ImageEntry());
        result = work.file("out/disc.iso");
    } else {
        ASSERT_EQ("Sim Writer", ui.DestinationShown());
        result = work.file("disc.img");
    }
    ui.TypeDvdName("My DVD");

    JobWatcher watcher(window);
    PressBurn(window);
    EXPECT_TRUE(watcher.finished) << watcher.message;
    EXPECT_EQ(nullptr, ui.ProgressDialog());

    const DvdContents dvd = ReadDvd(result);
    ASSERT_TRUE(dvd.ok) << dvd.error << " in " << result;
    ASSERT_EQ(3u, dvd.titles.size());
    for (const DvdTitle& title : dvd.titles) {
        EXPECT_NEAR(2.0, title.seconds, 0.6);
        EXPECT_EQ(c.pal, title.pal);
        EXPECT_EQ(c.wide, title.wide);
    }
    if (c.motionMenu) {
        ASSERT_FALSE(dvd.menus.empty());
        EXPECT_GT(dvd.menus[0].seconds, 1.0) << "a moving menu plays for a while";
        EXPECT_GE(dvd.firstMenuButtons.size(), 3u) << "one button per title";
    } else {
        EXPECT_TRUE(dvd.firstMenuButtons.empty());
    }
    // Played as a viewer plays it with a remote control.
    {
        const DvdRemoteSession remote = PlayDiscWithRemote(result, 3);
        SCOPED_TRACE(remote.Joined());
        EXPECT_TRUE(remote.finished);
        EXPECT_TRUE(remote.Has(c.motionMenu ? "power on: page 1" : "power on: title 1"));
        for (const std::string& line : KeysAndEndsAsBuilt(3, c.motionMenu)) EXPECT_TRUE(remote.Has(line)) << line;
    }
    // The job's tools are gone; the fresh drive query after the job ends on its own.
    EXPECT_TRUE(PumpUntil([] { return Descendants().empty(); }, std::chrono::seconds(30)));
}

INSTANTIATE_TEST_SUITE_P(Destinations, BurnEndToEnd,
                         testing::Values(BurnCase{"FolderPalWideMotionMenu", kFolder, true, true, true},
                                         BurnCase{"ImageNtscNarrowNoMenu", kImage, false, false, false},
                                         BurnCase{"DriveNtscNarrowNoMenu", kDrive, false, false, false}),
                         [](const testing::TestParamInfo<BurnCase>& info) { return std::string(info.param.name); });

// The user stops the job while a title is being converted: the question is the build's,
// Yes ends everything (no tool is left once the job returns) and leaves nothing half-built;
// another DVD is untouched. How fast the stop is belongs to the benchmarks, not here.
TEST_F(BurnWindowTest, ExitDuringTheConversionStopsEverythingAtOnce) {
    Config("videoquality=High\nvideoformat=PAL\naspectration=4:3\ndeletetemp=0\n");
    std::string log;
    std::filesystem::create_directories(work.file("earlier-work"));
    ASSERT_TRUE(AuthorDvdFolder(work.file("earlier-work"), work.file("earlier"), DvdClipSpec{}, &log)) << log;
    auto snapshot = [&] {
        std::string listing;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(work.file("earlier")))
            listing += entry.path().string() + " " + std::to_string(entry.is_regular_file() ? entry.file_size() : 0) +
                       " " + std::to_string(entry.last_write_time().time_since_epoch().count()) + "\n";
        return listing;
    };
    const std::string before = snapshot();

    BurnWindow* window = OpenWindow();
    const MainDialogDriver ui(window);
    ClipSpec spec;
    spec.width = 720;
    spec.height = 576;
    spec.seconds = 60;
    AddTitle(window, "long.mkv", spec);
    std::filesystem::create_directories(work.file("out"));
    window->folderAnswers = {wxString::FromUTF8(work.file("out"))};
    ui.TypeDvdName("Stopped");
    Choose(window, ui.FolderEntry());

    JobWatcher watcher(window);
    bool exitPressed = false;
    std::map<int, std::string> leftAtStop;
    watcher.onTick = [&](CProgressDialog* dialog) {
        if (exitPressed) return true;
        bool converting = false;
        for (const auto& [pid, name] : Descendants()) converting |= name == "ffmpeg";
        if (!converting) return false;
        wxMilliSleep(500);  // the converter is at work
        boxes.script = {wxID_YES};
        exitPressed = true;
        wxCommandEvent exit(wxEVT_BUTTON, CProgressDialog::ID_EXIT);
        dialog->GetEventHandler()->ProcessEvent(exit);
        // Read as the stop returns. A folder job runs no disc agent: one seen here is a
        // drive query of the window's own (the one it started when it opened may still
        // run on a busy machine, and once Burn returns it starts a fresh one).
        for (const auto& [pid, name] : Descendants())
            if (name != "discagent") leftAtStop[pid] = name;
        return true;
    };
    PressBurn(window);
    watcher.Stop();
    ASSERT_TRUE(exitPressed);
    ASSERT_FALSE(boxes.texts.empty());
    EXPECT_EQ(MessageBoxText(LangText(30147)), boxes.texts.back());
    std::string left;
    for (const auto& [pid, name] : leftAtStop) left += " " + name;
    EXPECT_TRUE(leftAtStop.empty()) << "no child program outlives the stop; left:" << left;
    EXPECT_TRUE(PumpUntil([] { return Descendants().empty(); }, std::chrono::seconds(30)))
        << "the drive query after the job ends on its own";
    const std::string folder = work.file("out/Stopped/VIDEO_TS");
    EXPECT_TRUE(!std::filesystem::exists(folder) || std::filesystem::is_empty(folder));
    EXPECT_EQ(before, snapshot());
}


// config.ini cannot be written (a file-size limit, which holds for root too, stands in for
// a full or read-only volume): choosing NTSC in the preferences is told as not saved, the
// choice shows the stored PAL again, and the disc Burn makes is PAL, as shown.
TEST_F(BurnWindowTest, ASettingThatCannotBeSavedIsShownAsStoredAndTheDiscFollowsIt) {
    Config("videoquality=Low\nvideoformat=PAL\naspectration=4:3\nvideominiature=0\ndeletetemp=0\n");
    BurnWindow* window = OpenWindow();
    const MainDialogDriver ui(window);
    {
        CPreferencesDialog preferences(window, wxID_ANY, "Preferences");
        auto* standard = dynamic_cast<wxChoice*>(preferences.FindWindow(CPreferencesDialog::ID_TV_STANDARD));
        ASSERT_NE(nullptr, standard);
        ASSERT_EQ("PAL", standard->GetStringSelection());
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        const sighandler_t oldSignal = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old;
        limit.rlim_cur = 1;
        setrlimit(RLIMIT_FSIZE, &limit);
        standard->SetStringSelection("NTSC");
        wxCommandEvent chosen(wxEVT_CHOICE, CPreferencesDialog::ID_TV_STANDARD);
        chosen.SetEventObject(standard);
        chosen.SetString("NTSC");
        preferences.GetEventHandler()->ProcessEvent(chosen);
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, oldSignal);
        ASSERT_EQ(1u, boxes.texts.size());
        EXPECT_EQ(MessageBoxText(LangText(CPreferencesDialog::NOT_SAVED_TEXT)), boxes.texts[0]);
        EXPECT_EQ("PAL", standard->GetStringSelection()) << "the choice shows what is stored";
    }
    ClipSpec spec;
    spec.seconds = 1;
    AddTitle(window, "one.mkv", spec);
    std::filesystem::create_directories(work.file("out"));
    window->folderAnswers = {wxString::FromUTF8(work.file("out"))};
    ui.TypeDvdName("Shown");
    Choose(window, ui.FolderEntry());
    JobWatcher watcher(window);
    PressBurn(window);
    EXPECT_TRUE(watcher.finished) << watcher.message;
    const DvdContents dvd = ReadDvd(work.file("out/Shown"));
    ASSERT_TRUE(dvd.ok) << dvd.error;
    ASSERT_EQ(1u, dvd.titles.size());
    EXPECT_TRUE(dvd.titles[0].pal);
}

// A build that fails names what failed and why in the failed state and lists every cause
// in the message list beside it: here the user's own background picture is no picture.
TEST_F(BurnWindowTest, AFailedJobNamesItsCauseInTheFailedStateAndTheMessageList) {
    Config("videoquality=Low\nvideoformat=PAL\naspectration=4:3\nvideominiature=0\ndeletetemp=0\n");
    BurnWindow* window = OpenWindow();
    const MainDialogDriver ui(window);
    ClipSpec spec;
    spec.seconds = 1;
    AddTitle(window, "one.mkv", spec);
    WriteWholeFile(work.file("back.png"), "not a picture");
    MenuChoices menu = ui.Choices();
    menu.templateChosen = true;
    menu.templatePath = wxString::FromUTF8(bundle.menuTplDir() + "/menus/Aurora.menu");
    menu.backgroundOn = true;
    menu.backgroundPath = wxString::FromUTF8(work.file("back.png"));
    ui.SetChoices(menu);
    std::filesystem::create_directories(work.file("out"));
    window->folderAnswers = {wxString::FromUTF8(work.file("out"))};
    ui.TypeDvdName("Failed");
    Choose(window, ui.FolderEntry());
    JobWatcher watcher(window);
    wxString listed;
    watcher.onTick = [&](CProgressDialog* dialog) {
        if (dialog->FailureList()) listed = dialog->FailureList()->TextField()->GetValue();
        return false;
    };
    PressBurn(window);
    EXPECT_TRUE(watcher.failed);
    const wxString what = LangFormat(LangText(30316), wxString::FromUTF8(work.file("back.png")));
    // The message line names the failure and what failed, as far as its lines show whole
    // (wrapped to its width: lines end where blanks were); the list names all of it.
    EXPECT_TRUE(watcher.messageWhole) << "the message line cuts its text: " << watcher.message;
    wxString shown = watcher.message;
    shown.Replace(wxString::FromUTF8("…"), "");
    EXPECT_TRUE(shown.StartsWith(LangText(30122))) << shown;
    const wxString named = Bare(LangText(30122) + what);
    EXPECT_TRUE(named.StartsWith(Bare(shown)) || Bare(shown).StartsWith(named)) << shown;
    EXPECT_TRUE(listed.Contains(what)) << listed;
    EXPECT_TRUE(listed.Contains("cannot be read")) << listed;
}

namespace {

// A disk that fills up during a job: the temporary folder's during the build, or the
// image file's folder during the image write. `small` is the folder made full.
struct FullDiskCase {
    const char* name;
    const char* small;
    bool temporary;  // the temporary folder lies on it, else the image file does
};

std::ostream& operator<<(std::ostream& out, const FullDiskCase& c) { return out << c.name; }

class FullDiskJob : public BurnWindowTest, public testing::WithParamInterface<FullDiskCase> {};

}  // namespace

// The failed state names the full disk by the folder on it, not a tool's exit code or
// nothing at all, and whole: what the message line cannot show in its lines is in the
// message list beside it. The destination's earlier image and the user's file under the
// image's name with ".part" stay as they were.
TEST_P(FullDiskJob, TheFailedStateNamesTheFullDiskWholeAndKeepsTheDestinationsFiles) {
    const FullDiskCase& c = GetParam();
    const std::string small = work.file(c.small);
    const std::string out = c.temporary ? work.file("out") : small;
    std::filesystem::create_directories(small);
    std::filesystem::create_directories(out);
    SmallTmpfs disk(small, 64 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << "a small file system cannot be mounted here: " << disk.Error();
    const std::string earlier = NoiseBytes(8192), part = "half of a download";
    WriteWholeFile(out + "/disc.iso", earlier);
    WriteWholeFile(out + "/disc.iso.part", part);
    bundle.writeConfig("[DVDConfig]\nlanguage=English\ntemp=" + (c.temporary ? small : work.path()) +
                       "\nvideoquality=Low\nvideoformat=PAL\naspectration=4:3\nvideominiature=0\ndeletetemp=0\n");
    BurnWindow* window = OpenWindow();
    const MainDialogDriver ui(window);
    ClipSpec spec;
    spec.seconds = 1;
    AddTitle(window, "one.mkv", spec);
    window->imageAnswers = {wxString::FromUTF8(out + "/disc")};
    boxes.script = {wxID_YES};  // the earlier image is to be replaced
    Choose(window, ui.ImageEntry());
    ui.TypeDvdName("Full");
    // Burn's own check of the room would refuse the job before the disk fills.
    window->freeBytes[out] = int64_t(1) << 40;
    window->freeBytes[BurnWindow::BUILD_DVD_FOLDER] = int64_t(1) << 40;
    JobWatcher watcher(window);
    PressBurn(window);
    EXPECT_TRUE(watcher.failed);
    EXPECT_TRUE(watcher.messageWhole) << "the message line cuts its text: " << watcher.message;
    // The build names its own folder inside the temporary folder: the sentence up to the
    // folder on the full disk is what must show; the image's folder is named with the rest.
    const wxString folder = wxString::FromUTF8(small);
    const wxString sentence = LangFormat(LangText(30320), folder);
    const wxString named = c.temporary ? sentence.Left(sentence.Find(folder) + folder.length()) : sentence;
    wxString shown = watcher.message;
    shown.Replace(wxString::FromUTF8("…"), "");
    EXPECT_TRUE(Bare(shown).Contains(Bare(named)) || Bare(watcher.listed).Contains(Bare(named)))
        << "shown: " << watcher.message << "\nlisted: " << watcher.listed;

    EXPECT_EQ(earlier, ReadWholeFile(out + "/disc.iso")) << "the earlier image changed";
    EXPECT_EQ(part, ReadWholeFile(out + "/disc.iso.part")) << "the user's file changed";
}

INSTANTIATE_TEST_SUITE_P(Disks, FullDiskJob,
                         testing::Values(FullDiskCase{"TemporaryFolder", "small-temp", true},
                                         FullDiskCase{"ImageFolder",
                                                      "Summer holidays in Brittany 2023, cut for grandma and grandpa",
                                                      false}),
                         [](const testing::TestParamInfo<FullDiskCase>& i) { return std::string(i.param.name); });
