#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include <wx/stattext.h>

#include "DVDBurnThread.h"
#include "RetryIgnoreCancelDialog.h"
#include "VarnGauge.h"
#include "generate_job_fixture.h"

TEST_F(GenerateJobTest, AFolderJobEndsFinishedWithoutTouchingTheDisc) {
    AddClip("a.mkv", 1.0);
    worker.SetJobSize(12345);
    Start(1, work.file("out").c_str());
    ASSERT_TRUE(PumpUntil([&] { return !dialog->IsRunning(); }));
    EXPECT_TRUE(dialog->Finished());
    EXPECT_EQ(100, dialog->OverallGauge()->GetValue());
    EXPECT_EQ(Text(30121), dialog->MessageLabel()->GetLabel());
    EXPECT_EQ(12345u, worker.JobSize()) << "a folder job measures nothing for a disc";
    EXPECT_TRUE(modal.classes.empty()) << "no question, no disc wait";
    EXPECT_TRUE(std::filesystem::exists(CDVDCopyConfig::g_config.GetDvdDirectory() + "VIDEO_TS/VIDEO_TS.IFO"));
}

// The job is the project as it was when the dialog got it: a window that changes its
// project at once (no titles, a menu without template, a missing silence track, another
// name) changes nothing the running job builds or burns.
TEST_F(GenerateJobTest, TheJobIsTheProjectAsHandedOver) {
    AddClip("a.mkv", 1.0);
    Start(1, work.file("out").c_str());
    project.DeleteAllVideo();
    project.SetHasMenu(true);
    project.SetSilenceFile(work.file("none.ac3").c_str());
    project.SetDvdName("OTHER");
    ASSERT_TRUE(PumpUntil([&] { return !dialog->IsRunning(); }));
    EXPECT_TRUE(dialog->Finished()) << dialog->MessageLabel()->GetLabel();
    EXPECT_TRUE(std::filesystem::exists(CDVDCopyConfig::g_config.GetDvdDirectory() + "VIDEO_TS/VTS_01_1.VOB"));
}

TEST_F(GenerateJobTest, TheBuildsQuestionsReachTheUserAndCancelFails) {
    AddClip("gone.mkv", 1.0, false);
    modal.Script({{CRetryIgnoreCancelDialog::RESULT_CANCEL, nullptr}});
    Start(1, work.file("out").c_str());
    // The question, then the failure's message list.
    ASSERT_TRUE(PumpUntil([&] { return JobEnded() && !dialog->IsRunning() && modal.classes.size() >= 2; }));
    ASSERT_EQ(2u, modal.classes.size());
    EXPECT_EQ("CRetryIgnoreCancelDialog", modal.classes[0]);
    EXPECT_EQ("CLogDialog", modal.classes[1]);
    EXPECT_TRUE(dialog->Failed());
}

// The question is posted but the main thread has not handled it yet when the user stops:
// the stop comes as the question reaches the main thread, before the dialog sees it.
TEST_F(GenerateJobTest, StopWithAQuestionPendingEndsTheJobAndAsksNothing) {
    AddClip("gone.mkv", 1.0, false);
    Start(1, work.file("out").c_str());
    StopOnArrival(EVT_GENERATE_QUESTION);
    ASSERT_TRUE(PumpUntil([&] { return stoppedOnArrival; }, std::chrono::seconds(60))) << "no question came";
    EXPECT_TRUE(JobEnded());
    for (int i = 0; i < 20; ++i) Pump();
    EXPECT_TRUE(modal.classes.empty()) << "a stopped job asks no more";
    EXPECT_FALSE(dialog->Failed()) << "a stop is no failure";
}

// The user stops through the main window's close request while the question is shown.
TEST_F(GenerateJobTest, StopWhileTheQuestionIsShown) {
    AddClip("gone.mkv", 1.0, false);
    bool stopped = false;
    modal.Script({{wxID_CANCEL, [&] { stopped = dialog->ForceClose(); }}, {wxID_YES, nullptr}});
    Start(1, work.file("out").c_str());
    ASSERT_TRUE(PumpUntil([&] { return JobEnded(); }, std::chrono::seconds(60)));
    EXPECT_TRUE(stopped);
    ASSERT_EQ(2u, modal.classes.size());
    EXPECT_EQ(Text(30147), modal.texts[1]);
    EXPECT_FALSE(dialog->IsRunning());
    EXPECT_FALSE(dialog->Failed());
}

// The build is done and the job waits for a disc that only the main thread can report;
// the stop comes as the request to wait reaches the main thread.
TEST_F(GenerateJobTest, StopWithTheDiscWaitPendingEndsTheJob) {
    AddClip("a.mkv", 1.0);
    Start(0, "no such drive");
    StopOnArrival(EVT_WAIT_FOR_DISC);
    ASSERT_TRUE(PumpUntil([&] { return stoppedOnArrival; }, std::chrono::seconds(120)))
        << "the build did not reach the disc wait";
    EXPECT_TRUE(JobEnded());
    EXPECT_EQ(0, dialog->GenerateThread()->BurnStarted());
    for (int i = 0; i < 20; ++i) Pump();
    EXPECT_TRUE(modal.classes.empty()) << "no disc check after the stop";
    EXPECT_FALSE(dialog->Failed());
    EXPECT_FALSE(worker.Burn().started);
}
