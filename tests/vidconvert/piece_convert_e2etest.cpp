// A title converted in pieces side by side, as vidconvert does for a long title: short
// clips stand in for long ones through vidconvert's test knob for the shortest piece. The
// clip's pictures carry their own number as a row of black and white blocks and flash
// every ten seconds while the sound beeps, so the joined stream shows whether a picture
// was lost, repeated or moved at a seam, and whether picture and sound still meet.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ChildSpawn.h"
#include "counter_clip.h"
#include "dvd_checker.h"
#include "run_command.h"
#include "temp_dir.h"
#include "test_bundle.h"

namespace {

constexpr char kMinPieceKnob[] = "MAVELIN_VIDCONVERT_MIN_PIECE_SECONDS";

// Seconds into the sound at which each beep starts (after at least half a second of quiet).
std::vector<double> BeepStarts(const std::string& ac3, const std::string& scratch) {
    const CommandResult r = RunCommand({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-i", ac3,
                                        "-ac", "1", "-ar", "48000", "-f", "s16le", scratch});
    if (r.exitCode != 0) return {};
    const std::string raw = ReadWholeFile(scratch);
    std::vector<double> starts;
    size_t quiet = 48000;
    for (size_t i = 0; i + 1 < raw.size(); i += 2) {
        int16_t sample;
        memcpy(&sample, raw.data() + i, 2);
        if (std::abs(sample) > 4000) {
            if (quiet >= 24000) starts.push_back(static_cast<double>(i / 2) / 48000.0);
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    return starts;
}

// What an elementary stream's headers say, start code by start code.
struct StreamLayout {
    int sequenceHeaders = 0;
    bool sameSequenceHeaders = true;
    std::vector<int> gopLengths;
    std::vector<bool> closed;
    std::vector<long long> gopTimecodeFrames;  // each group's time code as a picture count
    bool temporalReferencesInOrder = true;    // each group's references are 0..n-1
};

StreamLayout ReadLayout(const std::string& m2v, int perSecond) {
    StreamLayout layout;
    std::string firstSequence;
    std::vector<int> refs;
    const auto closeGroup = [&] {
        if (layout.closed.size() > layout.gopLengths.size()) {
            layout.gopLengths.push_back(static_cast<int>(refs.size()));
            std::vector<bool> seen(refs.size(), false);
            for (int r : refs) {
                if (r < 0 || r >= static_cast<int>(refs.size()) || seen[static_cast<size_t>(r)])
                    layout.temporalReferencesInOrder = false;
                else
                    seen[static_cast<size_t>(r)] = true;
            }
        }
        refs.clear();
    };
    const auto byte = [&](size_t i) { return i < m2v.size() ? static_cast<uint8_t>(m2v[i]) : 0; };
    for (size_t i = 0; i + 8 < m2v.size(); ++i) {
        if (byte(i) != 0 || byte(i + 1) != 0 || byte(i + 2) != 1) continue;
        const uint8_t code = byte(i + 3);
        if (code == 0xB3) {
            ++layout.sequenceHeaders;
            const std::string fields = m2v.substr(i + 4, 8);  // size, aspect, rate, bit rate, buffer size
            if (firstSequence.empty()) firstSequence = fields;
            if (fields != firstSequence) layout.sameSequenceHeaders = false;
        } else if (code == 0xB8) {
            closeGroup();
            const uint32_t bits = (uint32_t(byte(i + 4)) << 24) | (uint32_t(byte(i + 5)) << 16) |
                                  (uint32_t(byte(i + 6)) << 8) | byte(i + 7);
            const long long hours = (bits >> 26) & 31, minutes = (bits >> 20) & 63, seconds = (bits >> 13) & 63,
                            pictures = (bits >> 7) & 63;
            layout.gopTimecodeFrames.push_back(((hours * 60 + minutes) * 60 + seconds) * perSecond + pictures);
            layout.closed.push_back(((bits >> 6) & 1) != 0);
        } else if (code == 0x00) {
            refs.push_back((byte(i + 4) << 2) | (byte(i + 5) >> 6));
        }
    }
    closeGroup();
    return layout;
}

// The picture numbers where the pieces start, from vidconvert's line naming them.
std::vector<long long> PieceStarts(const std::string& output) {
    const std::string marker = "pieces side by side, from pictures";
    const size_t at = output.find(marker);
    std::vector<long long> starts;
    if (at == std::string::npos) return starts;
    const char* p = output.c_str() + at + marker.size();
    while (*p == ' ') {
        char* end = nullptr;
        starts.push_back(std::strtoll(p, &end, 10));
        p = end;
    }
    return starts;
}

std::vector<double> ProgressSeconds(const std::string& output) {
    std::vector<double> seconds;
    for (size_t at = output.find("|Time>>> "); at != std::string::npos; at = output.find("|Time>>> ", at + 1))
        seconds.push_back(std::atof(output.c_str() + at + 9));
    return seconds;
}

class PieceConvert : public testing::Test {
protected:
    // The shortest piece vidconvert makes, in seconds: given to each vidconvert in its own
    // environment, never set in ours (other threads of the test program read it).
    std::string minPiece = "6";
    ChildVariables Knob() const { return {{kMinPieceKnob, minPiece}}; }
    CommandResult Convert(const std::vector<std::string>& argv) const { return RunCommand(argv, Knob()); }

    // Converts `source` in pieces; checks the stream and returns its pictures.
    std::vector<CounterPicture> ConvertInPieces(const std::string& source, const ClipStandard& s,
                                                const std::vector<std::string>& extra, long long expectedPictures) {
        const CommandResult r =
            Convert(CounterConvertCommand(source, work.file("t.m2v"), work.file("t.ac3"), s, extra));
        EXPECT_EQ(0, r.exitCode) << r.output;
        const std::vector<long long> starts = PieceStarts(r.output);
        EXPECT_GE(starts.size(), 2u) << r.output;
        for (long long start : starts) EXPECT_EQ(0, start % s.gop) << "pieces begin a group of pictures";

        // Progress counts all pieces' pictures together and never goes back.
        const std::vector<double> progress = ProgressSeconds(r.output);
        EXPECT_FALSE(progress.empty());
        for (size_t i = 1; i < progress.size(); ++i) EXPECT_LE(progress[i - 1], progress[i]) << i;
        if (!progress.empty()) {
            EXPECT_NEAR(expectedPictures / s.framesPerSecond, progress.back(), 0.1);
        }

        // One legal stream: the same sequence header throughout, closed groups where the
        // pieces meet, none longer than the standard allows, references and time codes going on.
        const StreamLayout layout = ReadLayout(ReadWholeFile(work.file("t.m2v")), s.pal ? 25 : 30);
        EXPECT_GE(layout.sequenceHeaders, static_cast<int>(starts.size()));
        EXPECT_TRUE(layout.sameSequenceHeaders);
        EXPECT_TRUE(layout.temporalReferencesInOrder);
        long long picture = 0;
        for (size_t g = 0; g < layout.gopLengths.size(); ++g) {
            EXPECT_LE(layout.gopLengths[g], s.gop) << "group " << g;
            EXPECT_EQ(picture, layout.gopTimecodeFrames[g]) << "group " << g;
            for (long long start : starts) {
                if (start == picture) {
                    EXPECT_TRUE(layout.closed[g]) << "group at piece start " << start;
                }
            }
            picture += layout.gopLengths[g];
        }
        EXPECT_EQ(expectedPictures, picture);

        // No piece file stays behind.
        for (size_t i = 1; i < starts.size() + 1; ++i)
            EXPECT_FALSE(PathExists(work.file("t.m2v.piece" + std::to_string(i))));
        return ReadCounterPictures(work.file("t.m2v"), s.height, work.file("raw.gray"));
    }

    // The converted title multiplexed and authored as a build does, read back through
    // libdvdread: its playing time.
    double AuthorAndReadBack(const ClipStandard& s) {
        const CommandResult mplex = RunCommand({"mplex", "-f", "8", "-o", work.file("t.mpg"), work.file("t.m2v"),
                                                work.file("t.ac3")});
        EXPECT_EQ(0, mplex.exitCode) << mplex.output;
        EXPECT_NE(std::string::npos, mplex.output.find("no under-runs detected")) << mplex.output;
        const std::string folder = work.file("dvd");
        for (const auto& argv : {std::vector<std::string>{"dvdauthor", "-o", folder, "-t", work.file("t.mpg")},
                                 std::vector<std::string>{"dvdauthor", "-o", folder, "-T"}}) {
            const CommandResult r = RunCommand(argv, {{"VIDEO_FORMAT", s.pal ? "PAL" : "NTSC"}});
            EXPECT_EQ(0, r.exitCode) << r.output;
        }
        const DvdContents dvd = ReadDvd(folder);
        EXPECT_TRUE(dvd.ok) << dvd.error;
        return dvd.ok && !dvd.titles.empty() ? dvd.titles[0].seconds : -1;
    }

    TempDir work;
};

// The last flash and the last beep start together, to within one picture.
void ExpectFlashMeetsBeep(const std::vector<CounterPicture>& pictures, const std::vector<double>& beeps,
                          const ClipStandard& s) {
    long long lastFlash = -1;
    for (size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i].flash && (i == 0 || !pictures[i - 1].flash)) lastFlash = static_cast<long long>(i);
    ASSERT_GE(lastFlash, s.flashEvery) << "a flash after the first seam";
    ASSERT_FALSE(beeps.empty());
    EXPECT_NEAR(lastFlash / s.framesPerSecond, beeps.back(), 1.0 / s.framesPerSecond);
}

struct WholeCase {
    const char* name;
    const ClipStandard* standard;
    int frames;          // about 20 s
    const char* source;  // its name: MP4, or an MPEG program stream, whose clock may jump
};
const WholeCase kWholeCases[] = {{"Pal", &kCounterPal, 525, "clip.mp4"},
                                 {"Ntsc", &kCounterNtsc, 600, "clip.mp4"},
                                 {"PalProgramStream", &kCounterPal, 525, "clip.mpg"}};

class PieceConvertWhole : public PieceConvert, public testing::WithParamInterface<WholeCase> {};

void PrintTo(const WholeCase& c, std::ostream* out) { *out << c.name; }

TEST_P(PieceConvertWhole, EveryPictureOnceInOrderInOneLegalStreamInSyncWithTheSound) {
    const ClipStandard& s = *GetParam().standard;
    const int expected = GetParam().frames;
    std::string log;
    ASSERT_TRUE(MakeCounterClip(work.file(GetParam().source), s, expected, &log)) << log;
    const std::vector<CounterPicture> pictures = ConvertInPieces(work.file(GetParam().source), s, {}, expected);
    ExpectCountingFrom(pictures, 0, expected);
    ExpectFlashMeetsBeep(pictures, BeepStarts(work.file("t.ac3"), work.file("raw.pcm")), s);
    EXPECT_NEAR(expected / s.framesPerSecond, AuthorAndReadBack(s), 0.5);
}

INSTANTIATE_TEST_SUITE_P(Standards, PieceConvertWhole, testing::ValuesIn(kWholeCases),
                         [](const testing::TestParamInfo<WholeCase>& info) { return std::string(info.param.name); });

// A kept part of the source: the pieces count from its start.
TEST_F(PieceConvert, ATrimmedTitleKeepsItsPartInPieces) {
    std::string log;
    ASSERT_TRUE(MakeCounterClip(work.file("clip.mp4"), kCounterPal, 26 * 25, &log)) << log;
    const std::vector<CounterPicture> pictures =
        ConvertInPieces(work.file("clip.mp4"), kCounterPal, {"-ss", "00:00:03", "-t", "21"}, 21 * 25);
    ExpectCountingFrom(pictures, 3 * 25, 21 * 25);
    // The source flashes at 10 s and 20 s: 7 s and 17 s into the part.
    ExpectFlashMeetsBeep(pictures, BeepStarts(work.file("t.ac3"), work.file("raw.pcm")), kCounterPal);
    EXPECT_NEAR(21.0, AuthorAndReadBack(kCounterPal), 0.5);
}

// A DVD title reaches every piece through its own reading of the title: the pieces show
// the pictures the title shows converted in one piece.
TEST_F(PieceConvert, ADvdTitleConvertsInPieces) {
    std::string log;
    ASSERT_TRUE(MakeCounterClip(work.file("clip.mp4"), kCounterNtsc, 480, &log)) << log;
    // The title authored from the clip converted in one piece.
    minPiece = "1000";
    ASSERT_EQ(0, Convert(
                     CounterConvertCommand(work.file("clip.mp4"), work.file("t.m2v"), work.file("t.ac3"), kCounterNtsc))
                     .exitCode);
    ASSERT_GT(AuthorAndReadBack(kCounterNtsc), 15);
    const std::string ifo = work.file("dvd/VIDEO_TS/VTS_01_0.IFO");
    ASSERT_EQ(
        0, Convert(CounterConvertCommand(ifo, work.file("one.m2v"), work.file("one.ac3"), kCounterNtsc)).exitCode);
    const std::vector<CounterPicture> whole =
        ReadCounterPictures(work.file("one.m2v"), kCounterNtsc.height, work.file("raw.gray"));
    ASSERT_GT(whole.size(), 470u);

    minPiece = "6";
    const std::vector<CounterPicture> pictures =
        ConvertInPieces(ifo, kCounterNtsc, {}, static_cast<long long>(whole.size()));
    ASSERT_EQ(whole.size(), pictures.size());
    for (size_t i = 0; i < whole.size(); ++i) ASSERT_EQ(whole[i].counter, pictures[i].counter) << "picture " << i;
    ExpectFlashMeetsBeep(pictures, BeepStarts(work.file("t.ac3"), work.file("raw.pcm")), kCounterNtsc);
}

// A piece that cannot write its file fails the title with its reason; the others end with it.
TEST_F(PieceConvert, AFailingPieceFailsTheTitleAndEndsTheOthers) {
    std::string log;
    ASSERT_TRUE(MakeCounterClip(work.file("clip.mp4"), kCounterPal, 525, &log)) << log;
    ASSERT_EQ(0, ::mkdir(work.file("t.m2v.piece2").c_str(), 0755));
    const CommandResult r =
        Convert(CounterConvertCommand(work.file("clip.mp4"), work.file("t.m2v"), work.file("t.ac3"), kCounterPal));
    EXPECT_NE(0, r.exitCode) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("vidconvert: the conversion of the video's piece 3 of")) << r.output;
    EXPECT_FALSE(ProcessMentioning(work.path()));
    EXPECT_FALSE(PathExists(work.file("t.m2v.piece1")));
}

// A stop ends every piece at once, and their files go.
TEST_F(PieceConvert, AStopEndsEveryPiece) {
    std::string log;
    ASSERT_TRUE(MakeCounterClip(work.file("clip.mp4"), kCounterPal, 1000, &log)) << log;
    ChildSpawnOptions options;
    options.pipeStderr = false;
    options.dieWithParent = false;
    options.environment = Knob();
    SpawnedChild child;
    std::string error;
    ASSERT_TRUE(
        SpawnChild(CounterConvertCommand(work.file("clip.mp4"), work.file("t.m2v"), work.file("t.ac3"), kCounterPal),
                   options, &child, &error))
        << error;
    char buffer[256];
    ASSERT_GT(read(child.stdoutFd, buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer, 9), "|Time>>> ");
    kill(child.pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int i = 0; i < 100 && ProcessMentioning(work.path()); ++i) usleep(20 * 1000);
    EXPECT_FALSE(ProcessMentioning(work.path()));
    for (int i = 1; i < 8; ++i) EXPECT_FALSE(PathExists(work.file("t.m2v.piece" + std::to_string(i)))) << i;
    close(child.stdoutFd);
}

}  // namespace
