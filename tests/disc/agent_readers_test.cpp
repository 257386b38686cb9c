// The agent's readers of outside input: the parameter file, the simulated-drive
// description and the drive-list records.
#include <gtest/gtest.h>

#include <vector>

#include "AgentParams.h"
#include "DriveBackend.h"
#include "DriveInfo.h"
#include "SimDrives.h"
#include "temp_dir.h"

namespace {

// Builds a block of the exact size with a command, the marker and absolute shared, result and
// application paths. Each test then changes one field, so a refusal points at that field.
std::vector<unsigned char> Block(int32_t command) {
    std::vector<unsigned char> b(AGENT_PARAM_BLOCK_SIZE, 0);
    AgentPutI32(b.data(), PARAM_COMMAND, command);
    AgentPutU32(b.data(), PARAM_MARKER, AGENT_MARKER_WORD);
    AgentPutText(b.data(), PARAM_SHARED_FILE, AGENT_TEXT_WIDTH, "/app/communicate.shm");
    AgentPutText(b.data(), PARAM_RESULT_FILE, AGENT_TEXT_WIDTH, "/app/out");
    AgentPutText(b.data(), PARAM_APP_FOLDER, AGENT_TEXT_WIDTH, "/app");
    return b;
}

// For writing an image, the fifth text argument is decoded into `workFile`.
TEST(AgentParamFile, DecodesEachCommandsArguments) {
    std::vector<unsigned char> b = Block(AGENT_CMD_WRITE_IMAGE);
    AgentPutText(b.data(), PARAM_ARG1, AGENT_TEXT_WIDTH, "/dvd");
    AgentPutText(b.data(), PARAM_ARG2, AGENT_TEXT_WIDTH, "/out.iso");
    AgentPutText(b.data(), PARAM_ARG4, AGENT_TEXT_WIDTH, "NAME");
    AgentPutText(b.data(), PARAM_ARG5, AGENT_TEXT_WIDTH, "/out.iso.Ab12Cd.part");
    AgentParams p;
    std::string error;
    ASSERT_TRUE(ParseAgentParams(b.data(), b.size(), &p, &error)) << error;
    EXPECT_EQ(AGENT_CMD_WRITE_IMAGE, p.command);
    EXPECT_EQ(AGENT_MARKER_WORD, p.marker);
    EXPECT_EQ("/app", p.appFolder);
    EXPECT_EQ("/out.iso", p.arg2);
    EXPECT_EQ("NAME", p.arg4);
    EXPECT_EQ("/out.iso.Ab12Cd.part", p.workFile);

    // The source-info command has its own path field and width, and the decoder returns that path
    // as `arg1`.
    b = Block(AGENT_CMD_SOURCE_INFO);
    AgentPutU32(b.data(), PARAM_SOURCE_VALUE, 7);
    AgentPutText(b.data(), PARAM_SOURCE_PATH, PARAM_SOURCE_PATH_WIDTH, "/dvd");
    ASSERT_TRUE(ParseAgentParams(b.data(), b.size(), &p, &error)) << error;
    EXPECT_EQ(7u, p.sourceValue);
    EXPECT_EQ("/dvd", p.arg1);
}

// Each block must be refused with a non-empty error message.
TEST(AgentParamFile, RefusesMalformedBlocks) {
    struct Case {
        const char* what;
        std::vector<unsigned char> block;
    };
    std::vector<Case> cases;
    // 100 bytes is shorter than a block, and the "long" case adds one byte, so only the exact size
    // is accepted.
    cases.push_back({"short", std::vector<unsigned char>(100, 0)});
    std::vector<unsigned char> longer = Block(11);
    longer.push_back(0);
    cases.push_back({"long", longer});
    std::vector<unsigned char> b = Block(11);
    // Filling the whole field leaves no terminating NUL inside its width.
    std::memset(b.data() + PARAM_SHARED_FILE, 'a', AGENT_TEXT_WIDTH);
    cases.push_back({"unterminated shared file", b});
    b = Block(11);
    AgentPutText(b.data(), PARAM_APP_FOLDER, AGENT_TEXT_WIDTH, "relative");
    cases.push_back({"relative application folder", b});
    b = Block(AGENT_CMD_SOURCE_INFO);
    std::memset(b.data() + PARAM_SOURCE_PATH, 'a', PARAM_SOURCE_PATH_WIDTH);
    cases.push_back({"unterminated source path", b});
    b = Block(AGENT_CMD_WRITE_IMAGE);
    std::memset(b.data() + PARAM_ARG4, 'v', AGENT_TEXT_WIDTH);
    cases.push_back({"unterminated volume name", b});
    // Relative paths would be read or written in the agent's working folder.
    b = Block(11);
    AgentPutText(b.data(), PARAM_RESULT_FILE, AGENT_TEXT_WIDTH, "out");
    cases.push_back({"relative result file", b});
    b = Block(AGENT_CMD_BURN_IMAGE);
    // The image path is relative, while the second argument names the device.
    AgentPutText(b.data(), PARAM_ARG1, AGENT_TEXT_WIDTH, "disc.iso");
    AgentPutText(b.data(), PARAM_ARG2, AGENT_TEXT_WIDTH, "s0");
    cases.push_back({"relative image", b});
    b = Block(AGENT_CMD_WRITE_IMAGE);
    AgentPutText(b.data(), PARAM_ARG1, AGENT_TEXT_WIDTH, "/dvd");
    AgentPutText(b.data(), PARAM_ARG2, AGENT_TEXT_WIDTH, "out.iso");
    cases.push_back({"relative target image", b});
    b = Block(AGENT_CMD_WRITE_IMAGE);
    AgentPutText(b.data(), PARAM_ARG2, AGENT_TEXT_WIDTH, "/out.iso");
    AgentPutText(b.data(), PARAM_ARG5, AGENT_TEXT_WIDTH, "out.iso.Ab12Cd.part");
    cases.push_back({"relative work file", b});
    for (const Case& c : cases) {
        AgentParams p;
        std::string error;
        EXPECT_FALSE(ParseAgentParams(c.block.data(), c.block.size(), &p, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// Drives without a `device` get "s0", "s1" in order of their sections. `kind` accepts a name or a
// numeric code, and `fail` is -1 when absent.
TEST(SimulatedDriveDescription, ReadsDrivesAndRefusesMistakes) {
    std::vector<SimDrive> drives;
    std::string error;
    ASSERT_TRUE(ParseSimDrives("[drive]\nname = A\nkind=DVD+RW DL\nfree=5\nblank=1\ntarget=/t.iso\nspeed=64\n"
                               "fail=50\nejectlog=/e.log\n\n[drive]\nname=B\nkind=0x20000\n",
                               &drives, &error))
        << error;
    ASSERT_EQ(2u, drives.size());
    EXPECT_EQ("s0", drives[0].info.device);
    EXPECT_EQ(DISC_KIND_DVD_PLUS_RW_DL, drives[0].info.discKind);
    EXPECT_EQ(5u, drives[0].info.freeBytes);
    EXPECT_TRUE(drives[0].info.blank);
    EXPECT_EQ("/t.iso", drives[0].target);
    EXPECT_EQ(64, drives[0].speedKiBps);
    EXPECT_EQ(50, drives[0].failPercent);
    EXPECT_EQ("/e.log", drives[0].ejectLog);
    EXPECT_EQ("s1", drives[1].info.device);
    EXPECT_EQ(DISC_KIND_DVD_PLUS_RW, drives[1].info.discKind);
    EXPECT_EQ(-1, drives[1].failPercent);

    // Refused are a key before any section, a drive without a name, an unknown key or kind, a
    // negative size, a failure rate over 100, a bad or repeated device, a blank flag other than 0
    // or 1, an empty eject log, and relative target or log paths.
    for (const char* bad : {"name=outside\n", "[drive]\nkind=DVD+R\n", "[drive]\nname=A\ncolour=red\n",
                            "[drive]\nname=A\nkind=Blu-ray\n", "[drive]\nname=A\nfree=-1\n",
                            "[drive]\nname=A\nfail=101\n", "[drive]\nname=A\ndevice=long\n",
                            "[drive]\nname=A\ndevice=x\n[drive]\nname=B\ndevice=x\n", "[drive]\nname=A\nblank=2\n",
                            "[drive]\nname=A\nejectlog=\n", "[drive]\nname=A\ntarget=disc.iso\n",
                            "[drive]\nname=A\nejectlog=ejects.txt\n"}) {
        EXPECT_FALSE(ParseSimDrives(bad, &drives, &error)) << bad;
    }
}

// The simulated drives refuse a burn as real drives do, so the tests of those paths mean
// something: a drive that only reads, and write-once media already written.
TEST(SimulatedDriveBurnTarget, RefusesWhatARealDriveWouldRefuse) {
    // Write-once media are accepted only when blank, rewritable media are accepted when already
    // written, and a drive that only reads is refused even with a blank disc.
    struct Case {
        const char* kind;
        bool blank, writer, accepted;
    } const cases[] = {
        {"DVD-R", true, true, true},       {"DVD-R", false, true, false},    {"DVD+R", false, true, false},
        {"DVD+R DL", false, true, false},  {"DVD-R DL", false, true, false}, {"DVD+RW", false, true, true},
        {"DVD-RW", true, true, true},      {"DVD+R", true, false, false},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string label = std::string(c.kind) + (c.blank ? " blank" : " written") + (c.writer ? "" : " reader");
        // Each case overwrites the same description file and builds a fresh backend from it.
        WriteWholeFile(dir.file("drives.txt"), std::string("[drive]\nname=D\ndevice=s0\nkind=") + c.kind +
                                                   "\nblank=" + (c.blank ? "1" : "0") + "\nwriter=" +
                                                   (c.writer ? "1" : "0") + "\ntarget=" + dir.file("disc") + "\n");
        std::string error;
        const std::unique_ptr<DriveBackend> drives = MakeSimDriveBackend(dir.file("drives.txt"), &error);
        ASSERT_TRUE(drives) << error;
        BurnTarget target;
        error.clear();
        EXPECT_EQ(c.accepted, drives->Target("s0", &target, &error)) << label << ": " << error;
        // An accepted target leaves the error empty, and a refusal always fills it.
        EXPECT_EQ(c.accepted, error.empty()) << label;
    }
}

// Forty drives are encoded without error, but the table keeps only the first 31 plus a closing
// record, so "d30" is the last drive decoded.
TEST(DriveListFile, RoundTripsAndAlwaysCloses) {
    std::vector<DriveInfo> drives(40);
    for (size_t i = 0; i < drives.size(); ++i) {
        drives[i].device = "d" + std::to_string(i);
        drives[i].displayName = "Drive " + std::to_string(i);
        drives[i].discKind = DISC_KIND_DVD_R;
        drives[i].blank = i % 2 == 0;
    }
    std::string bytes, error;
    ASSERT_TRUE(EncodeDriveList(drives, &bytes, &error));
    EXPECT_EQ(DRIVE_TABLE_COUNT * DRIVE_RECORD_SIZE, bytes.size()) << "31 drives and the closing record";
    std::vector<DriveInfo> back;
    ASSERT_TRUE(DecodeDriveList(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &back, &error));
    ASSERT_EQ(31u, back.size());
    EXPECT_EQ("d30", back[30].device);
    EXPECT_EQ("Drive 30", back[30].displayName);
    EXPECT_TRUE(back[30].blank);

    // An empty list still produces one record, the closing one.
    ASSERT_TRUE(EncodeDriveList({}, &bytes, &error));
    EXPECT_EQ(DRIVE_RECORD_SIZE, bytes.size());

    DriveInfo tooLong;
    tooLong.device = "d100";
    tooLong.displayName = "x";
    // The test expects a device name of "d100" to be refused.
    EXPECT_FALSE(EncodeDriveList({tooLong}, &bytes, &error));
    // A NUL would cut the name in the record; one first in the device name would end the list.
    for (const auto& [device, display] : {std::pair<std::string, std::string>{std::string("\0s", 2), "A"},
                                          {"s1", std::string("Writer\0B", 8)}}) {
        DriveInfo withNul;
        withNul.device = device;
        withNul.displayName = display;
        // The first drive is valid, so the refusal comes from the record holding the NUL.
        EXPECT_FALSE(EncodeDriveList({drives[0], withNul}, &bytes, &error)) << display;
    }

    // A single record filled with 'z' must be refused by the decoder.
    std::string damaged(DRIVE_RECORD_SIZE, 'z');
    EXPECT_FALSE(DecodeDriveList(reinterpret_cast<const unsigned char*>(damaged.data()), damaged.size(), &back,
                                 &error));
}

}  // namespace
