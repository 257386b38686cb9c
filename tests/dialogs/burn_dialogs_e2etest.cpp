// The burn-folder and burn-image dialogs burning an existing DVD folder and ISO image to
// a simulated drive through our real disc agent, with the progress relayed by a stand-in
// main window as the real one relays it; the questions about the disc in the drive; and
// the sources the dialogs refuse.
#include <algorithm>
#include <functional>
#include <memory>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "AButton.h"
#include "AutoTools.h"
#include "BurnIsoDialog.h"
#include "BurnProgressRelay.h"
#include "BurnToolDialog.h"
#include "ISOVolumeName.h"
#include "VarnGauge.h"
#include "PathChoosers.h"
#include "WaitDlg.h"
#include "disc_worker_fixture.h"
#include "dvd_authoring.h"
#include "run_command.h"

namespace {

// Gives up every wait-for-disc dialog at once, as a user pressing Cancel would.
class WaitDialogRefuser : public wxModalDialogHook {
public:
    WaitDialogRefuser() { Register(); }
    // The number of wait-for-disc dialogs refused; tests read it to tell whether a burn went on to
    // wait for another disc.
    int shown = 0;

protected:
    int Enter(wxDialog* dialog) override {
        // Returning wxID_NONE lets wx show any other dialog as usual, or leave it to another hook.
        if (!dynamic_cast<CWaitDlg*>(dialog)) return wxID_NONE;
        ++shown;
        // Any value other than wxID_NONE makes wx skip showing the dialog and return that value
        // from its ShowModal.
        return -1;
    }
    void Exit(wxDialog*) override {}
};

// The folder dialog with a source whose size cannot be measured (as root every folder can
// be read, so the failure is made here rather than by file modes).
class UnmeasurableFolderDialog : public CBurnToolDialog {
public:
    using CBurnToolDialog::CBurnToolDialog;

protected:
    // Fails without writing the size, so the dialog can never measure this source, whatever the
    // folder holds.
    bool MeasureSource(const wxString&, uint64_t*) override { return false; }
};

class BurnDialogs : public DiscWorkerFixture {
protected:
    void SetUp() override {
        // The stand-in main window: the worker's message window, which records the events
        // and relays the burn progress to whichever dialog is open.
        m_main = new wxFrame(nullptr, wxID_ANY, "main window");
        // Each custom event is recorded as its id and int. Burn progress is also relayed to the
        // open dialog; m_open is null outside Run, so both casts are null then, and one of them is
        // always null inside Run.
        m_main->Bind(wxEVT_COMMAND_CUSTEREVENT, [this](wxCommandEvent& e) {
            events.push_back({e.GetId(), e.GetInt()});
            if (e.GetId() == EVT_BURN_PROGRESS)
                RelayBurnProgress(dynamic_cast<CBurnIsoDialog*>(m_open), dynamic_cast<CBurnToolDialog*>(m_open),
                                  e.GetInt());
        });
        // Handing the frame to the worker as its message window is what routes the worker's events
        // to the handler bound above.
        worker->InitParam(m_main, "gui.out");
        m_folder = Path("Movie");
        std::string log;
        DvdClipSpec spec;
        spec.seconds = 1;
        // A one-second DVD folder named "Movie" is authored in the test directory, and the log is
        // shown if that fails.
        ASSERT_TRUE(AuthorDvdFolder(m_dir.path(), m_folder, spec, &log)) << log;
        m_image = Path("Movie.iso");
        const CommandResult made =
            RunCommand({"genisoimage", "-dvd-video", "-input-charset", "utf-8", "-V", "MOVIE", "-o", m_image, m_folder});
        ASSERT_EQ(0, made.exitCode) << made.output;
        worker->Handler().SetStartLimitMs(30000);
        // The chooser hands out m_chosen from the front, one path per call; an empty queue returns
        // false, as a user's cancel would. The previous chooser is kept so TearDown can restore
        // it.
        m_previousFolderChooser = SetFolderChooser([this](wxWindow*, const wxString&, long, wxString* path) {
            if (m_chosen.empty()) return false;
            *path = wxString::FromUTF8(m_chosen.front());
            m_chosen.erase(m_chosen.begin());
            return true;
        });
        m_previousFileChooser = SetFileChooser([this](wxWindow*, const wxString&, const wxString& wildcard, wxString* path) {
            // The wildcard is recorded before the queue is checked, so even a cancelled pick shows
            // which filter was asked for.
            m_wildcard = wildcard;
            if (m_chosen.empty()) return false;
            *path = wxString::FromUTF8(m_chosen.front());
            m_chosen.erase(m_chosen.begin());
            return true;
        });
    }
    void TearDown() override {
        // The worker's threads may still post to the window until the worker is gone.
        worker.reset();
        delete m_main;
        // The choosers are restored after the window is gone, so later tests see the choosers they
        // had before.
        SetFolderChooser(m_previousFolderChooser);
        SetFileChooser(m_previousFileChooser);
    }

    // A disc in the simulated writer that writes into "disc".
    void InsertDisc(const std::string& kind, uint64_t freeBytes, bool blank) {
        // The simulated writer's description: it writes into the file "disc" in the test
        // directory, and speed is 0.
        DescribeDisc(kind, freeBytes, blank, "target=" + Path("disc") + "\nspeed=0\n");
        ChooseWriter();
        Pump();
        // The events from choosing the writer are dropped, so Progress() and the tests see only
        // what the burn sends.
        events.clear();
    }

    template <typename D = CBurnToolDialog>
    std::unique_ptr<D> Make() {
        // Parented to the main window, as the main window makes them.
        const bool folder = std::is_base_of<CBurnToolDialog, D>::value;
        auto dialog = std::make_unique<D>(m_main, wxID_ANY,
                                          Text(folder ? CBurnToolDialog::TITLE_TEXT : CBurnIsoDialog::TITLE_TEXT),
                                          wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, worker.get());
        wxArrayString drives;
        drives.Add("Sim Writer");
        // The one drive, "Sim Writer", is the one the tests expect the drive list to show.
        dialog->SetCdromValues(drives);
        return dialog;
    }

    static void Click(CBurnDialogBase& dialog, int id) {
        wxCommandEvent click(wxEVT_BUTTON, id);
        // ProcessEvent handles the click at once, so the checks right after a Click already see
        // its effect.
        dialog.GetEventHandler()->ProcessEvent(click);
    }
    static int SourceId(CBurnDialogBase& dialog) { return dialog.SourceButton()->GetId(); }

    // Runs the dialog modally; `steps` run inside its loop. A dialog still open after
    // three minutes fails the test.
    int Run(CBurnDialogBase& dialog, std::function<void()> steps) {
        // m_open is set before ShowModal, so progress relayed during the burn reaches this dialog,
        // and it is cleared once the dialog has ended.
        m_open = &dialog;
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            ADD_FAILURE() << "the dialog did not end";
            // -99 tells a timeout apart from the wxID_CANCEL a dialog that ends properly returns.
            dialog.EndModal(-99);
        });
        guard.StartOnce(180000);
        // The steps are queued to run once ShowModal's loop handles events, that is, inside the
        // modal call as a user would act.
        wxTheApp->CallAfter(std::move(steps));
        const int result = dialog.ShowModal();
        m_open = nullptr;
        return result;
    }

    // Only burn-progress values, in the order they came; after a finished burn, the last of them
    // is 101.
    std::vector<int> Progress() const {
        std::vector<int> values;
        for (const RecordedEvent& e : events)
            if (e.code == EVT_BURN_PROGRESS) values.push_back(e.value);
        return values;
    }
    bool Asked(int text) const {
        for (const wxString& box : answers.asked)
            if (box == Text(text)) return true;
        return false;
    }
    // An empty string when nothing was written to the disc, so tests compare it with "" to show
    // that nothing was burnt.
    std::string Disc() { return PathExists(Path("disc")) ? ReadWholeFile(Path("disc")) : std::string(); }

    // Every file of the folder's VIDEO_TS, read back from the disc image, and its name.
    void ExpectDiscHoldsTheFolder(const char* volume) {
        int files = 0;
        // Files missing from the authored folder are skipped, but at least three must be found.
        // Each one is read back with isoinfo under its ISO 9660 name, which ends in ";1".
        for (const char* name : {"VIDEO_TS.IFO", "VIDEO_TS.BUP", "VTS_01_0.IFO", "VTS_01_1.VOB"}) {
            const std::string source = m_folder + "/VIDEO_TS/" + name;
            if (!PathExists(source)) continue;
            ++files;
            const CommandResult read =
                RunCommand({"isoinfo", "-i", Path("disc"), "-x", std::string("/VIDEO_TS/") + name + ";1"});
            EXPECT_EQ(0, read.exitCode);
            EXPECT_TRUE(read.output == ReadWholeFile(source)) << name;
        }
        EXPECT_GE(files, 3);
        char name[ISO_VOLUME_NAME_SIZE];
        // The volume name is read from the written disc itself, not from the dialog's field.
        ASSERT_EQ(0, RadAzazUvoziGetISOVolumnName(Path("disc").c_str(), name));
        EXPECT_STREQ(volume, name);
    }

    std::string m_folder;
    std::string m_image;
    std::vector<std::string> m_chosen;
    wxString m_wildcard;
    CBurnDialogBase* m_open = nullptr;
    wxFrame* m_main = nullptr;
    FolderChooser m_previousFolderChooser;
    FileChooser m_previousFileChooser;
    // As a member, the refuser is registered for the whole life of each test.
    WaitDialogRefuser m_waits;
};

TEST_F(BurnDialogs, FolderBurnsThroughTheDialogAndEndsWithTheFinishedNotice) {
    InsertDisc("DVD+R", 4700000000ull, true);
    auto dialog = Make();
    // The free space 4700000000 bytes divided by 1073741824 gives 4.377, shown as "4.38GB" after
    // text 30103.
    EXPECT_EQ(Text(30103) + "4.38GB", dialog->FreeLabel()->GetLabel());
    EXPECT_EQ("Sim Writer", dialog->DriveList()->GetValue());
    // Burn stays disabled until a source has been chosen.
    EXPECT_FALSE(dialog->BurnButton()->IsEnabled());
    uint64_t size = 0;
    // The folder is measured independently so the worker's job size can be compared against it.
    ASSERT_EQ(0, AutoGetPathSize(m_folder.c_str(), &size));
    m_chosen = {m_folder};
    const int result = Run(*dialog, [&] {
        // The click takes m_folder from the chooser queue; the path, the volume name (the last
        // part of the path), the job size and the size label all follow from it.
        Click(*dialog, SourceId(*dialog));
        EXPECT_EQ(m_folder, std::string(dialog->PathField()->GetValue().utf8_str()));
        EXPECT_EQ("Movie", dialog->VolumeField()->GetValue());
        EXPECT_EQ(size, worker->JobSize());
        EXPECT_EQ(Text(30102) + CBurnDialogBase::SizeText(size), dialog->SizeLabel()->GetLabel());
        EXPECT_TRUE(dialog->BurnButton()->IsEnabled());
        Click(*dialog, dialog->BurnButton()->GetId());
        // While the burn runs, every input is disabled, including the source button.
        EXPECT_TRUE(dialog->IsRunning());
        EXPECT_FALSE(dialog->BurnButton()->IsEnabled());
        EXPECT_FALSE(dialog->PathField()->IsEnabled());
        EXPECT_FALSE(dialog->VolumeField()->IsEnabled());
        EXPECT_FALSE(dialog->DriveList()->IsEnabled());
        EXPECT_FALSE(dialog->SourceButton()->IsButtonEnabled());
    });
    // Even a burn that finished returns wxID_CANCEL from ShowModal.
    EXPECT_EQ(wxID_CANCEL, result);
    ASSERT_FALSE(Progress().empty());
    // The last relayed progress is 101, while the gauge stops at 100.
    EXPECT_EQ(101, Progress().back());
    EXPECT_TRUE(Asked(CBurnDialogBase::FINISHED_TEXT));
    EXPECT_FALSE(Asked(CBurnDialogBase::STOP_QUESTION)) << "a finished burn ends without the stop question";
    EXPECT_EQ(100, dialog->Gauge()->GetValue());
    // The elapsed text starts with "00:00:", so the burn took less than a minute.
    EXPECT_TRUE(dialog->ElapsedLabel()->GetLabel().StartsWith(Text(30104) + "00:00:"));
    EXPECT_FALSE(dialog->IsRunning());
    ExpectDiscHoldsTheFolder("Movie");
}

TEST_F(BurnDialogs, ImageBurnsByteForByteThroughTheDialog) {
    InsertDisc("DVD-R", 4700000000ull, true);
    auto dialog = Make<CBurnIsoDialog>();
    // The image dialog has no volume field at all.
    EXPECT_EQ(nullptr, dialog->VolumeField());
    // A file inside an application bundle is passed over without a word.
    m_chosen = {Path("Other.app/disc.iso"), m_image};
    const int result = Run(*dialog, [&] {
        Click(*dialog, SourceId(*dialog));
        // After the passed-over pick, the field holds only a space and Burn stays disabled; the
        // second click takes the image.
        EXPECT_EQ(" ", dialog->PathField()->GetValue());
        EXPECT_FALSE(dialog->BurnButton()->IsEnabled());
        Click(*dialog, SourceId(*dialog));
        EXPECT_EQ(ReadWholeFile(m_image).size(), worker->JobSize());
        EXPECT_EQ(Text(30177) + CBurnDialogBase::SizeText(worker->JobSize()), dialog->SizeLabel()->GetLabel());
        Click(*dialog, dialog->BurnButton()->GetId());
    });
    EXPECT_EQ(wxID_CANCEL, result);
    // The file chooser was asked to show only .iso files.
    EXPECT_EQ("ISO files(*.iso)|*.iso", m_wildcard);
    EXPECT_EQ(101, Progress().back());
    EXPECT_TRUE(Asked(CBurnDialogBase::FINISHED_TEXT));
    EXPECT_TRUE(Disc() == ReadWholeFile(m_image)) << "the disc holds the image byte for byte";
}

struct NonBlankCase {
    const char* name;
    int answer;
    bool burns;
};

class NonBlankDisc : public BurnDialogs, public ::testing::WithParamInterface<NonBlankCase> {};

TEST_P(NonBlankDisc, BringsTheQuestionAndBurnsOnlyOnYes) {
    InsertDisc("DVD+RW", 4700000000ull, false);
    // The case's answer is scripted first, so the overwrite question gets it.
    answers.Script({GetParam().answer});
    auto dialog = Make<CBurnIsoDialog>();
    m_chosen = {m_image};
    const int result = Run(*dialog, [&] {
        Click(*dialog, SourceId(*dialog));
        Click(*dialog, dialog->BurnButton()->GetId());
    });
    EXPECT_EQ(wxID_CANCEL, result);
    ASSERT_FALSE(answers.asked.empty());
    EXPECT_EQ(Text(CDVDCopyWorker::ASK_OVERWRITE), answers.asked[0]);
    if (GetParam().burns) {
        EXPECT_EQ(0, m_waits.shown);
        EXPECT_TRUE(Disc() == ReadWholeFile(m_image));
    } else {
        // With No, nothing is written to the disc and no progress arrives.
        EXPECT_EQ(1, m_waits.shown) << "No leaves the wait for another disc, which the user gives up";
        EXPECT_TRUE(Progress().empty());
        EXPECT_EQ("", Disc());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, NonBlankDisc,
                         ::testing::Values(NonBlankCase{"Yes", wxID_YES, true}, NonBlankCase{"No", wxID_NO, false}),
                         [](const ::testing::TestParamInfo<NonBlankCase>& i) { return std::string(i.param.name); });

TEST_F(BurnDialogs, ADiscTooSmallIsRefusedAndEjected) {
    // 4096 free bytes is far less than the authored folder needs.
    InsertDisc("DVD+R", 4096, true);
    auto dialog = Make();
    m_chosen = {m_folder};
    const int result = Run(*dialog, [&] {
        Click(*dialog, SourceId(*dialog));
        Click(*dialog, dialog->BurnButton()->GetId());
    });
    EXPECT_EQ(wxID_CANCEL, result);
    // The refused disc leads to one wait for another disc, which the refuser gives up.
    EXPECT_EQ(1, m_waits.shown);
    EXPECT_TRUE(Progress().empty());
    EXPECT_EQ("", Disc());
    EXPECT_EQ(Text(CDVDCopyWorker::STATUS_TOO_SMALL), worker->StatusText());
    EXPECT_EQ("s0\n", Ejects());
}

TEST_F(BurnDialogs, ASourceOfUnknownSizeIsNeverBurnt) {
    InsertDisc("DVD+R", 4700000000ull, true);
    auto dialog = Make<UnmeasurableFolderDialog>();
    m_chosen = {m_folder};
    // The job size is set to zero so no size from an earlier job counts as a measurement.
    worker->SetJobSize(0);
    const int result = Run(*dialog, [&] {
        Click(*dialog, SourceId(*dialog));
        EXPECT_FALSE(dialog->HasMeasuredSource());
        EXPECT_FALSE(dialog->BurnButton()->IsEnabled());
        EXPECT_EQ(Text(30102) + Text(CBurnDialogBase::SIZE_UNKNOWN_TEXT), dialog->SizeLabel()->GetLabel());
        // Even pressed, Burn measures again and refuses.
        Click(*dialog, dialog->BurnButton()->GetId());
        EXPECT_FALSE(dialog->IsRunning());
        dialog->Close();
    });
    EXPECT_EQ(wxID_CANCEL, result);
    // The size-unknown message comes twice: once when the source is chosen and once when Burn is
    // pressed.
    EXPECT_EQ(2, std::count(answers.asked.begin(), answers.asked.end(), Text(CBurnDialogBase::SIZE_UNKNOWN_MESSAGE)));
    EXPECT_TRUE(Progress().empty());
    EXPECT_EQ("", Disc());
}

TEST_F(BurnDialogs, ATypedVolumeNameTheDiscCannotHoldIsRefusedAtBurn) {
    InsertDisc("DVD+R", 4700000000ull, true);
    auto dialog = Make();
    m_chosen = {m_folder};
    const int result = Run(*dialog, [&] {
        Click(*dialog, SourceId(*dialog));
        // 33 characters, one more than the 32 the image writer takes.
        dialog->VolumeField()->SetValue(wxString(33, 'x'));
        Click(*dialog, dialog->BurnButton()->GetId());
        EXPECT_FALSE(dialog->IsRunning()) << "the image writer refuses more than 32 bytes";
        // The fields stay enabled after the refusal, so the user can correct the name.
        EXPECT_TRUE(dialog->VolumeField()->IsEnabled());
        dialog->Close();
    });
    EXPECT_EQ(wxID_CANCEL, result);
    EXPECT_TRUE(Asked(CBurnToolDialog::VOLUME_TOO_LONG));
    EXPECT_TRUE(Progress().empty());
    EXPECT_EQ("", Disc());
}

TEST_F(BurnDialogs, AnEditedPathIsCheckedAndMeasuredAgain) {
    InsertDisc("DVD+R", 4700000000ull, true);
    // A DVD folder the user picks first: it holds an empty VIDEO_TS.
    const std::string small = Path("Small");
    ASSERT_TRUE(wxMkdir(small) && wxMkdir(small + "/VIDEO_TS"));
    ASSERT_TRUE(wxMkdir(Path("plain")));
    auto dialog = Make();
    // The first folder has no VIDEO_TS: the user is told and asked again.
    m_chosen = {Path("plain"), small};
    uint64_t size = 0;
    ASSERT_EQ(0, AutoGetPathSize(m_folder.c_str(), &size));
    const int result = Run(*dialog, [&] {
        Click(*dialog, SourceId(*dialog));
        EXPECT_TRUE(Asked(CBurnToolDialog::NO_VIDEO_TS));
        EXPECT_EQ(small, std::string(dialog->PathField()->GetValue().utf8_str()));
        // The record is cleared so the check after the dialog ends shows NO_VIDEO_TS again, now
        // caused by the typed path.
        answers.asked.clear();
        const uint64_t smallSize = worker->JobSize();
        // A folder without VIDEO_TS typed in is refused like a chosen one.
        dialog->PathField()->SetValue(wxString::FromUTF8(Path("plain")));
        Click(*dialog, dialog->BurnButton()->GetId());
        EXPECT_FALSE(dialog->IsRunning());
        // The refused typed path leaves the job size measured for Small unchanged.
        EXPECT_EQ(smallSize, worker->JobSize());
        dialog->PathField()->SetValue(wxString::FromUTF8(m_folder));
        dialog->VolumeField()->SetValue("Typed");
        Click(*dialog, dialog->BurnButton()->GetId());
        EXPECT_EQ(size, worker->JobSize()) << "the disc is checked against what is burnt";
        EXPECT_TRUE(dialog->IsRunning());
    });
    EXPECT_EQ(wxID_CANCEL, result);
    EXPECT_TRUE(Asked(CBurnToolDialog::NO_VIDEO_TS));
    EXPECT_EQ(101, Progress().back());
    // The typed volume name, not the folder's name, is the one on the disc.
    ExpectDiscHoldsTheFolder("Typed");
}

}  // namespace
