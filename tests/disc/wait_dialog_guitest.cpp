// The wait-for-disc dialog on a worker with a simulated drive: its texts, Retry with an
// unfitting and a fitting disc, Cancel and the close box.
#include <functional>

#include <wx/button.h>

#include "WaitDlg.h"
#include "disc_worker_fixture.h"

namespace {

// Runs `steps` inside the dialog's modal loop, with the dialog at hand.
class WaitDialogDriver : public wxModalDialogHook {
public:
    // Registering in the constructor routes the next modal dialog through Enter until Unregister
    // or destruction.
    explicit WaitDialogDriver(std::function<void(CWaitDlg&)> steps) : m_steps(std::move(steps)) { Register(); }
    bool ran = false;

protected:
    // Other dialogs are ignored. CallAfter queues the steps so they run inside the dialog's modal
    // loop once it has started, and returning wxID_NONE lets the dialog show as usual.
    int Enter(wxDialog* dialog) override {
        auto* wait = dynamic_cast<CWaitDlg*>(dialog);
        if (!wait) return wxID_NONE;
        wxTheApp->CallAfter([this, wait] {
            // ran lets the test confirm that the steps ran at all.
            ran = true;
            m_steps(*wait);
        });
        return wxID_NONE;
    }

private:
    std::function<void(CWaitDlg&)> m_steps;
};

// Processing the event through the dialog's handler runs the button's handler at once, as a real
// click would.
void Click(CWaitDlg& dialog, wxButton* button) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    dialog.GetEventHandler()->ProcessEvent(click);
}

class WaitDialog : public DiscWorkerFixture {
protected:
    // The state a failed check leaves: a full DVD+R, ejected.
    void FailFirstCheck() {
        // A DVD+R with no free space against a 1-byte job makes the check fail. If ASSERT_FALSE
        // fails it returns only from this helper.
        DescribeDisc("DVD+R", 0, false);
        ChooseWriter();
        worker->SetJobSize(1);
        ASSERT_FALSE(worker->RefreshDVDDstAsyn(true, false));
    }
};

TEST_F(WaitDialog, ShowsTheLastCheckThenRetriesUntilAFittingDiscIsIn) {
    FailFirstCheck();
    // A fitting disc is in now, but opening the dialog must not check again.
    DescribeDisc("DVD-R", 4096, true);
    const wxString unusable = g_language->GetString(CDVDCopyWorker::STATUS_UNUSABLE);
    WaitDialogDriver driver([&](CWaitDlg& dialog) {
        EXPECT_EQ(g_language->GetDialogString(0x860000), dialog.GetTitle());
        EXPECT_EQ("DVD-R/RW,DVD+R/RW", dialog.GetText(CWaitDlg::kWantedValue));
        EXPECT_EQ("DVD+R", dialog.GetText(CWaitDlg::kInsertedValue));
        // A 1-byte job shows as 0.01G needed, while the full disc shows 0.00G free.
        EXPECT_EQ("0.01G", dialog.GetText(CWaitDlg::kNeededValue));
        EXPECT_EQ("0.00G", dialog.GetText(CWaitDlg::kFreeValue));
        EXPECT_EQ(unusable, dialog.GetText(CWaitDlg::kStatus));
        EXPECT_EQ(g_language->GetDialogString(0x860410), dialog.GetText(CWaitDlg::kWantedLabel));
        EXPECT_EQ(g_language->GetDialogString(0x860420), dialog.GetText(CWaitDlg::kWaitText));
        EXPECT_EQ(g_language->GetString(30114), dialog.RetryButton()->GetLabel());
        EXPECT_EQ(g_language->GetString(30115), dialog.CancelButton()->GetLabel());

        // Another full write-once disc: ejected, and the dialog stays.
        DescribeDisc("DVD-R", 0, false);
        Click(dialog, dialog.RetryButton());
        EXPECT_TRUE(dialog.IsModal());
        EXPECT_EQ("DVD-R", dialog.GetText(CWaitDlg::kInsertedValue));
        EXPECT_EQ(unusable, dialog.GetText(CWaitDlg::kStatus));

        DescribeDisc("DVD+RW", 4096, true);
        Click(dialog, dialog.RetryButton());
    });
    // Two ejects are expected: one for FailFirstCheck's full DVD+R and one for the full DVD-R that
    // Retry rejected.
    EXPECT_TRUE(worker->CreateWaitDialog(true));
    EXPECT_TRUE(driver.ran);
    EXPECT_TRUE(worker->FromWaitDialog());
    EXPECT_EQ(DISC_KIND_DVD_PLUS_RW, worker->DiscKind());
    EXPECT_EQ("s0\ns0\n", Ejects());
}

TEST_F(WaitDialog, CancelAndTheCloseBoxGiveUp) {
    FailFirstCheck();
    WaitDialogDriver cancel([&](CWaitDlg& dialog) { Click(dialog, dialog.CancelButton()); });
    EXPECT_FALSE(worker->CreateWaitDialog(false));
    EXPECT_TRUE(cancel.ran);
    // Without unregistering, both hooks would receive the second dialog, and the cancel steps
    // would run on it too.
    cancel.Unregister();

    WaitDialogDriver close([&](CWaitDlg& dialog) { dialog.Close(); });
    EXPECT_FALSE(worker->CreateWaitDialog(true));
    EXPECT_TRUE(close.ran);
}

TEST(WaitDlgCallBack, FillsTheRecordFromTheWorkerWithoutACheck) {
    WAITDLGCBACK record{};
    EXPECT_EQ(1, WaitDlgCallBack(nullptr, &record));
    EXPECT_STREQ("DVD-R/RW,DVD+R/RW", record.wantedKinds);
    EXPECT_STREQ("N/A", record.insertedKind);
    EXPECT_STREQ("N/A", record.freeSize);

    CDVDCopyWorker worker;
    worker.SetJobSize(0);
    struct {
        CDVDCopyWorker* worker;
        bool fromDialog;
    } user{&worker, true};
    // A null record is answered with 0. With a record, it is filled from the worker's job size,
    // and the inserted kind stays N/A.
    EXPECT_EQ(0, WaitDlgCallBack(&user, nullptr));
    record = WAITDLGCBACK{};
    EXPECT_EQ(1, WaitDlgCallBack(&user, &record));
    EXPECT_STREQ("0.00G", record.neededSize);
    EXPECT_STREQ("0.00G", record.freeSize);
    EXPECT_STREQ("N/A", record.insertedKind);
    EXPECT_FALSE(worker.FromWaitDialog()) << "no check without a refresh request";
}

}  // namespace
