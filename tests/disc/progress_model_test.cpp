// The burn progress model on a clock the test turns by hand.
#include <gtest/gtest.h>

#include "DVDCopyProgress.h"
#include "DiscDestination.h"

namespace {

// The model reads time only through TestClock, so g_now is the whole clock; Open resets it to
// 1000, which makes every At(n) n seconds after the model was opened.
int64_t g_now = 1000;
int64_t TestClock() { return g_now; }

class ProgressModel : public ::testing::Test {
protected:
    // Tests that open several models close each one and set m_model to null themselves, so this
    // closes only the one still open.
    ~ProgressModel() override {
        if (m_model) DVDCopyProgressClose(m_model);
    }

    // With halfSelector 1 the percentages start at 0; with 2 the same job starts at 50, as
    // UpperHalfMapsIntoFiftyToNinetyNine shows. ASSERT_NE returns only from Open, not from the
    // test.
    void Open(int destination, int kind, uint64_t freeBytes, uint64_t job, int halfSelector = 1) {
        g_now = 1000;
        DVDCOPYPRGINPUT input;
        input.destinationType = destination;
        input.discKind = kind;
        input.freeBytes = freeBytes;
        input.jobBytes = job;
        input.halfSelector = halfSelector;
        m_model = DVDCopyProgressOpen(&input, TestClock);
        ASSERT_NE(nullptr, m_model);
    }
    int At(int64_t seconds) {
        g_now = 1000 + seconds;
        // Starting at -1 makes a call that leaves the value unwritten show up in the expectation.
        int percent = -1;
        EXPECT_EQ(0, DVDCopyProgressGetCurProgress(m_model, &percent));
        return percent;
    }
    void Info(int code) {
        AgentPutI32(m_shared.bytes, SHM_INFO_CODE, code);
        EXPECT_EQ(0, DVDCopyProgressOnInfo(m_model, &m_shared));
    }
    void Bytes(uint64_t total, uint64_t done) {
        AgentPutU64(m_shared.bytes, SHM_TOTAL_BYTES, total);
        AgentPutU64(m_shared.bytes, SHM_DONE_BYTES, done);
        EXPECT_EQ(0, DVDCopyProgressOnProg(m_model, &m_shared));
    }

    DVDCopyProgress* m_model = nullptr;
    // One block serves every test: Info writes only the info code and Bytes only the two byte
    // counts, so each field keeps whatever was last written to it.
    static DVDCOPYSHRMEM m_shared;
};
DVDCOPYSHRMEM ProgressModel::m_shared;

TEST_F(ProgressModel, RewritableDiscHasLongLeadInAndLeadOut) {
    Open(DEST_DRIVE, DISC_KIND_DVD_RW, 4700000000u, 1000000000u);
    EXPECT_EQ(0, At(0));
    // A rewritable disc's lead-in gains one point per 45 s: 45 s gives 1, 89 s still 1, 90 s gives
    // 2.
    EXPECT_EQ(1, At(45));
    EXPECT_EQ(1, At(89));
    EXPECT_EQ(2, At(90));
    Info(AGENT_INFO_BURN_BEGINS);  // the lead-in is over already: nothing more
    EXPECT_EQ(2, At(91));
    Bytes(1000000000u, 500000000u);
    EXPECT_EQ(48, At(100));  // bytes cover 96 points
    Bytes(1000000000u, 1000000000u);
    EXPECT_EQ(96, At(200));
    Info(AGENT_INFO_LEAD_OUT);
    // The lead-out began at 200 s, where At(200) left the clock, so 250 s is 50 s into it and
    // gives 97; from 300 s on it stays at 98.
    EXPECT_EQ(97, At(250));
    EXPECT_EQ(98, At(300));
    EXPECT_EQ(98, At(400));
}

TEST_F(ProgressModel, LeadOutNeverPassesNinetyNine) {
    Open(DEST_DRIVE, DISC_KIND_DVD_RW, 4700000000u, 1000u);
    Info(AGENT_INFO_BURN_BEGINS);
    Bytes(5000u, 5000u);  // more than the job
    EXPECT_EQ(99, At(10));
    Info(AGENT_INFO_LEAD_OUT);
    EXPECT_EQ(99, At(60));
    EXPECT_EQ(99, At(1000));
}

TEST_F(ProgressModel, BytesDuringTheLeadInNeverPassNinetyNine) {
    for (int halfSelector : {1, 2}) {
        Open(DEST_DRIVE, DISC_KIND_DVD_RW, 4700000000u, 1000u, halfSelector);
        Bytes(5000u, 5000u);  // more than the job, and before the drive was ready
        // EXPECT_GE(99, x) requires x to be at most 99 at each of these times, for either half.
        for (int64_t second : {0, 45, 89, 90, 91}) EXPECT_GE(99, At(second)) << halfSelector << " " << second;
        Info(AGENT_INFO_BURN_BEGINS);
        EXPECT_GE(99, At(92));
        DVDCopyProgressClose(m_model);
        m_model = nullptr;
    }
}

TEST_F(ProgressModel, WriteOnceDiscHasShortLeadInAndLeadOut) {
    Open(DEST_DRIVE, DISC_KIND_DVD_PLUS_R, 4700000000u, 1000u);
    EXPECT_EQ(0, At(29));
    EXPECT_EQ(1, At(30));
    Bytes(1000u, 500u);
    EXPECT_EQ(49, At(31));  // bytes cover 98 points
    Bytes(1000u, 0u);
    EXPECT_EQ(1, At(32)) << "never 0 once bytes are reported";
    Bytes(1000u, 1000u);
    Info(AGENT_INFO_LEAD_OUT);
    // The lead-out began at 32 s, where the clock was last set; 3 s later shows 98, 13 s later 99.
    EXPECT_EQ(98, At(35));
    EXPECT_EQ(99, At(45));
}

TEST_F(ProgressModel, DualLayerLeadOutFollowsTheUnusedPart) {
    Open(DEST_DRIVE, DISC_KIND_DVD_PLUS_R_DL, 8500000000u, 4250000000u);
    Info(AGENT_INFO_BURN_BEGINS);
    EXPECT_EQ(1, At(5));
    Bytes(4250000000u, 4250000000u);
    EXPECT_EQ(54, At(10));  // 100 - 1 - 45
    // Setting the clock before Info fixes the lead-out's start at 110 s after the lead-in began.
    g_now = 1000 + 110;
    Info(AGENT_INFO_LEAD_OUT);  // 110 s since the lead-in began: 90 s of lead-out
    // 45 s of a 90 s lead-out covers half of the 45 points between 54 and 99, which is 22.5, shown
    // as 22.
    EXPECT_EQ(54 + 22, At(110 + 45));
    EXPECT_EQ(99, At(110 + 90));
}

TEST_F(ProgressModel, DualLayerWithoutRoomDividesByNothing) {
    // Free space of 0 and of 100 bytes, both below the 1000-byte job, must still end at 99.
    for (uint64_t freeBytes : {uint64_t{0}, uint64_t{100}}) {
        Open(DEST_DRIVE, DISC_KIND_DVD_R_DL, freeBytes, 1000u);
        Info(AGENT_INFO_BURN_BEGINS);
        Bytes(1000u, 1000u);
        Info(AGENT_INFO_LEAD_OUT);
        EXPECT_EQ(99, At(500));
        DVDCopyProgressClose(m_model);
        m_model = nullptr;
    }
}

TEST_F(ProgressModel, ImageFileFollowsTheBytesAcrossObjects) {
    Open(DEST_ISO_FILE, DISC_KIND_NONE, 0, 200u);
    EXPECT_EQ(0, At(1000)) << "no timed phases for an image";
    Info(AGENT_INFO_OBJECT);
    Bytes(100u, 100u);
    EXPECT_EQ(50, At(1));
    Info(AGENT_INFO_OBJECT);  // the first object's bytes now count as finished
    // The first object's 100 bytes plus 50 of this one make 150 of 200, so 75; the lead-out then
    // adds nothing for an image.
    Bytes(100u, 50u);
    EXPECT_EQ(75, At(2));
    Info(AGENT_INFO_LEAD_OUT);
    EXPECT_EQ(75, At(100));
}

TEST_F(ProgressModel, EmptyJobDividesByNothing) {
    Open(DEST_ISO_FILE, DISC_KIND_NONE, 0, 0u);
    Bytes(0u, 0u);
    // A zero-byte job gives 1 with nothing done and 99 once bytes are done.
    EXPECT_EQ(1, At(1));
    Bytes(10u, 10u);
    EXPECT_EQ(99, At(2));
}

TEST_F(ProgressModel, UpperHalfMapsIntoFiftyToNinetyNine) {
    Open(DEST_ISO_FILE, DISC_KIND_NONE, 0, 100u, 2);
    EXPECT_EQ(50, At(0));
    Bytes(100u, 50u);
    EXPECT_EQ(75, At(1));
}

TEST(ProgressModelArguments, NullArgumentsAreRefused) {
    DVDCOPYSHRMEM* shared = nullptr;
    int percent = 0;
    EXPECT_EQ(nullptr, DVDCopyProgressOpen(nullptr));
    DVDCOPYPRGINPUT copyMode;
    // Mode 0 is refused as well as a null input; each call below answers -1 for a null model.
    copyMode.mode = 0;
    EXPECT_EQ(nullptr, DVDCopyProgressOpen(&copyMode));
    EXPECT_EQ(-1, DVDCopyProgressClose(nullptr));
    EXPECT_EQ(-1, DVDCopyProgressOnInfo(nullptr, shared));
    EXPECT_EQ(-1, DVDCopyProgressOnProg(nullptr, shared));
    EXPECT_EQ(-1, DVDCopyProgressGetCurProgress(nullptr, &percent));
}

}  // namespace
