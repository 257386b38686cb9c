// Where the main window's Burn sends the job after what a user may do first: a burn
// dialog used or given up in between, no writer at all, an image file that cannot be
// written, a drive job whose DVD folder cannot be measured. Simulated drives through the
// real disc agent, the real build with one short clip.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/spinctrl.h>

#include "AButton.h"
#include "BurnIsoDialog.h"
#include "BurnToolDialog.h"
#include "DVDGenerateThread.h"
#include "DiscDestination.h"
#include "PathChoosers.h"
#include "PreferencesDialog.h"
#include "burn_window_fixture.h"
#include "dvd_checker.h"
#include "run_command.h"

// Declared ahead so the Steps function type below can take the fixture by reference before the
// class itself is defined.
class JobDestinations;

namespace {

// A writer that holds no disc, and one with a blank disc that writes into "disc.img".
const char* const kEmptyWriter = "[drive]\nname=Sim Writer\ndevice=s0\n";
// Only this description contains "kind=", so the test body appends a target line pointing at
// work's disc.img. The body then expects that file never to exist, whatever the row.
const char* const kBlankDisc = "[drive]\nname=Sim Writer\ndevice=s0\nkind=DVD+R\nfree=4700000000\nblank=1\n";

// kInFolder and kInImage need a finished job and a readable DVD with one title. kRefused needs no
// job at all and the refusal text shown. kFailed needs the failed job's message to equal the
// refusal text.
enum Landing { kInFolder, kInImage, kRefused, kFailed };
using Steps = void (*)(JobDestinations&, BurnWindow*);

// One row per test instance. The name becomes the test's name through the generator at the end of
// INSTANTIATE_TEST_SUITE_P.
struct Sequence {
    const char* name;
    const char* drives;
    Steps steps;        // what the user does before pressing Burn
    Landing landing;
    int discWaits;      // wait-for-disc dialogs over the whole sequence (each given up)
    // Rows that land in a folder or image pass 0 here; the value is read only for kRefused and
    // kFailed.
    int refusal;        // the text Burn refuses with (kRefused) or the failed job's reason (kFailed)
};

// Lets gtest print a failing parameter by its name instead of its bytes.
std::ostream& operator<<(std::ostream& out, const Sequence& s) { return out << s.name; }

}  // namespace

class JobDestinations : public BurnWindowTest, public testing::WithParamInterface<Sequence> {
protected:
    void SetUp() override {
        BurnWindowTest::SetUp();
        // Swaps in folder and file choosers that answer at once with the test's DVD folder or ISO,
        // both made on first use. The previous choosers are kept so TearDown can put them back.
        m_previousFolderChooser = SetFolderChooser([this](wxWindow*, const wxString&, long, wxString* path) {
            *path = wxString::FromUTF8(DvdFolderSource());
            return true;
        });
        m_previousFileChooser = SetFileChooser([this](wxWindow*, const wxString&, const wxString&, wxString* path) {
            *path = wxString::FromUTF8(ImageSource());
            return true;
        });
    }
    void TearDown() override {
        SetFolderChooser(m_previousFolderChooser);
        SetFileChooser(m_previousFileChooser);
        // Drops the measure hook DriveJobUnmeasurable installs, so a failing measure cannot reach
        // later tests.
        CDVDGenerateThread::SetFolderMeasure(nullptr);
        BurnWindowTest::TearDown();
    }

public:
    using BurnWindowTest::Choose;
    // These wrappers let the free step functions below reach the fixture's protected work
    // directory and recorded message boxes.
    std::string WorkFile(const std::string& name) { return work.file(name); }
    BoxAnswers& Boxes() { return boxes; }

    // A DVD folder and an ISO image for the burn dialogs to take.
    std::string DvdFolderSource() {
        const std::string folder = work.file("source/Movie");
        // Made only on the first call, so ImageSource and both choosers reuse one folder.
        if (!std::filesystem::exists(folder)) {
            std::filesystem::create_directories(folder + "/VIDEO_TS");
            WriteWholeFile(folder + "/VIDEO_TS/VIDEO_TS.IFO", std::string(2048, 'i'));
        }
        return folder;
    }
    std::string ImageSource() {
        const std::string image = work.file("source/Movie.iso");
        if (!std::filesystem::exists(image)) {
            // The ISO is built from the same DVD folder. A failed build is only recorded, so the
            // path is still returned.
            const CommandResult made = RunCommand({"genisoimage", "-quiet", "-V", "MOVIE", "-o", image, DvdFolderSource()});
            EXPECT_EQ(0, made.exitCode) << made.output;
        }
        return image;
    }

    static int FolderEntry(BurnWindow* window) { return MainDialogDriver(window).FolderEntry(); }
    static int ImageEntry(BurnWindow* window) { return MainDialogDriver(window).ImageEntry(); }

    void ChooseFolder(BurnWindow* window) {
        std::filesystem::create_directories(work.file("out"));
        // The window joins the chosen folder with the DVD name the test body typed: "out" plus "My
        // DVD" is shown as out/My DVD.
        window->folderAnswers = {wxString::FromUTF8(work.file("out"))};
        Choose(window, FolderEntry(window));
        ASSERT_EQ(wxString::FromUTF8(work.file("out/My DVD")), MainDialogDriver(window).DestinationShown());
    }
    void ChooseImage(BurnWindow* window) {
        std::filesystem::create_directories(work.file("out"));
        // The answer "out/disc" is shown as out/disc.iso, so the window adds the extension itself.
        window->imageAnswers = {wxString::FromUTF8(work.file("out/disc"))};
        Choose(window, ImageEntry(window));
        ASSERT_EQ(wxString::FromUTF8(work.file("out/disc.iso")), MainDialogDriver(window).DestinationShown());
    }

    // Opens a burn dialog by its menu command and runs `inside` in its modal loop; a
    // dialog still open afterwards is closed through its close box.
    template <typename Dialog>
    void UseBurnDialog(BurnWindow* window, int command, Dialog* (MainDialogDriver::*open)() const,
                       std::function<void(Dialog&)> inside) {
        const MainDialogDriver ui(window);
        bool ran = false;
        // Queued before the menu command because Menu does not return until the modal dialog ends.
        // The queued call therefore runs inside the dialog's loop, and ran proves that it did.
        wxTheApp->CallAfter([&] {
            Dialog* dialog = (ui.*open)();
            // A failed ASSERT here leaves only this lambda. ran stays false and the EXPECT below
            // reports it.
            ASSERT_NE(nullptr, dialog);
            ran = true;
            inside(*dialog);
            // Closes the dialog only if the same one is still open and modal. A dialog that ended
            // by itself is left alone.
            if ((ui.*open)() == dialog && dialog->IsModal()) dialog->Close();
        });
        ui.Menu(command);
        EXPECT_TRUE(ran);
        EXPECT_EQ(nullptr, (ui.*open)()) << "the dialog ended";
    }
    template <typename Dialog>
    static void Click(Dialog& dialog, int id) {
        wxCommandEvent click(wxEVT_BUTTON, id);
        // The event goes straight to the dialog's handler, so the button's work has run when Click
        // returns, even for a disabled button.
        dialog.GetEventHandler()->ProcessEvent(click);
    }
    // Chooses the dialog's source and presses its Burn button.
    template <typename Dialog>
    static void ChooseSourceAndBurn(Dialog& dialog) {
        // The source goes first: the NoDrivesBurnFromEitherDialog step checks a measured source
        // right after this click.
        Click(dialog, dialog.SourceButton()->GetId());
        Click(dialog, dialog.BurnButton()->GetId());
    }

    bool Shown(int text) const {
        const wxString message = MessageBoxText(LangText(text));
        // Compares whole formatted message-box texts, so a message that merely contains the text
        // does not count.
        return std::find(boxes.texts.begin(), boxes.texts.end(), message) != boxes.texts.end();
    }

private:
    FolderChooser m_previousFolderChooser;
    FileChooser m_previousFileChooser;
};

namespace {

// After the folder dialog burns, the disc worker targets the drive, yet the window still shows
// out/My DVD. The row expects the final Burn to build there, with one given-up disc wait over the
// whole sequence.
void FolderThenBurnFolderDialogUsed(JobDestinations& t, BurnWindow* window) {
    const MainDialogDriver ui(window);
    t.ChooseFolder(window);
    t.UseBurnDialog<CBurnToolDialog>(window, ID_MENU_BURN_FOLDER, &MainDialogDriver::BurnFolderDialog,
                                     [](CBurnToolDialog& d) { JobDestinations::ChooseSourceAndBurn(d); });
    EXPECT_EQ(DEST_DRIVE, ui.DiscWorker()->DestinationType()) << "the dialog's disc check took the drive";
    EXPECT_EQ(wxString::FromUTF8(t.WorkFile("out/My DVD")), ui.DestinationShown());
}

// As above for the image dialog. The worker is left on the drive, and the row expects the final
// Burn to write out/disc.iso.
void ImageThenBurnImageDialogGivenUp(JobDestinations& t, BurnWindow* window) {
    const MainDialogDriver ui(window);
    t.ChooseImage(window);
    t.UseBurnDialog<CBurnIsoDialog>(window, ID_MENU_BURN_ISO, &MainDialogDriver::BurnImageDialog,
                                    [](CBurnIsoDialog& d) { JobDestinations::ChooseSourceAndBurn(d); });
    EXPECT_EQ(DEST_DRIVE, ui.DiscWorker()->DestinationType());
}

void NoDrivesFolderChooserCancelled(JobDestinations& t, BurnWindow* window) {
    const MainDialogDriver ui(window);
    ASSERT_EQ(0u, ui.ListedDriveCount());
    // With no queued answer the chooser counts as cancelled. It is asked exactly once and leaves
    // the shown destination empty.
    window->folderAnswers.clear();
    JobDestinations::Choose(window, JobDestinations::FolderEntry(window));
    EXPECT_EQ(1, window->folderAsks);
    EXPECT_EQ("", ui.DestinationShown()) << "nothing was chosen before, nothing is shown";
    // The image chooser given up likewise.
    JobDestinations::Choose(window, JobDestinations::ImageEntry(window));
    EXPECT_EQ("", ui.DestinationShown());
    (void)t;
}

void NoDrivesBurnFromEitherDialog(JobDestinations& t, BurnWindow* window) {
    // Shared by both dialogs through their common base. The recorded texts are cleared at the end,
    // so the second dialog cannot pass on the first one's message.
    const auto refused = [&t](CBurnDialogBase& dialog) {
        JobDestinations::Click(dialog, dialog.SourceButton()->GetId());
        EXPECT_TRUE(dialog.HasMeasuredSource());
        EXPECT_FALSE(dialog.BurnButton()->IsEnabled()) << "no writer, nothing to burn to";
        JobDestinations::Click(dialog, dialog.BurnButton()->GetId());
        EXPECT_TRUE(t.Shown(CDVDCopyWorker::NO_WRITER));
        EXPECT_FALSE(dialog.IsRunning());
        t.Boxes().texts.clear();
    };
    t.UseBurnDialog<CBurnToolDialog>(window, ID_MENU_BURN_FOLDER, &MainDialogDriver::BurnFolderDialog,
                                     [&](CBurnToolDialog& d) { refused(d); });
    t.UseBurnDialog<CBurnIsoDialog>(window, ID_MENU_BURN_ISO, &MainDialogDriver::BurnImageDialog,
                                    [&](CBurnIsoDialog& d) { refused(d); });
}

// There are no drives. A non-empty directory sits where out/disc.iso must go, and is_regular_file
// in the test body does not count a directory as a written image.
void ImageThatCannotBeWritten(JobDestinations& t, BurnWindow* window) {
    t.ChooseImage(window);
    // A folder where the image should go: the image cannot be put in its place.
    std::filesystem::create_directories(t.WorkFile("out/disc.iso/in the way"));
}

void DriveJobUnmeasurable(JobDestinations&, BurnWindow* window) {
    const MainDialogDriver ui(window);
    ASSERT_EQ("Sim Writer", ui.DestinationShown());
    // Every folder measure now reports -1, so the drive job fails with the size-unknown text.
    // TearDown removes the hook.
    CDVDGenerateThread::SetFolderMeasure([](const char*, uint64_t*) { return -1; });
}

}  // namespace

TEST_P(JobDestinations, BurnGoesWhereTheWindowSays) {
    const Sequence& s = GetParam();
    Drives(std::string(s.drives) + (std::string(s.drives).find("kind=") != std::string::npos
                                        ? "target=" + work.file("disc.img") + "\n"
                                        : std::string()));
    BurnWindow* window = OpenWindow();
    const MainDialogDriver ui(window);
    ClipSpec spec;
    spec.seconds = 1;
    AddTitle(window, "clip.mkv", spec);
    ui.TypeDvdName("My DVD");
    s.steps(*this, window);
    // An ASSERT inside a step leaves only that step. This check stops the test before Burn.
    if (HasFatalFailure()) return;

    // Only the texts are cleared. boxes.discWaits keeps the waits from the steps, which is why
    // rows count waits over the whole sequence.
    boxes.texts.clear();
    JobWatcher watcher(window);
    PressBurn(window);
    watcher.Stop();

    EXPECT_EQ(s.discWaits, boxes.discWaits);
    EXPECT_FALSE(Shown(30165)) << "no question about another disc";
    EXPECT_FALSE(Shown(CDVDCopyWorker::ASK_NO_DISC));
    // Holds for every row: neither a refused nor a failed job may reach the simulated disc.
    EXPECT_FALSE(std::filesystem::exists(work.file("disc.img"))) << "no disc was written";
    const bool folderBuilt = std::filesystem::exists(work.file("out/My DVD/VIDEO_TS/VIDEO_TS.IFO"));
    // is_regular_file, so the directory left in the way by ImageThatCannotBeWritten does not count
    // as an image.
    const bool imageWritten = std::filesystem::is_regular_file(work.file("out/disc.iso"));
    switch (s.landing) {
    case kInFolder: {
        EXPECT_TRUE(watcher.finished) << watcher.message;
        const DvdContents dvd = ReadDvd(work.file("out/My DVD"));
        EXPECT_TRUE(dvd.ok) << dvd.error;
        EXPECT_EQ(1u, dvd.titles.size());
        break;
    }
    case kInImage: {
        EXPECT_TRUE(watcher.finished) << watcher.message;
        EXPECT_FALSE(folderBuilt);
        const DvdContents dvd = ReadDvd(work.file("out/disc.iso"));
        EXPECT_TRUE(dvd.ok) << dvd.error;
        EXPECT_EQ(1u, dvd.titles.size());
        break;
    }
    case kRefused:
        EXPECT_FALSE(watcher.finished || watcher.failed) << "no job ran";
        EXPECT_TRUE(Shown(s.refusal));
        EXPECT_FALSE(folderBuilt || imageWritten);
        break;
    case kFailed:
        EXPECT_TRUE(watcher.failed);
        {
            wxString shown = watcher.message;
            // Newlines become spaces before the comparison, so a message broken over lines still
            // equals the one-line text.
            shown.Replace("\n", " ");
            EXPECT_EQ(LangText(s.refusal), shown);
        }
        EXPECT_FALSE(folderBuilt || imageWritten);
        break;
    }
    // Every landing, including refusals, must leave no progress dialog open.
    EXPECT_EQ(nullptr, ui.ProgressDialog());
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, JobDestinations,
    testing::Values(
        Sequence{"FolderThenBurnFolderDialogUsed", kEmptyWriter, FolderThenBurnFolderDialogUsed, kInFolder, 1, 0},
        Sequence{"ImageThenBurnImageDialogGivenUp", kEmptyWriter, ImageThenBurnImageDialogGivenUp, kInImage, 1, 0},
        Sequence{"NoDrivesFolderChooserCancelled", "", NoDrivesFolderChooserCancelled, kRefused, 0, 30171},
        Sequence{"NoDrivesBurnFromEitherDialog", "", NoDrivesBurnFromEitherDialog, kRefused, 0, 30171},
        Sequence{"ImageThatCannotBeWritten", "", ImageThatCannotBeWritten, kFailed, 0,
                 CProgressDialog::IMAGE_WRITE_FAILED},
        Sequence{"DriveJobUnmeasurable", kBlankDisc, DriveJobUnmeasurable, kFailed, 0,
                 CDVDGenerateThread::SIZE_UNKNOWN_TEXT}),
    [](const testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });

// The chapter interval the preferences show is the one the build gives the titles.
struct ChapterCase {
    const char* stored;  // "chapterminutes", with "addchapter" 1
    int shown;
    const char* marks;   // how the title's chapter marks begin
};

// Quoted so the empty stored value prints as "" instead of nothing.
std::ostream& operator<<(std::ostream& out, const ChapterCase& c) { return out << '"' << c.stored << '"'; }

class ChapterSetting : public BurnWindowTest, public testing::WithParamInterface<ChapterCase> {};

TEST_P(ChapterSetting, TheIntervalShownIsTheOneBuilt) {
    const ChapterCase& c = GetParam();
    Config(std::string("addchapter=1\nchapterminutes=") + c.stored + "\n");
    // A local subclass that only makes the protected SetParameters callable from the test.
    class Window : public BurnWindow {
    public:
        using BurnWindow::BurnWindow;
        using CMainDialog::SetParameters;
    };
    auto* window = Open<Window>();
    const MainDialogDriver ui(window);
    CPreferencesDialog preferences(window, wxID_ANY, "preferences");
    auto* field = dynamic_cast<wxSpinCtrl*>(preferences.FindWindow(CPreferencesDialog::ID_CHAPTER_MINUTES));
    ASSERT_NE(nullptr, field);
    // The table shows that an empty, "0" or "1" stored value all appear as 1.
    EXPECT_EQ(c.shown, field->GetValue());
    // An empty parameter list still carries the stored settings into the project's job, which is
    // what the build reads.
    window->SetParameters({});
    EXPECT_EQ(c.shown, ui.Project().Job().chapterMinutes);
    auto* title = new TitleFile;
    dvdSimpleProject::SetChapterDurationInTitle(title, ui.Project().Job().chapterMinutes);
    // Copied before Release, because the text belongs to the title.
    const std::string marks = title->chaptersText.c_str();
    title->Release();
    // rfind at position 0 works as a starts-with test: 5 minutes must give marks beginning
    // "05:00,10:00,".
    EXPECT_EQ(0u, marks.rfind(c.marks, 0)) << marks;
}

INSTANTIATE_TEST_SUITE_P(Table, ChapterSetting,
                         testing::Values(ChapterCase{"", 1, "01:00,02:00,"}, ChapterCase{"0", 1, "01:00,02:00,"},
                                         ChapterCase{"1", 1, "01:00,02:00,"}, ChapterCase{"5", 5, "05:00,10:00,"}),
                         [](const testing::TestParamInfo<ChapterCase>& info) {
                             const std::string stored = info.param.stored;
                             // gtest needs non-empty alphanumeric names, so the empty value
                             // becomes "Empty" and the others "Minutes0", "Minutes1" and
                             // "Minutes5".
                             return stored.empty() ? std::string("Empty") : "Minutes" + stored;
                         });
