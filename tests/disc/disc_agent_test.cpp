// Our disc agent with simulated drives: drive lists, ejects and refused commands,
// driven through the application's own command layer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "ProcessHandler.h"
#include "agent_bundle.h"
#include "fixture_environment.h"
#include "temp_dir.h"

namespace {

class SimulatedDrives : public ::testing::Test {
protected:
    void SetUp() override { m_handler.SetWaitLimitMs(5000); }
    void TearDown() override { SetFixtureVariable(kSimulatedDrivesVariable, ""); }

    void Describe(const std::string& text) {
        WriteWholeFile(m_dir.file("drives.txt"), text);
        SetFixtureVariable(kSimulatedDrivesVariable, m_dir.file("drives.txt"));
    }

    TempDir m_dir;
    AgentBundle m_agents{DISC_AGENT};
    CProcessHandler m_handler;
};

TEST_F(SimulatedDrives, ListsEveryDriveThenTheClosingRecord) {
    Describe("[drive]\nname=Writer Plus\nkind=DVD+R\nfree=4700000000\nblank=1\n"
             "# a second drive, rewritable and in use\n"
             "[drive]\nname=Writer Minus \xc3\xa9\ndevice=xy\nkind=DVD-RW\nfree=1234\nblank=0\nwriter=0\n");
    CDROMINFOMINI records[DRIVE_TABLE_COUNT];
    ASSERT_TRUE(m_handler.GetAllDVDDeviceInfo(records, DRIVE_TABLE_COUNT));

    EXPECT_GT(records[0].recordWord, DRIVE_RECORD_VALID_ABOVE);
    // The first drive has no device= line and comes back as s0, while the second keeps its own xy.
    EXPECT_STREQ("s0", records[0].deviceName);
    EXPECT_STREQ("Writer Plus", records[0].displayName);
    EXPECT_EQ(DISC_KIND_DVD_PLUS_R, records[0].discKind);
    EXPECT_EQ(4700000000u, uint64_t{records[0].freeBytes});  // packed: read by value
    EXPECT_EQ(DRIVE_STATE_BLANK, records[0].discState & DRIVE_STATE_BLANK);
    EXPECT_TRUE(records[0].capabilityB & DRIVE_CAP_B_DVD_WRITER);

    EXPECT_STREQ("xy", records[1].deviceName);
    EXPECT_STREQ("Writer Minus \xc3\xa9", records[1].displayName);
    EXPECT_EQ(DISC_KIND_DVD_RW, records[1].discKind);
    EXPECT_EQ(1234u, uint64_t{records[1].freeBytes});
    EXPECT_EQ(0, records[1].discState & DRIVE_STATE_BLANK);
    EXPECT_FALSE(records[1].capabilityB & DRIVE_CAP_B_DVD_WRITER);

    // An empty deviceName marks the record after the last drive.
    EXPECT_STREQ("", records[2].deviceName);
}

TEST_F(SimulatedDrives, NoDriveIsAnEmptyListNotAFailure) {
    Describe("# nothing attached\n");
    CDROMINFOMINI records[DRIVE_TABLE_COUNT];
    // Filling with 0xff first proves the call wrote the empty end record itself rather than
    // finding zeroed memory.
    std::memset(records, 0xff, sizeof records);
    ASSERT_TRUE(m_handler.GetAllDVDDeviceInfo(records, DRIVE_TABLE_COUNT));
    EXPECT_STREQ("", records[0].deviceName);
}

TEST_F(SimulatedDrives, UnreadableDescriptionFailsTheList) {
    Describe("[drive]\nkind=DVD+R\n");  // no name
    CDROMINFOMINI records[DRIVE_TABLE_COUNT];
    EXPECT_FALSE(m_handler.GetAllDVDDeviceInfo(records, DRIVE_TABLE_COUNT));
}

TEST_F(SimulatedDrives, EjectsOnlyAKnownDrive) {
    Describe("[drive]\nname=Writer\ndevice=w1\nkind=DVD+RW\n");
    EXPECT_TRUE(m_handler.CdromOperator("w1", 8));
    EXPECT_FALSE(m_handler.CdromOperator("w2", 8));
}

TEST_F(SimulatedDrives, UnknownCommandFails) {
    Describe("");
    m_handler.InitParam();
    std::atomic<int> status{AGENT_RUN_FAILED};
    // 77 is not a command the agent takes, yet the start still returns a pid; only the final
    // status shows the failure.
    const int pid = m_handler.StartProcess("", 77, &status);
    EXPECT_GE(pid, 0);
    while (status == AGENT_RUN_RUNNING) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(AGENT_RUN_FAILED, status);
}

TEST_F(SimulatedDrives, SourceThatIsNoDvdFails) {
    WriteWholeFile(m_dir.file("notes.txt"), "not a DVD");
    for (const std::string& source : {m_dir.path(), m_dir.file("notes.txt"), m_dir.file("missing")}) {
        // "stale" is written before each run, so a missing file afterwards shows the failed run
        // removed it.
        WriteWholeFile(gpcbDVD_SRC_INFO_OUTPUT_FILE, "stale");
        std::atomic<int> status{AGENT_RUN_FAILED};
        m_handler.StartSrcInfoProc(source.c_str(), 0, &status);
        while (status == AGENT_RUN_RUNNING) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(AGENT_RUN_FAILED, status) << source;
        EXPECT_FALSE(PathExists(gpcbDVD_SRC_INFO_OUTPUT_FILE)) << source;
    }
}

}  // namespace
