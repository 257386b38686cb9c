// The destination list over simulated drives (the real disc agent): which drives are
// listed, folder and image choices, paths that do not fit, and the free-space checks of
// Burn.
#include <gtest/gtest.h>

#include <wx/datetime.h>

#include "AppInfo.h"
#include "BurnToolDialog.h"
#include "DiscDestination.h"
#include "TmpFolderWarnDialog.h"
#include "dvd_authoring.h"
#include "burn_window_fixture.h"

namespace {

// Reader first, writer second: the reader has writer=0 and the writer has no writer key, so the
// tests can tell that the list skips the reader rather than taking the table's first row.
const char* const kReaderThenWriter =
    "[drive]\nname=Sim Reader\ndevice=r0\nwriter=0\nkind=DVD+R\nfree=4700000000\nblank=1\n"
    "[drive]\nname=Sim Writer\ndevice=w1\nkind=DVD+R\nfree=4700000000\nblank=1\n";

// Indexes of the folder and image entries in the main window's destination list, read from the
// driver so that the tests don't depend on how many drive entries come before them.
int FolderEntry(BurnWindow* window) { return MainDialogDriver(window).FolderEntry(); }
int ImageEntry(BurnWindow* window) { return MainDialogDriver(window).ImageEntry(); }

}  // namespace

TEST_F(BurnWindowTest, OnlyAWriterIsListedAndTaken) {
    Drives(kReaderThenWriter);
    BurnWindow* window = OpenWindow();
    const MainDialogDriver ui(window);
    // Only the writer is listed as a drive; together with the folder and image entries that makes
    // three entries.
    ASSERT_EQ(3u, ui.DestinationEntries().size());
    EXPECT_EQ("Sim Writer", ui.DestinationEntries()[0]);
    EXPECT_EQ("Sim Writer", ui.DestinationShown());
    EXPECT_EQ(DST_DRIVE, ui.DestinationMode());
    EXPECT_EQ(DEST_DRIVE, ui.DiscWorker()->DestinationType());
    EXPECT_STREQ("w1", ui.DiscWorker()->Destination()) << "the drive shown, not the table's first";
}

// A folder is chosen, a drive-list event and a refresh follow, and the path entry must stay at the
// head with the worker still set to the folder; picking that entry and then a drive must not ask
// for a folder again.
TEST_F(BurnWindowTest, AFolderChoiceIsAskedOnceAndSurvivesEveryDriveListRefresh) {
    Drives(kReaderThenWriter);
    BurnWindow* window = OpenWindow();
    const MainDialogDriver ui(window);
    std::filesystem::create_directories(work.file("out"));
    window->folderAnswers = {wxString::FromUTF8(work.file("out"))};
    Choose(window, FolderEntry(window));
    EXPECT_EQ(1, window->folderAsks) << "one choice, one chooser";
    const wxString target = wxString::FromUTF8(work.file("out/My DVD"));
    EXPECT_TRUE(std::filesystem::is_directory(work.file("out/My DVD")));
    EXPECT_EQ(target, ui.DestinationShown());
    EXPECT_EQ(DST_FOLDER, ui.DestinationMode());
    EXPECT_EQ(DEST_FOLDER, ui.DiscWorker()->DestinationType());

    // Sends the drive-list-ready event by hand and then refreshes, as a new drive query would, so
    // that the list is rebuilt while a folder is chosen.
    wxCusterEvent listed(wxEVT_COMMAND_CUSTEREVENT, EVT_DRIVE_LIST_READY);
    window->OnProcMsgCdromInfo(listed);
    window->RefreshDst();
    // Four entries: the chosen path at the head, the writer, and the folder and image entries.
    ASSERT_TRUE(PumpUntil([&] { return ui.DestinationEntries().size() == 4; }));
    EXPECT_EQ(target, ui.DestinationEntries()[0]);
    EXPECT_EQ("Sim Writer", ui.DestinationEntries()[1]);
    EXPECT_EQ(target, ui.DestinationShown());
    EXPECT_EQ(DST_FOLDER, ui.DestinationMode());
    EXPECT_EQ(DEST_FOLDER, ui.DiscWorker()->DestinationType());
    EXPECT_EQ(work.file("out/My DVD"), ui.DiscWorker()->Destination());

    // The same folder picked again from the head of the list, and a drive picked after.
    Choose(window, 0);
    // Picking the path entry again gives the path-entry mode, not the folder mode; the worker
    // keeps writing to the folder and the chooser isn't opened.
    EXPECT_EQ(DST_PATH_ENTRY, ui.DestinationMode());
    EXPECT_EQ(DEST_FOLDER, ui.DiscWorker()->DestinationType());
    Choose(window, 1);
    EXPECT_EQ(DST_DRIVE, ui.DestinationMode());
    EXPECT_STREQ("w1", ui.DiscWorker()->Destination());
    EXPECT_EQ(1, window->folderAsks);
}

// The tests expect the cut-off between 99 and 100 bytes of the whole path, for folders and for
// images alike, with the ".iso" suffix counted; a longer path is refused with a message and is
// never shortened to fit.
TEST_F(BurnWindowTest, APathThatDoesNotFitIsRefusedNeverCut) {
    BurnWindow* window = OpenWindow();
    const MainDialogDriver ui(window);
    const std::string folder = work.path();
    struct Case {
        bool image;
        size_t length;  // bytes of the whole destination path
        bool taken;
    } cases[] = {{false, 99, true}, {false, 100, false}, {false, 180, false},
                 {true, 99, true},  {true, 100, false}};
    for (const Case& c : cases) {
        // Sizes the name so that the whole path is exactly c.length bytes; for example, with a
        // 40-byte work folder and a length of 99, a folder name is 58 bytes and an image name is
        // 54, because the image gets ".iso".
        const std::string name(c.length - folder.size() - 1 - (c.image ? 4 : 0), 'n');
        // Cleared for each case so that the count below covers only the boxes this case raised.
        boxes.texts.clear();
        // Kept so that a refusal can be checked to leave the earlier destination shown.
        const wxString before = ui.DestinationShown();
        if (c.image) {
            window->imageAnswers = {wxString::FromUTF8(folder + "/" + name)};
            Choose(window, ImageEntry(window));
        } else {
            // The DVD name becomes the folder made inside the chosen folder, so the path that is
            // checked is folder + "/" + name.
            ui.TypeDvdName(wxString::FromUTF8(name));
            window->folderAnswers = {wxString::FromUTF8(folder)};
            Choose(window, FolderEntry(window));
        }
        const std::string path = folder + "/" + name + (c.image ? ".iso" : "");
        EXPECT_EQ(c.taken, ui.DestinationShown() == wxString::FromUTF8(path)) << c.length;
        EXPECT_EQ(c.taken, ui.DiscWorker()->Destination() == path) << c.length;
        // A refused path raises exactly one message box, and a path that is taken raises none.
        EXPECT_EQ(c.taken ? 0u : 1u, boxes.texts.size()) << c.length;
        if (!c.taken) {
            // The message must carry the full path, and no folder may be made for it.
            EXPECT_TRUE(boxes.texts[0].Contains(wxString::FromUTF8(path))) << "the user sees the whole path";
            EXPECT_FALSE(std::filesystem::exists(path));
            EXPECT_EQ(before, ui.DestinationShown());
        }
    }
}

TEST_F(BurnWindowTest, ImageAndFolderNames) {
    BurnWindow* window = OpenWindow();
    const MainDialogDriver ui(window);
    const std::string out = work.file("out");
    std::filesystem::create_directories(out);
    struct Case {
        const char* answer;
        const char* file;
    } images[] = {{"disc", "disc.iso"}, {"disc.iso", "disc.iso"}, {"disc.ISO", "disc.ISO"}, {"a.b", "a.b.iso"}};
    for (const Case& c : images) {
        window->imageAnswers = {wxString::FromUTF8(out + "/" + c.answer)};
        // Each image choice replaces the path entry at the head rather than adding another one
        // beside it, as the count of three entries at the end shows.
        Choose(window, ImageEntry(window));
        EXPECT_EQ(wxString::FromUTF8(out + "/" + c.file), ui.DestinationShown()) << c.answer;
        EXPECT_EQ(DEST_ISO_FILE, ui.DiscWorker()->DestinationType());
    }
    // Without a DVD name the folder is named by the date, never over an existing one.
    const std::string date = std::string(wxDateTime::Today().Format("%Y%m%d").utf8_str());
    // The date folder and its first numbered name are taken in advance to force a fresh name.
    std::filesystem::create_directories(out + "/" + date);
    std::filesystem::create_directories(out + "/" + date + "_1");
    ui.TypeDvdName("");
    window->folderAnswers = {wxString::FromUTF8(out)};
    Choose(window, FolderEntry(window));
    // With "date" and "date_1" both present, the name taken is "date_1_2": the suffix is added to
    // the last name that was taken, not counted up from the date.
    EXPECT_EQ(wxString::FromUTF8(out + "/" + date + "_1_2"), ui.DestinationShown());
    EXPECT_TRUE(std::filesystem::is_directory(out + "/" + date + "_1_2"));
    EXPECT_EQ(3u, ui.DestinationEntries().size()) << "one path entry at the head";
}

TEST_F(BurnWindowTest, BurnWantsRoomForTwiceTheJobInBothFolders) {
    const std::string out = work.file("out");
    // Worked example: 4000 thousandths of a GiB is 4 GiB (4,294,967,296 bytes), and twice that is
    // 8,589,934,592, the `enough` below; one byte less must be refused.
    BurnWindow* window = OpenForFolderJob(out, 4000);  // needs 8,589,934,592 free bytes
    const MainDialogDriver ui(window);
    const int64_t enough = 8589934592;
    const std::string temp = BurnWindow::BUILD_DVD_FOLDER;

    struct Case {
        int64_t destination, dvd;      // free bytes; -1: cannot be measured
        std::vector<int> answers;      // to the boxes and warnings, in order
        std::vector<wxString> shown;   // what was shown, in order
    } cases[] = {
        {-1, enough, {wxID_NO}, {"wxMessageDialog"}},
        {enough - 1, enough, {CTmpFolderWarnDialog::RESULT_CANCEL}, {"CTmpFolderWarnDialog"}},
        {enough, enough - 1, {wxID_CLOSE}, {"CTmpFolderWarnDialog"}},
        {enough, -1, {wxID_YES, wxID_NO}, {"wxMessageDialog", "wxMessageDialog"}},
        {enough - 1, enough, {CTmpFolderWarnDialog::RESULT_RETRY, CTmpFolderWarnDialog::RESULT_CANCEL},
         {"CTmpFolderWarnDialog", "CTmpFolderWarnDialog"}},
    };
    for (const Case& c : cases) {
        // The build's DVD folder gets a new name on each Burn, so it is keyed by the constant that
        // MeasureFreeSpace maps it to; the destination is keyed by its own path.
        window->freeBytes = {{out, c.destination}, {temp, c.dvd}};
        boxes.classes.clear();
        boxes.texts.clear();
        // The cases in order: an unmeasurable destination gets a question, answered No; a
        // destination short by one byte gets a warning, cancelled; a DVD folder short by one byte
        // gets a warning, closed; an unmeasurable DVD folder gets a question answered Yes and a
        // second box answered No; and Retry on a warning measures again and shows it a second
        // time.
        boxes.script.assign(c.answers.begin(), c.answers.end());
        PressBurn(window);
        EXPECT_EQ(c.shown, boxes.classes) << c.destination << " " << c.dvd;
        if (c.destination < 0 || c.dvd < 0) {
            // The first box names whichever folder could not be measured; for the DVD folder that
            // is the name MeasureFreeSpace recorded on this Burn, without its trailing separator.
            EXPECT_TRUE(boxes.texts[0].Contains(
                wxString::FromUTF8(c.destination < 0 ? out : window->measuredBuildDvdFolder)));
        }
        // No answer in any case lets the job start, so each case begins with no progress dialog
        // open.
        EXPECT_EQ(nullptr, ui.ProgressDialog());
    }
}

// The destination and the build's DVD folder may lie on different disks: the one warning
// names each folder whose disk lacks room and what is needed there, so that the user
// frees the right disks before Retry, and is titled as the program's other messages.
TEST_F(BurnWindowTest, TheSpaceWarningNamesEachFolderThatLacksRoom) {
    const std::string out = work.file("out");
    // The three cases put the shortfall in the destination, in the DVD folder, or in both, and a
    // single warning must name just the folders that lack room.
    BurnWindow* window = OpenForFolderJob(out, 4000);  // 8000 "MB" needed in each folder
    const MainDialogDriver ui(window);
    const int64_t enough = 8589934592;

    struct Case {
        int64_t destination, dvd;  // free bytes
    } cases[] = {{enough - 1, enough}, {enough, enough - 1}, {enough - 1, enough - 1}};
    for (const Case& c : cases) {
        window->freeBytes = {{out, c.destination}, {BurnWindow::BUILD_DVD_FOLDER, c.dvd}};
        boxes.classes.clear();
        boxes.titles.clear();
        boxes.texts.clear();
        boxes.script = {CTmpFolderWarnDialog::RESULT_CANCEL};
        PressBurn(window);
        SCOPED_TRACE(testing::Message() << "free: destination " << c.destination << ", DVD folder " << c.dvd);
        ASSERT_EQ(std::vector<wxString>{"CTmpFolderWarnDialog"}, boxes.classes) << "one warning";
        const wxString& text = boxes.texts[0];
        const wxString dvdFolder = wxString::FromUTF8(window->measuredBuildDvdFolder);
        EXPECT_EQ(c.destination < enough, text.Contains(wxString::FromUTF8(out))) << text;
        // The DVD folder must have been measured on this Burn, or the Contains check would pass on
        // an empty name.
        EXPECT_EQ(c.dvd < enough, !dvdFolder.empty() && text.Contains(dvdFolder)) << text;
        // 8000 comes from twice the 4000 set by OpenForFolderJob.
        EXPECT_TRUE(text.Contains("8000")) << text;
        EXPECT_EQ(wxString(PRODUCT_TITLE), boxes.titles[0]);
        EXPECT_EQ(nullptr, ui.ProgressDialog());
    }
}

TEST_F(BurnWindowTest, AnOpenBurnDialogListsTheDrivesOfEveryRefresh) {
    Drives(kReaderThenWriter);
    BurnWindow* window = OpenWindow();
    const MainDialogDriver ui(window);
    // The dialog is given the window's disc worker, and the test hands it to the window so that
    // drive refreshes reach it.
    ui.SetBurnFolderDialog(new CBurnToolDialog(window, wxID_ANY, "burn", wxDefaultPosition, wxDefaultSize,
                                               wxDEFAULT_DIALOG_STYLE, ui.DiscWorker()));
    const auto listed = [&] {
        wxArrayString names;
        for (unsigned i = 0; i < ui.BurnFolderDialog()->DriveList()->GetCount(); ++i)
            names.Add(ui.BurnFolderDialog()->DriveList()->GetString(i));
        return names;
    };

    // Adds a second writer to the reader and the first writer; the dialog's list must show the two
    // writers in table order.
    Drives(std::string(kReaderThenWriter) +
           "[drive]\nname=Second Writer\ndevice=w2\nkind=DVD-R\nfree=4700000000\nblank=1\n");
    window->RefreshDst();
    ASSERT_TRUE(PumpUntil([&] { return listed().size() == 2; }));
    EXPECT_EQ("Sim Writer", listed()[0]);
    EXPECT_EQ("Second Writer", listed()[1]) << "a reader is never offered";

    // A refresh that finds no drive leaves the dialog's list as it was.
    Drives("");
    window->RefreshDst();
    // With no drives the main list is down to its two non-drive entries, and the dialog still
    // holds the two drives it listed before.
    ASSERT_TRUE(PumpUntil([&] { return ui.DestinationEntries().size() == 2; }));
    EXPECT_EQ(2u, listed().size());

    ui.BurnFolderDialog()->Destroy();
    ui.SetBurnFolderDialog(nullptr);
}

// A burn dialog shows the free space of the drive its list shows now: when the drive it
// showed is unplugged, that of the drive that took its place; when the user picks another
// drive, that one's; and when it opens, that of its first drive, whichever drive the main
// window shows.
TEST_F(BurnWindowTest, ABurnDialogShowsTheFreeSpaceOfTheDriveItShows) {
    // The two writers report different free sizes, so the label shows which drive the dialog is
    // measuring.
    const std::string first = "[drive]\nname=Sim Writer\ndevice=w1\nkind=DVD+R\nfree=4700000000\nblank=1\n";
    const std::string second = "[drive]\nname=Second Writer\ndevice=w2\nkind=DVD+R DL\nfree=8547991552\nblank=1\n";
    // The expected texts come from the dialog's own formatter, so the test doesn't depend on the
    // units it prints.
    const wxString firstFree = CBurnDialogBase::SizeText(4700000000ull);
    const wxString secondFree = CBurnDialogBase::SizeText(8547991552ull);
    wxArrayString both;
    both.Add("Sim Writer");
    both.Add("Second Writer");
    Drives(first + second);
    BurnWindow* window = OpenWindow();
    const MainDialogDriver ui(window);
    // The label's size, as the dialog shows it after its caption.
    const auto freeShown = [&] {
        const wxString label = ui.BurnFolderDialog()->FreeLabel()->GetLabel();
        // Reduced to the known size text when it matches; otherwise the whole label is returned so
        // that a failure prints it.
        return label.EndsWith(firstFree) ? firstFree : label.EndsWith(secondFree) ? secondFree : label;
    };
    const auto open = [&] {
        ui.SetBurnFolderDialog(new CBurnToolDialog(window, wxID_ANY, "burn", wxDefaultPosition, wxDefaultSize,
                                                   wxDEFAULT_DIALOG_STYLE, ui.DiscWorker()));
        // Fills the dialog's drive list with both writers, as the window does when it opens one.
        ui.BurnFolderDialog()->SetCdromValues(both);
        return ui.BurnFolderDialog();
    };
    const auto close = [&] {
        ui.BurnFolderDialog()->Destroy();
        ui.SetBurnFolderDialog(nullptr);
    };
    const auto refresh = [&](const std::string& drives, unsigned listed) {
        Drives(drives);
        window->RefreshDst();
        // Waits until the dialog's list holds the given number of drives, since the refresh
        // answers through pumped events.
        return PumpUntil([&] { return ui.BurnFolderDialog()->DriveList()->GetCount() == listed; });
    };

    CBurnToolDialog* dialog = open();
    EXPECT_EQ("Sim Writer", dialog->DriveList()->GetValue());
    EXPECT_EQ(firstFree, freeShown());

    // Only the second writer is left, so the dialog moves to it and shows its free space.
    ASSERT_TRUE(refresh(second, 1)) << "the drive shown unplugged";
    EXPECT_EQ("Second Writer", dialog->DriveList()->GetValue());
    EXPECT_EQ(secondFree, freeShown());

    ASSERT_TRUE(refresh(first + second, 2)) << "plugged in again";
    EXPECT_EQ("Sim Writer", dialog->DriveList()->GetValue());
    EXPECT_EQ(firstFree, freeShown());
    for (int index : {1, 0}) {
        wxComboBox* list = dialog->DriveList();
        // SetSelection raises no event in wxWidgets, so the combobox event is built and sent by
        // hand with the index, as a user's pick would send it.
        list->SetSelection(index);
        wxCommandEvent picked(wxEVT_COMBOBOX, list->GetId());
        picked.SetEventObject(list);
        picked.SetInt(index);
        list->GetEventHandler()->ProcessEvent(picked);
        EXPECT_EQ(index == 1 ? secondFree : firstFree, freeShown()) << "picked " << index;
    }
    close();

    // Entry 1 of the main list is the second writer; the dialog opened next must still start on
    // its own first drive.
    Choose(window, 1);
    ASSERT_STREQ("w2", ui.DiscWorker()->Destination());
    dialog = open();
    EXPECT_EQ("Sim Writer", dialog->DriveList()->GetValue());
    EXPECT_EQ(firstFree, freeShown()) << "opened while the window shows the second drive";
    close();
}

TEST_F(BurnWindowTest, ADvdNameWithASlashIsRefusedBeforeAnyFolderIsMade) {
    Drives(kReaderThenWriter);
    BurnWindow* window = OpenWindow();
    const MainDialogDriver ui(window);
    std::filesystem::create_directories(work.file("out"));
    ui.TypeDvdName("Summer/Winter");
    window->folderAnswers = {wxString::FromUTF8(work.file("out"))};
    Choose(window, FolderEntry(window));
    // The slash is caught before the folder chooser opens, so no folder is asked for and none is
    // made.
    EXPECT_EQ(0, window->folderAsks) << "refused at once, before the chooser";
    ASSERT_EQ(1u, boxes.texts.size());
    // Compared against the program's language text as a message box shows it.
    EXPECT_EQ(MessageBoxText(LangText(30262)), boxes.texts[0]);
    EXPECT_TRUE(std::filesystem::is_empty(work.file("out")));
    EXPECT_EQ("Sim Writer", ui.DestinationShown()) << "the drive shown before stays";
    EXPECT_EQ(DST_DRIVE, ui.DestinationMode());
    EXPECT_STREQ("w1", ui.DiscWorker()->Destination());
}

// A DVD title read from the very folder chosen as destination, and an image file that is
// itself a title: Burn refuses at once, naming the title, and every file there stays.
TEST_F(BurnWindowTest, ADestinationThatWouldReplaceATitlesSourceIsRefusedAndTheSourceKept) {
    BurnWindow* window = OpenWindow();
    const MainDialogDriver ui(window);
    DvdClipSpec dvd;
    dvd.seconds = 1;
    std::string log;
    std::filesystem::create_directories(work.file("streams"));
    std::filesystem::create_directories(work.file("P"));
    // P/Movie/VIDEO_TS is the very folder that a folder destination of P with the DVD name "Movie"
    // would write over.
    ASSERT_TRUE(AuthorDvdFolder(work.file("streams"), work.file("P/Movie"), dvd, &log)) << log;
    const std::string videoTs = work.file("P/Movie/VIDEO_TS");
    // A file that isn't part of the DVD, so clearing VIDEO_TS would show up in the snapshot.
    WriteWholeFile(videoTs + "/readme.txt", "the user's own notes");
    ClipSpec clip;
    clip.seconds = 1;
    clip.container = "mp4";
    // An mp4 clip saved under an .iso name, so that the image destination is the listed title
    // itself.
    ASSERT_TRUE(MakeClip(work.file("P/clip.iso"), clip, &log)) << log;
    // Maps the path of each regular file under P to its contents, so a comparison catches files
    // removed, added or changed.
    auto snapshot = [&] {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(work.file("P")))
            if (entry.is_regular_file()) files[entry.path().string()] = ReadWholeFile(entry.path().string());
        return files;
    };
    const auto before = snapshot();

    struct Case {
        const char* name;
        std::string source;
        bool image;
        std::string output;
    } cases[] = {
        {"OwnDvdFolder", videoTs + "/VTS_01_0.IFO", false, work.file("P/Movie")},
        {"ImageFile", work.file("P/clip.iso"), true, work.file("P/clip.iso")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the title list so that each case lists only its own source.
        ui.TitleList()->DeleteChildren(ui.TitleList()->GetRootItem());
        ListTitle(window, c.source);
        ui.TypeDvdName("Movie");
        boxes.texts.clear();
        boxes.classes.clear();
        boxes.script = {wxID_YES};  // "a folder / file of this name is there already"
        if (c.image) {
            window->imageAnswers = {wxString::FromUTF8(c.output)};
            Choose(window, ImageEntry(window));
        } else {
            window->folderAnswers = {wxString::FromUTF8(work.file("P"))};
            Choose(window, FolderEntry(window));
        }
        // The clash is accepted at the choice, after the question about the existing name, and is
        // refused only when Burn is pressed.
        ASSERT_EQ(wxString::FromUTF8(c.output), ui.DestinationShown());
        ASSERT_EQ(1u, boxes.texts.size());
        if (!c.image) {
            EXPECT_TRUE(boxes.texts[0].Contains("VIDEO_TS")) << "the question says what goes";
        }

        PressBurn(window);
        // The earlier question plus exactly one refusal: no other box, and no job started.
        ASSERT_EQ(2u, boxes.texts.size()) << "no other question, no progress";
        EXPECT_EQ(MessageBoxText(LangFormatList(LangText(30305), {wxString::FromUTF8(c.source),
                                                                 wxString::FromUTF8(c.output)})),
                  boxes.texts[1]);
        EXPECT_EQ(nullptr, ui.ProgressDialog());
        EXPECT_TRUE(before == snapshot()) << "every file of the source stays as it was";
    }
}
