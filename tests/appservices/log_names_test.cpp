/*
 * Checks DVDCopyLogMgrGetNames. It fills two buffers with the paths of this run's UI and command
 * logs inside a folder, and it keeps the run number in that folder's Mavelin_ctl.log as four raw
 * bytes. The helpers call it with fresh buffers, write the counter file directly and build the
 * expected counter bytes. That lets a test set the stored number, start a run, and compare both
 * the names and the number written back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "LogNames.h"
#include "temp_dir.h"

namespace {

struct LogRun {
    std::string ui, cmd;
    int rc;
};

// The buffers are zeroed so that a failing call still yields empty strings rather than unset
// bytes. The default limit of 4 matches most cases below.
LogRun Start(const std::string& folder, unsigned limit = 4) {
    char ui[LOG_NAME_BUFFER_SIZE] = {0}, cmd[LOG_NAME_BUFFER_SIZE] = {0};
    int rc = DVDCopyLogMgrGetNames(folder.c_str(), limit, ui, cmd);
    return {ui, cmd, rc};
}

void WriteCounter(const std::string& folder, const std::string& bytes) {
    WriteWholeFile(folder + "/Mavelin_ctl.log", bytes);
}

// This is the counter's stored form, the four bytes of v in host byte order, so Counter(2) equals
// what the manager writes after it picks run 2.
std::string Counter(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

}  // namespace

TEST(LogNames, FirstStartCreatesTheFolderAndCountsFromZero) {
    TempDir dir;
    const std::string folder = dir.file("logs");
    LogRun run = Start(folder);
    ASSERT_EQ(0, run.rc);
    EXPECT_EQ(folder + "/Mavelin_ui_0.log", run.ui);
    EXPECT_EQ(folder + "/Mavelin_Cmd_0.log", run.cmd);
    EXPECT_EQ(Counter(0), ReadWholeFile(folder + "/Mavelin_ctl.log"));
    EXPECT_EQ(Start(folder + "/").ui, folder + "/Mavelin_ui_1.log") << "a trailing slash changes nothing";
}

TEST(LogNames, SixStartsKeepTheNewestFourAndMoveOlderDown) {
    TempDir dir;
    const std::string folder = dir.file("logs");
    for (int run = 1; run <= 6; ++run) {
        LogRun r = Start(folder);
        ASSERT_EQ(0, r.rc);
        WriteWholeFile(r.cmd, "run " + std::to_string(run));
        // With limit 4, run 4 is the first to reach number 3. At that point run 1's log is gone,
        // runs 2 and 3 sit one place lower, and slot 2 is empty; the loop's end then expects the
        // newest four in order.
        if (run == 4) {
            EXPECT_EQ("run 2", ReadWholeFile(folder + "/Mavelin_Cmd_0.log"));
            EXPECT_EQ("run 3", ReadWholeFile(folder + "/Mavelin_Cmd_1.log"));
            EXPECT_FALSE(PathExists(folder + "/Mavelin_Cmd_2.log"));
            EXPECT_EQ("run 4", ReadWholeFile(folder + "/Mavelin_Cmd_3.log"));
        }
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ("run " + std::to_string(i + 3), ReadWholeFile(folder + "/Mavelin_Cmd_" + std::to_string(i) + ".log"));
}

struct CounterCase {
    const char* name;
    std::string stored;
    unsigned limit;
    unsigned expected;
};

class LogCounterTest : public testing::TestWithParam<CounterCase> {};

TEST_P(LogCounterTest, PicksTheRunNumber) {
    TempDir dir;
    WriteCounter(dir.path(), GetParam().stored);
    LogRun r = Start(dir.path(), GetParam().limit);
    ASSERT_EQ(0, r.rc);
    EXPECT_EQ(dir.path() + "/Mavelin_ui_" + std::to_string(GetParam().expected) + ".log", r.ui);
    EXPECT_EQ(Counter(GetParam().expected), ReadWholeFile(dir.path() + "/Mavelin_ctl.log"));
}

// The next number is the stored one plus one, held at limit - 1: 1000 with limit 4 gives 3, 1
// gives 2, and 0xFFFFFFFF wraps to 0. With limit 1, a stored 5 gives 0. A counter file shorter
// than four bytes makes the run start again at 0.
INSTANTIATE_TEST_SUITE_P(Cases, LogCounterTest,
                         testing::Values(CounterCase{"AtTheLimit", Counter(1000), 4, 3},
                                         CounterCase{"ShortFile", std::string("\1\0\0", 3), 4, 0},
                                         CounterCase{"Wraps", Counter(0xFFFFFFFFu), 4, 0},
                                         CounterCase{"Next", Counter(1), 4, 2},
                                         CounterCase{"LimitOne", Counter(5), 1, 0}),
                         [](const testing::TestParamInfo<CounterCase>& i) { return std::string(i.param.name); });

TEST(LogNames, RejectsInvalidArgumentsAndOverlongFolders) {
    char ui[LOG_NAME_BUFFER_SIZE], cmd[LOG_NAME_BUFFER_SIZE];
    EXPECT_EQ(-1, DVDCopyLogMgrGetNames("", 4, ui, cmd));
    EXPECT_EQ(-1, DVDCopyLogMgrGetNames("/tmp/x", 0, ui, cmd));
    EXPECT_EQ(-1, DVDCopyLogMgrGetNames("/tmp/x", 256, ui, cmd));
    EXPECT_EQ(-1, DVDCopyLogMgrGetNames("/tmp/x", 4, nullptr, cmd));
    const std::string tooLong = "/tmp/" + std::string(500, 'x');
    EXPECT_EQ(-1, DVDCopyLogMgrGetNames(tooLong.c_str(), 4, ui, cmd));
    // The overlong folder is refused before anything is made on disk.
    EXPECT_FALSE(PathExists(tooLong));
}
