// Burns of an authored DVD folder and of an image to a simulated drive, through the
// worker's burn thread and our disc agent (genisoimage and libburn's stdio pseudo-drive):
// what the drive receives, the progress events, a failing drive, and a stop mid-burn.
#include <dirent.h>
#include <atomic>
#include <thread>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "DVDBurnThread.h"
#include "ISOVolumeName.h"
#include "disc_worker_fixture.h"
#include "dvd_authoring.h"
#include "run_command.h"

namespace {

constexpr const char* VOLUME = "MAVELIN_BURN";

struct IsoEntry {
    long extent;
    long size;
    bool operator==(const IsoEntry& o) const { return extent == o.extent && size == o.size; }
};

// Every file and folder of an image's ISO 9660 tree with its place and size, as isoinfo
// lists them.
std::map<std::string, IsoEntry> IsoTree(const std::string& image) {
    const CommandResult listing = RunCommand({"isoinfo", "-l", "-i", image});
    EXPECT_EQ(0, listing.exitCode) << listing.output;
    std::map<std::string, IsoEntry> tree;
    const std::regex folderLine(R"(^Directory listing of (.*)$)");
    const std::regex entryLine(R"(^\S+\s+\d+\s+\d+\s+\d+\s+(\d+) .*\[\s*(\d+)\s+\d+\]\s+(\S+)\s*$)");
    std::istringstream lines(listing.output);
    std::string line, folder;
    std::smatch m;
    while (std::getline(lines, line)) {
        if (std::regex_match(line, m, folderLine)) {
            folder = m[1];
        } else if (std::regex_match(line, m, entryLine) && m[3] != "." && m[3] != "..") {
            tree[folder + m[3].str()] = {std::stol(m[2]), std::stol(m[1])};
        }
    }
    return tree;
}

std::string ReadAt(const std::string& path, long offset, long size) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(offset);
    std::string data(static_cast<size_t>(size), '\0');
    in.read(&data[0], size);
    return in.gcount() == size ? data : std::string();
}

// True when a running process has `text` in its command line.
bool ProcessMentions(const std::string& text) {
    DIR* proc = opendir("/proc");
    bool found = false;
    while (dirent* e = proc && !found ? readdir(proc) : nullptr) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
        std::string cmdline = ReadWholeFile(std::string("/proc/") + e->d_name + "/cmdline");
        for (char& c : cmdline)
            if (c == '\0') c = ' ';
        const std::string status = ReadWholeFile(std::string("/proc/") + e->d_name + "/stat");
        const bool zombie = status.find(") Z ") != std::string::npos;
        found = !zombie && cmdline.find(text) != std::string::npos;
    }
    if (proc) closedir(proc);
    return found;
}

class Burning : public DiscWorkerFixture {
protected:
    void SetUp() override {
        // The folder's name holds ".iso": what decides is what the source is on disk.
        m_folder = Path("Disc.iso folder");
        std::string log;
        DvdClipSpec spec;
        spec.seconds = 1;
        ASSERT_TRUE(AuthorDvdFolder(m_dir.path(), m_folder, spec, &log)) << log;
        m_reference = Path("reference.img");
        const CommandResult made = RunCommand({"genisoimage", "-dvd-video", "-input-charset", "utf-8", "-V", VOLUME,
                                               "-o", m_reference, m_folder});
        ASSERT_EQ(0, made.exitCode) << made.output;
        worker->Handler().SetStartLimitMs(30000);
    }

    // A blank DVD+R in a simulated writer that writes into "disc" at `speedKiBps`.
    void InsertBlankDisc(int speedKiBps, int failPercent = -1) {
        DescribeDisc("DVD+R", 4700000000ull, true,
                     "target=" + Path("disc") + "\nspeed=" + std::to_string(speedKiBps) +
                         "\nfail=" + std::to_string(failPercent) + "\n");
        ChooseWriter();
        Pump();
        events.clear();
    }

    void Burn(const std::string& source) {
        worker->SetSourcePath(source);
        worker->StartBurnProcess(VOLUME);
    }

    std::vector<int> BurnProgress() const {
        std::vector<int> values;
        for (const RecordedEvent& e : events)
            if (e.code == EVT_BURN_PROGRESS) values.push_back(e.value);
        return values;
    }
    bool Ended() const {
        const std::vector<int> v = BurnProgress();
        return !v.empty() && (v.back() == 101 || v.back() == -1);
    }

    // Percentages that never fall, then 101 once.
    void ExpectRisingTo101() {
        const std::vector<int> values = BurnProgress();
        ASSERT_FALSE(values.empty());
        EXPECT_EQ(101, values.back());
        int last = 0;
        for (size_t i = 0; i + 1 < values.size(); ++i) {
            EXPECT_GE(values[i], last) << "event " << i;
            EXPECT_GE(values[i], 0);
            EXPECT_LE(values[i], 99);
            last = values[i];
        }
    }

    // The disc holds the image genisoimage makes of the folder: the same tree at the same
    // places, each file's bytes those of the folder.
    void ExpectDiscHoldsTheFolder() {
        const std::string disc = Path("disc");
        const std::map<std::string, IsoEntry> tree = IsoTree(disc);
        EXPECT_EQ(IsoTree(m_reference), tree);
        EXPECT_EQ(ReadWholeFile(m_reference).size(), ReadWholeFile(disc).size());
        int files = 0;
        for (const auto& [name, entry] : tree) {
            const std::string source = m_folder + name.substr(0, name.find(';'));
            if (name.find(';') == std::string::npos) continue;
            ++files;
            EXPECT_EQ(ReadWholeFile(source), ReadAt(disc, entry.extent * 2048, entry.size)) << name;
        }
        EXPECT_GE(files, 4);
        char name[ISO_VOLUME_NAME_SIZE];
        ASSERT_EQ(0, RadAzazUvoziGetISOVolumnName(disc.c_str(), name));
        EXPECT_STREQ(VOLUME, name);
    }

    std::string m_folder;
    std::string m_reference;
};

TEST_F(Burning, FolderBurnsAsTheImageGenisoimageMakesWithRisingProgress) {
    InsertBlankDisc(400);
    Burn(m_folder);
    ASSERT_TRUE(PumpUntil([&] { return Ended(); }));
    ExpectRisingTo101();
    EXPECT_GE(BurnProgress().size(), 2u) << "a burn of seconds reports on its way";
    ExpectDiscHoldsTheFolder();
    EXPECT_EQ(0, worker->CurProgress()) << "the progress model is closed after success";
}

TEST_F(Burning, ImageBurnsByteForByte) {
    InsertBlankDisc(0);
    Burn(m_reference);  // no ".iso" in its name: it is an image because it is a file
    ASSERT_TRUE(PumpUntil([&] { return Ended(); }));
    ExpectRisingTo101();
    EXPECT_EQ(ReadWholeFile(m_reference), ReadWholeFile(Path("disc")));
    // The next burn of the same worker runs on a fresh thread.
    Pump();
    events.clear();
    Burn(m_folder);
    ASSERT_TRUE(PumpUntil([&] { return Ended(); }));
    ExpectRisingTo101();
    ExpectDiscHoldsTheFolder();
}

TEST_F(Burning, FailingDriveEndsWithMinusOne) {
    InsertBlankDisc(0, 50);
    Burn(m_reference);
    ASSERT_TRUE(PumpUntil([&] { return Ended(); }));
    EXPECT_EQ(-1, BurnProgress().back());
    for (int v : BurnProgress()) EXPECT_NE(101, v);
}

TEST_F(Burning, SourceThatIsNoDvdFailsBeforeAnyBurn) {
    InsertBlankDisc(0);
    WriteWholeFile(Path("notes.txt"), "not a DVD");
    Burn(Path("notes.txt"));
    ASSERT_TRUE(PumpUntil([&] { return Ended(); }));
    EXPECT_EQ(std::vector<int>{-1}, BurnProgress());
    EXPECT_EQ("", ReadWholeFile(Path("disc")));
}

TEST_F(Burning, FolderBecomesAnImageFileButAFolderDestinationBurnsNothing) {
    const std::string image = Path("out.iso");
    ASSERT_TRUE(worker->SetDstInfo(2, image.c_str()));
    Burn(m_folder);
    ASSERT_TRUE(PumpUntil([&] { return Ended(); }));
    ExpectRisingTo101();
    char name[ISO_VOLUME_NAME_SIZE];
    ASSERT_EQ(0, RadAzazUvoziGetISOVolumnName(image.c_str(), name));
    EXPECT_STREQ(VOLUME, name);
    EXPECT_EQ(IsoTree(m_reference), IsoTree(image));

    // Keeping the DVD folder is the generation's business: a burn to a folder is refused
    // rather than reported as done.
    Pump();
    events.clear();
    ASSERT_TRUE(worker->SetDstInfo(1, Path("kept").c_str()));
    Burn(m_folder);
    ASSERT_TRUE(PumpUntil([&] { return Ended(); }));
    EXPECT_EQ(std::vector<int>{-1}, BurnProgress());
}

TEST_F(Burning, StopMidBurnLeavesNoProcessAndNoFurtherEvent) {
    InsertBlankDisc(32);  // some thirty seconds for the image of the folder
    Burn(m_folder);
    ASSERT_TRUE(PumpUntil([&] { return worker->Burn().agentPid > 0 && !BurnProgress().empty(); }));
    const int agent = worker->Burn().agentPid;
    ASSERT_TRUE(ProcessMentions(m_folder)) << "genisoimage should be streaming the folder";

    worker->EndBurnProcess();
    EXPECT_TRUE(ProcessGone(agent));
    // genisoimage dies with the agent; the kernel may take a moment to deliver that.
    EXPECT_TRUE(PumpUntil([&] { return !ProcessMentions(m_folder); }));
    Pump();
    const size_t seen = events.size();
    for (int v : BurnProgress()) {
        EXPECT_NE(101, v);
        EXPECT_NE(-1, v);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Pump();
    EXPECT_EQ(seen, events.size());
    EXPECT_EQ(-1, worker->Burn().agentPid);
    EXPECT_FALSE(worker->Burn().running);
}

// Where a stop lands against the start of the burn, which another thread makes (as the
// generation thread does at the end of a build): before it, at the same moment, or once
// the agent burns. The stop sets the job's stop word and then ends the burn, as the
// progress dialog's stop does.
enum class StopMoment { BeforeTheStart, AtTheStart, DuringTheBurn };

class BurnStopRace : public Burning, public testing::WithParamInterface<StopMoment> {
protected:
    void Stop() {
        m_stopped = true;
        worker->EndBurnProcess();
    }

    // One start on a thread of its own and one stop at the moment the case names; then no
    // burn runs, no agent or genisoimage is left, and neither 101 nor -1 arrives.
    void Race(StopMoment moment) {
        Pump();
        events.clear();
        m_stopped = false;
        std::atomic<bool> go{false};
        std::thread starter([&] {
            while (!go) std::this_thread::yield();
            worker->StartBurnProcess(VOLUME, std::string(), &m_stopped);
        });
        if (moment == StopMoment::BeforeTheStart) Stop();
        go = true;
        if (moment == StopMoment::AtTheStart) Stop();
        starter.join();
        if (moment == StopMoment::DuringTheBurn) {
            ASSERT_TRUE(PumpUntil([&] { return worker->Burn().agentPid > 0; }));
            Stop();
        }
        if (moment == StopMoment::BeforeTheStart) {
            EXPECT_FALSE(worker->Burn().started) << "a stopped job burns nothing";
        }
        const CDVDCopyWorker::BurnState after = worker->Burn();
        EXPECT_FALSE(after.running);
        EXPECT_EQ(-1, after.agentPid);
        EXPECT_TRUE(PumpUntil([&] { return !ProcessMentions(m_folder); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Pump();
        for (int v : BurnProgress()) {
            EXPECT_NE(101, v);
            EXPECT_NE(-1, v);
        }
    }

    std::atomic<bool> m_stopped{false};
};

TEST_P(BurnStopRace, AStopEitherKeepsTheBurnFromStartingOrEndsIt) {
    InsertBlankDisc(32);  // slow enough that a burn that was not stopped is still running
    worker->SetSourcePath(m_folder);
    // A race is won one way or the other: the same moment is met several times.
    const int rounds = GetParam() == StopMoment::AtTheStart ? 8 : 1;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Race(GetParam());
    }
}

std::string MomentName(const testing::TestParamInfo<StopMoment>& info) {
    const char* const names[] = {"BeforeTheStart", "AtTheStart", "DuringTheBurn"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Moments, BurnStopRace,
                         testing::Values(StopMoment::BeforeTheStart, StopMoment::AtTheStart,
                                         StopMoment::DuringTheBurn),
                         MomentName);

}  // namespace
