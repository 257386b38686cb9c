// Runs of stand-in agents that misbehave: the time limits hold, failures stay failures,
// a stale result never passes, and nothing is left running or lying around.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "AgentLauncher.h"
#include "ProcessHandler.h"
#include "RunFolder.h"
#include "agent_bundle.h"
#include "temp_dir.h"

namespace {

// Drives CProcessHandler and RadAzazUvoziCreateProcess against the agent at STANDIN_AGENT, run
// under different mode names. Each test checks what the run returns, what it leaves running and
// which FIFO files remain. Use links STANDIN_AGENT into the bundle's macOS folder under the mode's
// name and points gpcbEXEC_FILENAME at that link, so only the file name differs between
// behaviours; each test calls Use before it starts anything. StandInPid reads the process id the
// agent wrote beside the parameter file, and the tests compare it with what the launcher returned
// and then check that process is gone. LeftoverFifos lists what is still in RunFolder()
// afterwards.
class StandInRuns : public ::testing::Test {
protected:
    void Use(const std::string& mode) {
        const std::string link = m_agents.macosDir() + "/" + mode;
        // symlink returns -1 when the link name already exists, so each mode can be used only once
        // per fixture. The loop over late_pid and pid_twice works because it uses two different
        // names.
        ASSERT_EQ(0, symlink(STANDIN_AGENT, link.c_str()));
        // snprintf bounded by sizeof the target cuts an over-long path and always terminates it.
        // The tests also pass this name as argv[0].
        snprintf(gpcbEXEC_FILENAME, sizeof gpcbEXEC_FILENAME, "%s", link.c_str());
        // Several modes never report or never end, so the handler's limits are all that lets
        // GetAllDVDDeviceInfo return. Keeping them at 1500 keeps each hanging case to seconds.
        m_handler.SetWaitLimitMs(1500);
        m_handler.SetStartLimitMs(1500);
    }

    int StandInPid() const {
        const std::string text = ReadWholeFile(std::string(gpcbPARAM_FILENAME) + ".standin");
        // An empty file gives 0, which the callers' ASSERT_GT(pid, 0) reports as a run that never
        // started. std::stoi throws on text that does not start with a number.
        return text.empty() ? 0 : std::stoi(text);
    }

    std::vector<std::string> LeftoverFifos() const {
        std::vector<std::string> found;
        const std::string app = RunFolder();  // the FIFOs' folder, as InitParam wrote it
        DIR* dir = opendir(app.c_str());
        // A failed opendir leaves dir null, which ends the loop at once and returns an empty list.
        while (dirent* e = dir ? readdir(dir) : nullptr)
            if (std::string(e->d_name).find(".fifo") != std::string::npos) found.push_back(e->d_name);
        if (dir) closedir(dir);
        return found;
    }

    AgentBundle m_agents{STANDIN_AGENT};
    CProcessHandler m_handler;
};

struct Misbehaviour {
    const char* mode;
    const char* what;
};

// Each entry is one parameterized case: mode is the link name given to Use, and what is printed if
// the drive list wrongly succeeds.
const Misbehaviour MISBEHAVIOURS[] = {
    {"die_before_pid", "ends with an error before reporting"},
    {"hang_before_pid", "never reports its process id"},
    {"hang_after_pid", "reports and then never ends"},
    {"lying_pid", "reports process 1 and never ends"},
    {"fail_after_pid", "reports and ends with an error"},
    {"no_result", "succeeds without writing a result"},
    {"empty_result", "succeeds with an empty result"},
};

// Lets gtest name a failing case by its mode instead of dumping the struct's bytes.
void PrintTo(const Misbehaviour& m, std::ostream* os) { *os << m.mode; }

class MisbehavingAgent : public StandInRuns, public ::testing::WithParamInterface<Misbehaviour> {};

TEST_P(MisbehavingAgent, DriveListFailsAndLeavesNothingBehind) {
    Use(GetParam().mode);
    // A result from an earlier run must not be taken for this run's.
    CDROMINFOMINI stale[DRIVE_TABLE_COUNT] = {};
    // A nonempty deviceName together with DRIVE_RECORD_WORD makes record 0 look filled in, while
    // the rest stay zero. A handler that took this file without a fresh run would therefore report
    // one drive.
    std::strcpy(stale[0].deviceName, "old");
    stale[0].recordWord = DRIVE_RECORD_WORD;
    WriteWholeFile(gpcbALL_DVD_INFO_OUTPUT_FILE, std::string(reinterpret_cast<char*>(stale), sizeof stale));

    CDROMINFOMINI records[DRIVE_TABLE_COUNT];
    EXPECT_FALSE(m_handler.GetAllDVDDeviceInfo(records, DRIVE_TABLE_COUNT)) << GetParam().what;

    const int pid = StandInPid();
    // Every mode, die_before_pid included, must leave its pid file, so the test stops here if the
    // agent never ran at all.
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(ProcessGone(pid)) << "the stand-in is still there";
    EXPECT_TRUE(LeftoverFifos().empty());
}

// The generator gives names such as
// StandIns/MisbehavingAgent.DriveListFailsAndLeavesNothingBehind/hang_after_pid.
INSTANTIATE_TEST_SUITE_P(StandIns, MisbehavingAgent, ::testing::ValuesIn(MISBEHAVIOURS),
                         [](const auto& info) { return std::string(info.param.mode); });

TEST_F(StandInRuns, EjectOfAFailingAgentFails) {
    Use("fail_after_pid");
    // The agent reports its pid and then fails, so a start that succeeded must not make the eject
    // count as done.
    EXPECT_FALSE(m_handler.CdromOperator("s0", 8));
}

TEST_F(StandInRuns, StartedRunIsFollowedUntilItIsKilled) {
    Use("hang_after_pid");
    // status starts at AGENT_RUN_FAILED, so a RUNNING value seen after the call can only have been
    // written by the start.
    std::atomic<int> status{AGENT_RUN_FAILED};
    const int pid = m_handler.StartSrcInfoProc("/nowhere", 0, &status);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(pid, StandInPid());
    EXPECT_EQ(AGENT_RUN_RUNNING, status);
    EXPECT_TRUE(KillAgentProcess(pid));
    while (status == AGENT_RUN_RUNNING) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(AGENT_RUN_FAILED, status);
    EXPECT_TRUE(ProcessGone(pid));
    // Once the process is reaped its id can be reused by an unrelated process.
    EXPECT_FALSE(KillAgentProcess(pid)) << "a reaped process id must never be signalled";
}

TEST_F(StandInRuns, AgentThatFailsRightAfterReportingStillCountsAsStarted) {
    Use("fail_after_pid");
    // The failure right after the report races with the start's return, so five runs are made
    // because one run could pass by chance.
    for (int run = 0; run < 5; ++run) {
        std::atomic<int> status{AGENT_RUN_FAILED};
        const int pid = m_handler.StartProcess("", AGENT_CMD_LIST_DRIVES, &status);
        EXPECT_EQ(StandInPid(), pid) << "run " << run;
        while (status == AGENT_RUN_RUNNING) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(AGENT_RUN_FAILED, status);
    }
}

struct Recorder {
    std::vector<unsigned> messages;
};

// Callback passed to RadAzazUvoziCreateProcess. It appends each message number in arrival order
// and returns 0.
int Record(void* user, unsigned message, const DVDCOPYSHRMEM*) {
    static_cast<Recorder*>(user)->messages.push_back(message);
    return 0;
}

TEST_F(StandInRuns, EveryMessageIsHandedOnAndAcknowledged) {
    Use("all_messages");
    unsigned char* block = m_handler.ParamBlock();
    // InitParam fills the block first. The result path is then put in at PARAM_RESULT_FILE, and
    // the whole block is written to the file that argv[1] names.
    m_handler.InitParam();
    AgentPutText(block, PARAM_RESULT_FILE, AGENT_TEXT_WIDTH, gpcbOUTPUT_FILENAME);
    WriteWholeFile(gpcbPARAM_FILENAME, std::string(reinterpret_cast<char*>(block), AGENT_PARAM_BLOCK_SIZE));

    AgentCommand command;
    command.argv = {gpcbEXEC_FILENAME, gpcbPARAM_FILENAME};
    Recorder recorder;
    std::atomic<int> pid{0}, status{0};
    const std::string app = RunFolder();  // the FIFOs' folder, as InitParam wrote it
    ASSERT_EQ(0, RadAzazUvoziCreateProcess(app.c_str(), command, block, Record, &recorder, &pid, &status));
    while (status == AGENT_RUN_RUNNING) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(AGENT_RUN_FINISHED, status);
    EXPECT_EQ((std::vector<unsigned>{0, 4, 3, 9}), recorder.messages);
    EXPECT_EQ("done", ReadWholeFile(gpcbOUTPUT_FILENAME));

    struct stat st;
    ASSERT_EQ(0, stat(gpcbSHRMEM_STRING_FILE, &st));
    // Only the permission bits are compared: 0600 means read and write for the owner and nothing
    // for group or others.
    EXPECT_EQ(0600u, st.st_mode & 0777);
    EXPECT_EQ(static_cast<off_t>(AGENT_SHARED_SIZE), st.st_size);
}

// The process-id word is the caller's, often a local of a function that returns once the
// agent is running: a report that comes late or again must not be written into it then.
TEST_F(StandInRuns, ProcessIdWordIsWrittenOnlyBeforeTheLaunchReturns) {
    for (const char* mode : {"late_pid", "pid_twice"}) {
        SCOPED_TRACE(mode);
        Use(mode);
        unsigned char* block = m_handler.ParamBlock();
        m_handler.InitParam();
        WriteWholeFile(gpcbPARAM_FILENAME, std::string(reinterpret_cast<char*>(block), AGENT_PARAM_BLOCK_SIZE));
        AgentCommand command;
        command.argv = {gpcbEXEC_FILENAME, gpcbPARAM_FILENAME};
        Recorder recorder;
        std::atomic<int> pid{0}, status{0};
        const std::string app = RunFolder();
        ASSERT_EQ(0, RadAzazUvoziCreateProcess(app.c_str(), command, block, Record, &recorder, &pid, &status));
        EXPECT_EQ(StandInPid(), pid);
        constexpr int GONE_ON = -77;
        // Once the launch has returned, the word is overwritten with -77. A late or second report
        // that the launcher stored would replace it, and the check below would see a process id
        // instead.
        pid = GONE_ON;
        while (status == AGENT_RUN_RUNNING) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(AGENT_RUN_FINISHED, status);
        EXPECT_EQ(GONE_ON, pid) << "the launcher wrote the process id after it had returned";
        EXPECT_TRUE(LeftoverFifos().empty());
    }
}

TEST_F(StandInRuns, StartReturnsTheAgentThatReportsTwice) {
    Use("pid_twice");
    std::atomic<int> status{AGENT_RUN_FAILED};
    const int pid = m_handler.StartProcess("", AGENT_CMD_LIST_DRIVES, &status);
    EXPECT_EQ(StandInPid(), pid);
    while (status == AGENT_RUN_RUNNING) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(AGENT_RUN_FINISHED, status);
}

TEST_F(StandInRuns, RunsThatCannotStartFail) {
    unsigned char* block = m_handler.ParamBlock();
    m_handler.InitParam();
    std::atomic<int> pid{0}, status{0};
    const std::string app = RunFolder();  // the FIFOs' folder, as InitParam wrote it

    AgentCommand empty;
    // An AgentCommand with no argv must still set status to AGENT_RUN_FAILED, so a caller waiting
    // for status to leave RUNNING does not wait forever.
    EXPECT_EQ(-1, RadAzazUvoziCreateProcess(app.c_str(), empty, block, Record, nullptr, &pid, &status));
    EXPECT_EQ(AGENT_RUN_FAILED, status);

    AgentCommand missing;
    missing.argv = {app + "/no-such-agent", gpcbPARAM_FILENAME};
    EXPECT_EQ(-1, RadAzazUvoziCreateProcess(app.c_str(), missing, block, Record, nullptr, &pid, &status));
    EXPECT_EQ(AGENT_RUN_FAILED, status);
    // This one check runs after both failed launches and covers FIFOs from either of them.
    EXPECT_TRUE(LeftoverFifos().empty());
}

TEST(ProcessHandlerMessages, UnknownMessagesAreReportedButHarmless) {
    // Both calls pass null user data and a null block. The test expects 0 and -1 back without the
    // handler touching either.
    EXPECT_EQ(0, CProcessHandler::StaticDisplay(nullptr, 3, nullptr));
    EXPECT_EQ(-1, CProcessHandler::StaticDisplay(nullptr, 9, nullptr));
}

}  // namespace
