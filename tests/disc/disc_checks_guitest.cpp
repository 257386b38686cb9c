// The disc checks against simulated discs, with scripted answers to their questions:
// what is asked, what is returned, which status is left and whether the disc is ejected.
#include "disc_worker_fixture.h"

namespace {

// Table-driven checks of CDVDCopyWorker::RefreshDVDDstAsyn on a simulated writer, plus tests of
// choosing destinations and of failed drive lists. Each CheckCase sets up the disc (kind, free
// bytes, blank) and the job (size, layer, earlier acceptance, wait-dialog origin), and scripts the
// yes and no answers. It then calls the check with its refresh and ask flags. The return value,
// the questions asked, the status text, the accepted flag and the ejects are compared with the
// case's expectations. Questions and statuses are string ids turned into text through Text and
// g_language.
constexpr int YES = wxID_YES;
constexpr int NO = wxID_NO;
// CHECKING makes the test compare against STATUS_CHECKING's dialog string instead of a GetString
// id. No case's status id is 0, so the two cannot clash.
constexpr int CHECKING = 0;  // the status text every check starts with
// The cases place the dual-layer line between these values: with singleLayer false, 8500000000
// free passes, while 8499999999 fails with 30175 and an eject, even for a one-byte job.
constexpr uint64_t REAL_DUAL_LAYER = 8547991552ull;  // what a blank DVD+R DL offers
constexpr uint64_t SINGLE_LAYER = 4700000000ull;

// One row of the table. Aggregate initialisation fills the fields in declaration order, which the
// comment above CASES repeats.
struct CheckCase {
    const char* name;
    // The disc and the job.
    const char* kind;
    uint64_t freeBytes;
    bool blank;
    uint64_t job;
    bool singleLayer;
    // The worker's accepted flag before the check; acceptedAfter is the value it must have
    // afterwards.
    bool acceptedBefore;
    bool fromWaitDialog;
    // The check.
    bool refresh;
    bool ask;
    // Replies handed out in order as questions come. questions lists the ids of the texts that
    // must be asked, in the same order.
    std::vector<int> answers;
    // What must come of it.
    bool result;
    std::vector<int> questions;
    int status;
    // Whether the check ejected s0, the device the simulated writer gets.
    bool ejected;
    bool acceptedAfter;
};

// The table holds worked contrasts. RefreshJobExactlyFills (4096 free, job 4096) passes while
// RefreshJobTooLarge (job 4097) fails with 30156 and an eject, so a job equal to the free space
// fits. RefreshNonBlankAcceptedBefore passes without a question, while
// BurnNonBlankAsksEvenWhenAcceptedBefore still asks 30116 and, on NO, clears accepted.
const CheckCase CASES[] = {
    // name, kind, free, blank, job, single, accepted, fromWait, refresh, ask, answers,
    //   result, questions, status, ejected, accepted after
    {"RefreshNoDisc", "none", 0, false, 1, true, false, false, true, false, {},
     false, {}, CHECKING, false, false},
    {"RefreshUnusableDisc", "unusable", 0, false, 1, true, false, false, true, false, {},
     false, {}, 30154, true, false},
    {"RefreshFullWriteOnceDisc", "DVD+R", 0, false, 1, true, false, false, true, false, {},
     false, {}, 30154, true, false},
    {"RefreshFullRewritableFailsOnSpace", "DVD+RW", 0, false, 1, true, false, false, true, false, {},
     false, {}, 30156, true, false},
    {"RefreshRealDualLayerDiscFromWaitDialog", "DVD+R DL", REAL_DUAL_LAYER, true, 6000000000ull, false, false,
     true, true, false, {}, true, {}, CHECKING, false, false},
    {"RefreshNominalDualLayerFromWaitDialog", "DVD-R DL", 8500000000ull, true, 6000000000ull, false, false, true,
     true, false, {}, true, {}, CHECKING, false, false},
    {"RefreshDualLayerJobOnSmallerDiscFromWaitDialog", "DVD+R DL", 8499999999ull, true, 1, false, false, true,
     true, false, {}, false, {}, 30175, true, false},
    {"RefreshDualLayerTestOnlyFromWaitDialog", "DVD+R", SINGLE_LAYER, true, 1000, false, false, false, true,
     false, {}, true, {}, CHECKING, false, false},
    {"RefreshJobExactlyFills", "DVD-R", 4096, true, 4096, true, false, false, true, false, {},
     true, {}, CHECKING, false, false},
    {"RefreshJobTooLarge", "DVD-R", 4096, true, 4097, true, false, false, true, false, {},
     false, {}, 30156, true, false},
    {"RefreshNonBlankAcceptedNow", "DVD+RW", SINGLE_LAYER, false, 1, true, false, false, true, false, {YES},
     true, {30116}, CHECKING, false, true},
    {"RefreshNonBlankRefused", "DVD+RW", SINGLE_LAYER, false, 1, true, false, false, true, false, {NO},
     false, {30116}, CHECKING, true, false},
    {"RefreshNonBlankAcceptedBefore", "DVD-RW", SINGLE_LAYER, false, 1, true, true, false, true, false, {},
     true, {}, CHECKING, false, true},

    {"BurnNoDiscWithoutAsking", "none", 0, false, 1, true, false, false, false, false, {},
     false, {}, CHECKING, false, false},
    {"BurnNoDiscGoOn", "none", 0, false, 1, true, false, false, false, true, {YES},
     true, {30167}, CHECKING, false, false},
    {"BurnNoDiscStop", "none", 0, false, 1, true, false, false, false, true, {NO},
     false, {30167}, CHECKING, false, false},
    {"BurnUnusableDiscAnyway", "unusable", 0, false, 1, true, false, false, false, false, {YES},
     true, {30153}, CHECKING, false, false},
    {"BurnUnusableDiscRefused", "DVD-R", 0, false, 1, true, false, false, false, false, {NO},
     false, {30153}, 30154, true, false},
    {"BurnDualLayerJobOnSingleLayerDisc", "DVD+R", SINGLE_LAYER, true, 1, false, false, false, false, false, {NO},
     false, {30175}, CHECKING, true, false},
    {"BurnDualLayerJobOnRealDualLayerDisc", "DVD+R DL", REAL_DUAL_LAYER, true, 1, false, false, false, false,
     false, {}, true, {}, CHECKING, false, false},
    {"BurnTooSmallAnyway", "DVD+R", 1000, true, 2000, true, false, false, false, false, {YES},
     true, {30155}, CHECKING, false, false},
    {"BurnTooSmallRefused", "DVD+R", 1000, true, 2000, true, false, false, false, false, {NO},
     false, {30155}, 30156, true, false},
    {"BurnNonBlankAsksEvenWhenAcceptedBefore", "DVD+RW", SINGLE_LAYER, false, 1, true, true, false, false, false,
     {NO}, false, {30116}, CHECKING, true, false},
    {"BurnNonBlankAccepted", "DVD-RW", SINGLE_LAYER, false, 1, true, false, false, false, false, {YES},
     true, {30116}, CHECKING, false, true},
};

// Lets gtest show a failing case by its name only.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class DiscCheck : public DiscWorkerFixture, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(DiscCheck, AsksReturnsAndEjectsAsTheDiscRequires) {
    const CheckCase& c = GetParam();
    DescribeDisc(c.kind, c.freeBytes, c.blank);
    ChooseWriter();
    worker->SetJobSize(c.job);
    worker->SetSingleLayer(c.singleLayer);
    worker->SetAccepted(c.acceptedBefore);
    worker->SetFromWaitDialog(c.fromWaitDialog);
    // The answers are loaded before the call because the questions are asked inside
    // RefreshDVDDstAsyn.
    answers.Script(c.answers);

    EXPECT_EQ(c.result, worker->RefreshDVDDstAsyn(c.refresh, c.ask));

    std::vector<wxString> expected;
    for (int q : c.questions) expected.push_back(Text(q));
    EXPECT_EQ(expected, answers.asked);
    const wxString status = c.status == CHECKING ? g_language->GetDialogString(CDVDCopyWorker::STATUS_CHECKING)
                                                 : g_language->GetString(c.status);
    EXPECT_FALSE(status.empty());
    EXPECT_EQ(status, worker->StatusText());
    EXPECT_EQ(c.acceptedAfter, worker->Accepted());
    // Every case chooses a drive first, so the destination stays DEST_DRIVE whatever the check
    // decided.
    EXPECT_EQ(DEST_DRIVE, worker->DestinationType());
    EXPECT_EQ(c.ejected ? "s0\n" : "", Ejects());
}

// The generator gives names such as
// Discs/DiscCheck.AsksReturnsAndEjectsAsTheDiscRequires/BurnTooSmallRefused.
INSTANTIATE_TEST_SUITE_P(Discs, DiscCheck, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

class DiscWorker : public DiscWorkerFixture {};

TEST_F(DiscWorker, ChoosesOnlyACountedWriterByEitherName) {
    Describe("[drive]\nname=Reader Only\ndevice=r0\nkind=DVD-R\nfree=77\nwriter=0\n"
             "[drive]\nname=Writer \xc3\xa9\ndevice=w0\nkind=DVD+RW\nfree=1234\nblank=1\n");
    ASSERT_EQ(0, worker->LoadCdromsInfo());
    // Reader Only has writer=0, so it is refused by name. The writer is then found both by its
    // device w0 and by its display name.
    EXPECT_FALSE(worker->SetDstInfo(0, "Reader Only"));
    EXPECT_EQ(DISC_KIND_NONE, worker->DiscKind());
    EXPECT_TRUE(worker->SetDstInfo(0, "w0"));
    EXPECT_STREQ("w0", worker->Destination());
    EXPECT_EQ("Writer \xc3\xa9", worker->DisplayName());
    EXPECT_TRUE(worker->SetDstInfo(0, "Writer \xc3\xa9"));
    EXPECT_EQ(DISC_KIND_DVD_PLUS_RW, worker->DiscKind());
    EXPECT_EQ(1234u, worker->FreeBytes());
    EXPECT_TRUE(worker->Blank());
}

TEST_F(DiscWorker, DestinationPathsThatDoNotFitAreRefusedNotCut) {
    // DESTINATION_PATH_SIZE - 1 characters plus the terminator exactly fill the buffer. One
    // character more must make SetDstInfo return false and leave both type and path as they were,
    // rather than cut the path.
    const std::string fits(CDVDCopyWorker::DESTINATION_PATH_SIZE - 1, 'a');
    const std::string tooLong(CDVDCopyWorker::DESTINATION_PATH_SIZE, 'b');
    ASSERT_TRUE(worker->SetDstInfo(2, fits.c_str()));
    EXPECT_EQ(DEST_ISO_FILE, worker->DestinationType());
    EXPECT_EQ(fits, worker->Destination());
    EXPECT_FALSE(worker->SetDstInfo(1, tooLong.c_str()));
    EXPECT_EQ(DEST_ISO_FILE, worker->DestinationType());
    EXPECT_EQ(fits, worker->Destination());
    // Here the first argument 2 gives DEST_ISO_FILE and 1 gives DEST_FOLDER, while 0 picks a drive
    // by name.
    EXPECT_TRUE(worker->SetDstInfo(1, "/tmp/out"));
    EXPECT_EQ(DEST_FOLDER, worker->DestinationType());
}

TEST_F(DiscWorker, FailedDriveListsPostAnEventEachAndKeepTheChosenDrive) {
    DescribeDisc("DVD+R", 4096, true);
    ChooseWriter();
    Pump();
    events.clear();
    Describe("[drive]\nkind=DVD+R\n");  // a description the agent refuses
    // A single failed LoadCdromsInfo must post three EVT_DRIVE_LIST_READY events. The earlier ones
    // were cleared, so only these count.
    EXPECT_EQ(-1, worker->LoadCdromsInfo());
    Pump();
    EXPECT_EQ(3, CountEvents(EVT_DRIVE_LIST_READY));
    CDROMINFOMINI table[DRIVE_TABLE_COUNT];
    worker->CopyDriveTable(table);
    // The shared table reads empty after the failure. Yet the chosen drive keeps the kind and free
    // bytes from the last good list, and its name is no longer accepted.
    EXPECT_STREQ("", table[0].deviceName);
    // A check then works on what the last good list said.
    EXPECT_FALSE(worker->SetDstInfo(0, "Sim Writer"));
    EXPECT_EQ(DISC_KIND_DVD_PLUS_R, worker->DiscKind());
    EXPECT_EQ(4096u, worker->FreeBytes());
}

TEST_F(DiscWorker, DriveListThreadPostsOneMoreEventAtItsEnd) {
    DescribeDisc("DVD+R", 4096, true);
    worker->StartCdrmInfo();
    ASSERT_TRUE(PumpUntil([&] { return CountEvents(EVT_DRIVE_LIST_READY) == 2; }));
    Describe("[drive]\nkind=DVD+R\n");
    worker->StartCdrmInfo();
    // The first thread, with a good description, ends at 2 events; the second, with a refused one,
    // adds 4 to reach 6. That is 3 from the failed load plus the one the thread posts at its end,
    // just as 2 is one good load plus that end event.
    ASSERT_TRUE(PumpUntil([&] { return CountEvents(EVT_DRIVE_LIST_READY) == 6; }));
    worker.reset();  // waits for the threads
    Pump();
    // Pumping after the worker is gone shows that no thread posted anything late.
    EXPECT_EQ(6, CountEvents(EVT_DRIVE_LIST_READY));
}

}  // namespace
