// vidconvert given a DVD title (".ifo"), as the authoring engine starts it: the title
// converts whole at its own length with every picture, over VOB files split anywhere on a
// sector and over cells that restart their clock, -ss and -t keep their meaning, and
// damaged titles, an early-leaving ffmpeg and a stop end both processes with a clear verdict.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "ChildSpawn.h"
#include "av_sync_measure.h"
#include "counter_clip.h"
#include "dvd_authoring.h"
#include "run_command.h"
#include "temp_dir.h"
#include "test_bundle.h"

namespace {

constexpr int kSectorSize = 2048;
// A verdict on a damaged title must come long before this.
constexpr int kVerdictSeconds = 60;

std::string VidConvert() { return BuildBundleDir() + "/Contents/MacOS/vidconvert"; }

// The engine's command for a PAL 16:9 title in low quality, with extra words before -@.
std::vector<std::string> ConvertCommand(const std::string& ifo, const std::string& m2v, const std::string& ac3,
                                        const std::vector<std::string>& extra = {}) {
    std::vector<std::string> words = {VidConvert(), "-y", "-i", ifo, "-f", "mpeg1video", "-vcodec", "mpeg2video",
                                      "-b", "3145728", "-r", "25", "-s", "720x576", "-aspect", "16:9", "-qmin", "2",
                                      "-qmax", "31", "-qscale", "5", m2v, "-f", "ac3", "-ac", "2", "-r", "25",
                                      "-ar", "48000", "-ab", "128", ac3};
    words.insert(words.end(), extra.begin(), extra.end());
    words.push_back("-@");
    return words;
}

// Seconds of a converted stream: pictures counted at 25 a second, sound by its length.
double VideoSeconds(const std::string& m2v) {
    const CommandResult r = RunCommand({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
                                        "-show_entries", "stream=nb_read_frames", "-of", "csv=p=0", m2v});
    return r.exitCode == 0 ? std::atof(r.output.c_str()) / 25.0 : -1;
}

double AudioSeconds(const std::string& ac3) {
    const CommandResult r =
        RunCommand({"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", ac3});
    return r.exitCode == 0 ? std::atof(r.output.c_str()) : -1;
}

class DvdTitleConvert : public testing::Test {
protected:
    // Authors an NTSC 4:3 folder with sound under the work folder; its title set's IFO.
    std::string Author(const DvdClipSpec& spec) {
        std::string log;
        EXPECT_TRUE(AuthorDvdFolder(work.path(), work.file("dvd"), spec, &log)) << log;
        return work.file("dvd/VIDEO_TS/VTS_01_0.IFO");
    }
    static DvdClipSpec Ntsc(double seconds) {
        DvdClipSpec spec;
        spec.pal = false;
        spec.width = 352;
        spec.height = 240;
        spec.seconds = seconds;
        return spec;
    }
    std::string Vob(int n) const { return work.file("dvd/VIDEO_TS/VTS_01_" + std::to_string(n) + ".VOB"); }

    TempDir work;
};

TEST_F(DvdTitleConvert, ConvertsTheTitleWholeAtItsLengthWithItsSound) {
    const std::string ifo = Author(Ntsc(4));
    const CommandResult r = RunCommand(ConvertCommand(ifo, work.file("t.m2v"), work.file("t.ac3")));
    ASSERT_EQ(0, r.exitCode) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("|Time>>> ")) << "progress lines as for any source\n" << r.output;
    EXPECT_NEAR(4.0, VideoSeconds(work.file("t.m2v")), 0.1);
    EXPECT_NEAR(4.0, AudioSeconds(work.file("t.ac3")), 0.1);
}

// libdvdread numbers a title's sectors as one run over VTS_01_1.VOB, VTS_01_2.VOB, ...: a
// VOB cut in two on a sector boundary is the same title, and converts to the same bytes.
TEST_F(DvdTitleConvert, ATitleSplitOverTwoVobFilesConvertsWhole) {
    const std::string ifo = Author(Ntsc(4));
    ASSERT_EQ(0, RunCommand(ConvertCommand(ifo, work.file("whole.m2v"), work.file("whole.ac3"))).exitCode);

    const std::string vob = ReadWholeFile(Vob(1));
    ASSERT_EQ(0u, vob.size() % kSectorSize);
    const size_t cut = vob.size() / kSectorSize / 3 * kSectorSize;  // inside the title, on a sector
    WriteWholeFile(Vob(1), vob.substr(0, cut));
    WriteWholeFile(Vob(2), vob.substr(cut));
    const CommandResult r = RunCommand(ConvertCommand(ifo, work.file("split.m2v"), work.file("split.ac3")));
    ASSERT_EQ(0, r.exitCode) << r.output;
    EXPECT_NEAR(4.0, VideoSeconds(work.file("split.m2v")), 0.1);
    EXPECT_TRUE(ReadWholeFile(work.file("whole.m2v")) == ReadWholeFile(work.file("split.m2v")));
    EXPECT_TRUE(ReadWholeFile(work.file("whole.ac3")) == ReadWholeFile(work.file("split.ac3")));
}

// Two source files authored into one title each start their clock near zero: the second
// cell plays after the first, not over it.
TEST_F(DvdTitleConvert, CellsThatRestartTheirClockPlayOneAfterTheOther) {
    DvdClipSpec spec = Ntsc(3);
    spec.cellsPerTitle = 2;
    const std::string ifo = Author(spec);
    const CommandResult r = RunCommand(ConvertCommand(ifo, work.file("t.m2v"), work.file("t.ac3")));
    ASSERT_EQ(0, r.exitCode) << r.output;
    EXPECT_NEAR(6.0, VideoSeconds(work.file("t.m2v")), 0.1);
    EXPECT_NEAR(6.0, AudioSeconds(work.file("t.ac3")), 0.1);
}

// A kept segment: -ss and -t pick the part of the title; ffmpeg leaves before the title's
// end, and the writer of the title must not be stopped dead or left waiting by that.
TEST_F(DvdTitleConvert, StartAndLengthPickThePartOfTheTitle) {
    DvdClipSpec spec = Ntsc(6);
    spec.flashAt = 3.0;
    const std::string ifo = Author(spec);
    bool timedOut = false;
    const CommandResult r = RunCommandWithin(
        ConvertCommand(ifo, work.file("t.m2v"), work.file("t.ac3"), {"-ss", "00:00:02", "-t", "2"}), kVerdictSeconds,
        &timedOut);
    ASSERT_FALSE(timedOut);
    ASSERT_EQ(0, r.exitCode) << r.output;
    EXPECT_NEAR(2.0, VideoSeconds(work.file("t.m2v")), 0.1);
    EXPECT_NEAR(2.0, AudioSeconds(work.file("t.ac3")), 0.1);

    // The flash and the beep at 3 s of the title come 1 s into the segment, together, once
    // multiplexed as a build does.
    const CommandResult mplex =
        RunCommand({"mplex", "-v", "0", "-f", "8", "-o", work.file("t.mpg"), work.file("t.m2v"), work.file("t.ac3")});
    ASSERT_EQ(0, mplex.exitCode) << mplex.output;
    double flash = 0, beep = 0;
    std::string log;
    ASSERT_TRUE(MeasureFlashAndBeep(work.file("t.mpg"), &flash, &beep, &log)) << log;
    EXPECT_NEAR(1.0, flash, 0.05);
    EXPECT_NEAR(flash, beep, 0.04);
}

// A title built from our own conversion, multiplexed and authored as a build does, and
// read back as a DVD title source: every picture of the clip comes back once, in order,
// up to the very last ones.
struct RoundTripCase {
    const char* name;
    const ClipStandard* standard;
    int frames;
};

const RoundTripCase kRoundTrips[] = {{"Pal", &kCounterPal, 75}, {"Ntsc", &kCounterNtsc, 90}};

class DvdTitleRoundTrip : public DvdTitleConvert, public testing::WithParamInterface<RoundTripCase> {};

void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.name; }

TEST_P(DvdTitleRoundTrip, EveryPictureComesBackOnceInOrder) {
    const ClipStandard& s = *GetParam().standard;
    const int frames = GetParam().frames;
    std::string log;
    ASSERT_TRUE(MakeCounterClip(work.file("clip.mp4"), s, frames, &log)) << log;
    CommandResult r = RunCommand(CounterConvertCommand(work.file("clip.mp4"), work.file("built.m2v"),
                                                       work.file("built.ac3"), s));
    ASSERT_EQ(0, r.exitCode) << r.output;
    ASSERT_TRUE(AuthorDvdFromStreams(work.file("built.m2v"), work.file("built.ac3"), work.file("built.mpg"),
                                     work.file("dvd"), s.pal, &log))
        << log;
    {
        SCOPED_TRACE("the authored title");
        ExpectCountingFrom(ReadCounterPictures(Vob(1), s.height, work.file("raw.gray")), 0, frames);
    }

    r = RunCommand(
        CounterConvertCommand(work.file("dvd/VIDEO_TS/VTS_01_0.IFO"), work.file("t.m2v"), work.file("t.ac3"), s));
    ASSERT_EQ(0, r.exitCode) << r.output;
    SCOPED_TRACE("the title converted");
    ExpectCountingFrom(ReadCounterPictures(work.file("t.m2v"), s.height, work.file("raw.gray")), 0, frames);
}

INSTANTIATE_TEST_SUITE_P(Standards, DvdTitleRoundTrip, testing::ValuesIn(kRoundTrips),
                         [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

struct DamageCase {
    const char* name;
    void (*damage)(const std::string& ifo, const std::string& vob);
    const char* message;  // part of vidconvert's line on standard error
};

const DamageCase kDamages[] = {
    {"IfoTablesOverwritten",
     [](const std::string& ifo, const std::string&) {
         std::string bytes = ReadWholeFile(ifo);
         for (size_t i = 0x80; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
         WriteWholeFile(ifo, bytes);
     },
     "its IFO file is damaged"},
    {"VobMissing", [](const std::string&, const std::string& vob) { ::unlink(vob.c_str()); },
     "its VOB files are missing"},
    {"VobCutShort",
     [](const std::string&, const std::string& vob) {
         WriteWholeFile(vob, ReadWholeFile(vob).substr(0, 40 * kSectorSize));
     },
     "is cut short"},
    {"VobSectorsOverwritten",
     [](const std::string&, const std::string& vob) {
         std::string bytes = ReadWholeFile(vob);
         for (size_t i = 60 * kSectorSize; i < 64 * kSectorSize && i < bytes.size(); ++i) bytes[i] = 0;
         WriteWholeFile(vob, bytes);
     },
     "is damaged"},
};

class DamagedDvdTitle : public DvdTitleConvert, public testing::WithParamInterface<DamageCase> {};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

TEST_P(DamagedDvdTitle, FailsWithAClearLineInBoundedTime) {
    const std::string ifo = Author(Ntsc(4));
    GetParam().damage(ifo, Vob(1));
    bool timedOut = false;
    const auto start = std::chrono::steady_clock::now();
    const CommandResult r =
        RunCommandWithin(ConvertCommand(ifo, work.file("t.m2v"), work.file("t.ac3")), kVerdictSeconds, &timedOut);
    ASSERT_FALSE(timedOut) << r.output;
    EXPECT_NE(0, r.exitCode) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("the DVD title '" + ifo + "'")) << r.output;
    EXPECT_NE(std::string::npos, r.output.find(GetParam().message)) << r.output;
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 30);
    EXPECT_FALSE(ProcessMentioning(work.path())) << "ffmpeg outlived vidconvert";
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedDvdTitle, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// ffmpeg fails at once (its output cannot be made) while the title is still being written.
TEST_F(DvdTitleConvert, AnFfmpegThatFailsEarlyEndsTheConversion) {
    const std::string ifo = Author(Ntsc(4));
    bool timedOut = false;
    const CommandResult r = RunCommandWithin(
        ConvertCommand(ifo, work.file("missing/t.m2v"), work.file("missing/t.ac3")), kVerdictSeconds, &timedOut);
    ASSERT_FALSE(timedOut) << r.output;
    EXPECT_NE(0, r.exitCode) << r.output;
    EXPECT_FALSE(ProcessMentioning(work.path()));
}

// A stop ends ffmpeg and the title's writer with it; a SIGKILL reaches ffmpeg as its
// parent-death signal.
TEST_F(DvdTitleConvert, AStopEndsBothProcesses) {
    const std::string ifo = Author(Ntsc(40));
    for (int signalNumber : {SIGTERM, SIGKILL}) {
        ChildSpawnOptions options;
        options.pipeStderr = false;
        options.dieWithParent = false;
        SpawnedChild child;
        std::string error;
        ASSERT_TRUE(SpawnChild(ConvertCommand(ifo, work.file("t.m2v"), work.file("t.ac3")), options, &child, &error))
            << error;
        char buffer[256];
        ASSERT_GT(read(child.stdoutFd, buffer, sizeof buffer), 0);
        EXPECT_EQ(std::string(buffer, 9), "|Time>>> ");
        const auto stopped = std::chrono::steady_clock::now();
        kill(child.pid, signalNumber);
        int status = 0;
        ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
        EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "signal " << signalNumber;
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - stopped).count(), 5);
        for (int i = 0; i < 100 && ProcessMentioning(work.path()); ++i) usleep(20 * 1000);
        EXPECT_FALSE(ProcessMentioning(work.path())) << "signal " << signalNumber;
        close(child.stdoutFd);
    }
}

}  // namespace
