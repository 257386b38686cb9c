// The progress dialog takes the disc worker's messages while it is open and hands them
// back to the main window when it closes: a drive-list refresh still under way when the
// dialog closes reports to the main window, never to the closed dialog.
#include <atomic>
#include <thread>

#include <wx/button.h>

#include "ProgressDialog.h"
#include "disc_worker_fixture.h"

class ProgressDialogDriveList : public DiscWorkerFixture {
protected:
    void SetUp() override { DescribeDisc("DVD-R", 4700000000ull, true); }

    // Opens the dialog over the stand-in main window, closes it with Exit (Yes to the
    // question whether to stop the job) and deletes it, as the main window's Burn does.
    void OpenAndClose() {
        auto* dialog = new CProgressDialog(m_window, CProgressDialog::ID_DIALOG, "Dorvo Mavelin", wxDefaultPosition,
                                           wxDefaultSize, wxDEFAULT_DIALOG_STYLE, worker.get());
        EXPECT_EQ(dialog, worker->MessageWindow());
        Pump();
        answers.Script({wxID_YES});
        wxCommandEvent exit(wxEVT_BUTTON, dialog->ExitButton()->GetId());
        exit.SetEventObject(dialog->ExitButton());
        dialog->ExitButton()->GetEventHandler()->ProcessEvent(exit);
        EXPECT_EQ(m_window, worker->MessageWindow());
        delete dialog;
    }
};

TEST_F(ProgressDialogDriveList, ARefreshUnderWayWhenTheDialogClosesReportsToTheMainWindow) {
    {
        // The refresh waits for the agent while the dialog opens and closes.
        std::unique_lock<std::timed_mutex> runs = worker->LockAgentRuns();
        ASSERT_TRUE(runs.owns_lock());
        worker->StartCdrmInfo();
        OpenAndClose();
    }
    // One event for the drive list read, one for the refresh's end.
    EXPECT_TRUE(PumpUntil([this] { return CountEvents(EVT_DRIVE_LIST_READY) >= 2; }));
    worker.reset();
    Pump();
    EXPECT_EQ(2, CountEvents(EVT_DRIVE_LIST_READY));
}

TEST_F(ProgressDialogDriveList, RefreshesRunningWhileDialogsOpenAndCloseNeverPostToAClosedOne) {
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::thread refresher([&] {
        while (!stop) reads += worker->LoadCdromsInfo() == 0;
    });
    for (int round = 0; round < 8; ++round) {
        OpenAndClose();
        Pump();
    }
    stop = true;
    refresher.join();
    Pump();
    const int before = CountEvents(EVT_DRIVE_LIST_READY);
    ASSERT_EQ(0, worker->LoadCdromsInfo());
    Pump();
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(before + 1, CountEvents(EVT_DRIVE_LIST_READY));
}
