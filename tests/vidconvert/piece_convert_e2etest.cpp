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
#include "dvd_checker.h"
#include "run_command.h"
#include "temp_dir.h"
#include "test_bundle.h"

namespace {

constexpr int kCounterBits = 12;
constexpr int kBlock = 16;           // a counter bit's block, one macroblock
constexpr int kFlashFrames = 5;      // 0.2 s at 25
constexpr char kMinPieceKnob[] = "MAVELIN_VIDCONVERT_MIN_PIECE_SECONDS";

std::string VidConvert() { return BuildBundleDir() + "/Contents/MacOS/vidconvert"; }

struct Standard {
    bool pal;
    const char* rate;       // for ffmpeg
    const char* rateText;   // for the converter's -r
    int height;
    int gop;
    int flashEvery;         // pictures between flashes, about ten seconds
    double framesPerSecond;
};
const Standard kPal{true, "25", "25", 288, 15, 250, 25.0};
const Standard kNtsc{false, "30000/1001", "29.9", 240, 18, 300, 30000.0 / 1001.0};

// A clip of `frames` pictures whose picture n shows n in blocks along its top (bit i white in block i), a white
// square in the lower right corner while it flashes (pictures 0-4 of every flashEvery),
// and a 1 kHz beep in the sound at the same times.
bool MakeCounterClip(const std::string& path, const Standard& s, int frames, std::string* log) {
    const double seconds = frames / s.framesPerSecond;
    // An MPEG program stream (".mpg") as a camera or a recorder writes it, else MP4.
    const bool programStream = path.size() > 4 && path.compare(path.size() - 4, 4, ".mpg") == 0;
    std::string picture = "testsrc2=size=352x" + std::to_string(s.height) + ":rate=" + s.rate +
                          ",drawbox=x=0:y=0:w=" +
                          std::to_string(kCounterBits * kBlock) + ":h=" + std::to_string(kBlock) + ":color=black:t=fill";
    for (int bit = 0; bit < kCounterBits; ++bit) {
        picture += ",drawbox=x=" + std::to_string(bit * kBlock) + ":y=0:w=" + std::to_string(kBlock) + ":h=" +
                   std::to_string(kBlock) + ":color=white:t=fill:enable='mod(floor(n/" + std::to_string(1 << bit) +
                   "),2)'";
    }
    const std::string corner = "x=320:y=" + std::to_string(s.height - 32) + ":w=32:h=32";
    picture += ",drawbox=" + corner + ":color=black:t=fill,drawbox=" + corner + ":color=white:t=fill:enable='lt(mod(n," +
               std::to_string(s.flashEvery) + ")," + std::to_string(kFlashFrames) + ")'";
    char period[32];
    snprintf(period, sizeof period, "%.6f", s.flashEvery / s.framesPerSecond);
    const std::string sound = std::string("aevalsrc='if(lt(mod(t,") + period + "),0.2),0.5*sin(2*PI*1000*t),0)':s=48000:d=" +
                              std::to_string(seconds);
    const CommandResult r = RunCommand({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi",
                                        "-i", picture, "-f", "lavfi", "-i", sound, "-frames:v", std::to_string(frames),
                                        "-t", std::to_string(seconds), "-c:v", programStream ? "mpeg2video" : "libx264",
                                        "-preset", "ultrafast", "-g", "48", "-pix_fmt", "yuv420p", "-c:a",
                                        programStream ? "mp2" : "aac", "-ac", "2", path});
    if (log) *log = r.output;
    return r.exitCode == 0;
}

// The engine's command for a title at half DVD width in low quality.
std::vector<std::string> ConvertCommand(const std::string& source, const std::string& m2v, const std::string& ac3,
                                        const Standard& s, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> words = {VidConvert(), "-y", "-i", source, "-f", "mpeg1video", "-vcodec", "mpeg2video",
                                      "-b", "3145728", "-r", s.rateText, "-s", "352x" + std::to_string(s.height),
                                      "-aspect", "4:3", "-qmin", "2", "-qmax", "31", "-qscale", "3", m2v, "-f", "ac3",
                                      "-ac", "2", "-r", s.rateText, "-ar", "48000", "-ab", "128", ac3};
    words.insert(words.end(), extra.begin(), extra.end());
    words.push_back("-@");
    return words;
}

struct Picture {
    int counter = 0;
    bool flash = false;
};

// Every picture of a stream, decoded, with the number and flash it shows.
std::vector<Picture> ReadPictures(const std::string& file, int height, const std::string& scratch) {
    const CommandResult r = RunCommand({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-i", file,
                                        "-f", "rawvideo", "-pix_fmt", "gray", scratch});
    if (r.exitCode != 0) return {};
    const std::string raw = ReadWholeFile(scratch);
    const size_t size = 352u * static_cast<size_t>(height);
    std::vector<Picture> pictures;
    for (size_t at = 0; at + size <= raw.size(); at += size) {
        const auto luma = [&](int x, int y) { return static_cast<uint8_t>(raw[at + static_cast<size_t>(y) * 352 + x]); };
        Picture p;
        for (int bit = 0; bit < kCounterBits; ++bit)
            if (luma(bit * kBlock + kBlock / 2, kBlock / 2) > 128) p.counter |= 1 << bit;
        p.flash = luma(336, height - 16) > 128;
        pictures.push_back(p);
    }
    return pictures;
}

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
    void SetUp() override { setenv(kMinPieceKnob, "6", 1); }
    void TearDown() override { unsetenv(kMinPieceKnob); }

    // Converts `source` in pieces; checks the stream and returns its pictures.
    std::vector<Picture> ConvertInPieces(const std::string& source, const Standard& s,
                                         const std::vector<std::string>& extra, long long expectedPictures) {
        const CommandResult r = RunCommand(ConvertCommand(source, work.file("t.m2v"), work.file("t.ac3"), s, extra));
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
        return ReadPictures(work.file("t.m2v"), s.height, work.file("raw.gray"));
    }

    // The converted title multiplexed and authored as a build does, read back through
    // libdvdread: its playing time.
    double AuthorAndReadBack(const Standard& s) {
        const CommandResult mplex = RunCommand({"mplex", "-f", "8", "-o", work.file("t.mpg"), work.file("t.m2v"),
                                                work.file("t.ac3")});
        EXPECT_EQ(0, mplex.exitCode) << mplex.output;
        EXPECT_NE(std::string::npos, mplex.output.find("no under-runs detected")) << mplex.output;
        setenv("VIDEO_FORMAT", s.pal ? "PAL" : "NTSC", 1);
        const std::string folder = work.file("dvd");
        for (const auto& argv : {std::vector<std::string>{"dvdauthor", "-o", folder, "-t", work.file("t.mpg")},
                                 std::vector<std::string>{"dvdauthor", "-o", folder, "-T"}}) {
            const CommandResult r = RunCommand(argv);
            EXPECT_EQ(0, r.exitCode) << r.output;
        }
        const DvdContents dvd = ReadDvd(folder);
        EXPECT_TRUE(dvd.ok) << dvd.error;
        return dvd.ok && !dvd.titles.empty() ? dvd.titles[0].seconds : -1;
    }

    TempDir work;
};

void ExpectCountingFrom(const std::vector<Picture>& pictures, int first, long long count) {
    ASSERT_EQ(count, static_cast<long long>(pictures.size()));
    for (size_t i = 0; i < pictures.size(); ++i)
        ASSERT_EQ(first + static_cast<int>(i), pictures[i].counter) << "picture " << i;
}

// The last flash and the last beep start together, to within one picture.
void ExpectFlashMeetsBeep(const std::vector<Picture>& pictures, const std::vector<double>& beeps, const Standard& s) {
    long long lastFlash = -1;
    for (size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i].flash && (i == 0 || !pictures[i - 1].flash)) lastFlash = static_cast<long long>(i);
    ASSERT_GE(lastFlash, s.flashEvery) << "a flash after the first seam";
    ASSERT_FALSE(beeps.empty());
    EXPECT_NEAR(lastFlash / s.framesPerSecond, beeps.back(), 1.0 / s.framesPerSecond);
}

struct WholeCase {
    const char* name;
    const Standard* standard;
    int frames;          // about 20 s
    const char* source;  // its name: MP4, or an MPEG program stream, whose clock may jump
};
const WholeCase kWholeCases[] = {
    {"Pal", &kPal, 525, "clip.mp4"}, {"Ntsc", &kNtsc, 600, "clip.mp4"}, {"PalProgramStream", &kPal, 525, "clip.mpg"}};

class PieceConvertWhole : public PieceConvert, public testing::WithParamInterface<WholeCase> {};

void PrintTo(const WholeCase& c, std::ostream* out) { *out << c.name; }

TEST_P(PieceConvertWhole, EveryPictureOnceInOrderInOneLegalStreamInSyncWithTheSound) {
    const Standard& s = *GetParam().standard;
    const int expected = GetParam().frames;
    std::string log;
    ASSERT_TRUE(MakeCounterClip(work.file(GetParam().source), s, expected, &log)) << log;
    const std::vector<Picture> pictures = ConvertInPieces(work.file(GetParam().source), s, {}, expected);
    ExpectCountingFrom(pictures, 0, expected);
    ExpectFlashMeetsBeep(pictures, BeepStarts(work.file("t.ac3"), work.file("raw.pcm")), s);
    EXPECT_NEAR(expected / s.framesPerSecond, AuthorAndReadBack(s), 0.5);
}

INSTANTIATE_TEST_SUITE_P(Standards, PieceConvertWhole, testing::ValuesIn(kWholeCases),
                         [](const testing::TestParamInfo<WholeCase>& info) { return std::string(info.param.name); });

// A kept part of the source: the pieces count from its start.
TEST_F(PieceConvert, ATrimmedTitleKeepsItsPartInPieces) {
    std::string log;
    ASSERT_TRUE(MakeCounterClip(work.file("clip.mp4"), kPal, 26 * 25, &log)) << log;
    const std::vector<Picture> pictures =
        ConvertInPieces(work.file("clip.mp4"), kPal, {"-ss", "00:00:03", "-t", "21"}, 21 * 25);
    ExpectCountingFrom(pictures, 3 * 25, 21 * 25);
    // The source flashes at 10 s and 20 s: 7 s and 17 s into the part.
    ExpectFlashMeetsBeep(pictures, BeepStarts(work.file("t.ac3"), work.file("raw.pcm")), kPal);
    EXPECT_NEAR(21.0, AuthorAndReadBack(kPal), 0.5);
}

// A DVD title reaches every piece through its own reading of the title: the pieces show
// the pictures the title shows converted in one piece.
TEST_F(PieceConvert, ADvdTitleConvertsInPieces) {
    std::string log;
    ASSERT_TRUE(MakeCounterClip(work.file("clip.mp4"), kNtsc, 480, &log)) << log;
    // The title authored from the clip converted in one piece.
    setenv(kMinPieceKnob, "1000", 1);
    ASSERT_EQ(0, RunCommand(ConvertCommand(work.file("clip.mp4"), work.file("t.m2v"), work.file("t.ac3"), kNtsc))
                     .exitCode);
    ASSERT_GT(AuthorAndReadBack(kNtsc), 15);
    const std::string ifo = work.file("dvd/VIDEO_TS/VTS_01_0.IFO");
    ASSERT_EQ(0, RunCommand(ConvertCommand(ifo, work.file("one.m2v"), work.file("one.ac3"), kNtsc)).exitCode);
    const std::vector<Picture> whole = ReadPictures(work.file("one.m2v"), kNtsc.height, work.file("raw.gray"));
    ASSERT_GT(whole.size(), 470u);

    setenv(kMinPieceKnob, "6", 1);
    const std::vector<Picture> pictures =
        ConvertInPieces(ifo, kNtsc, {}, static_cast<long long>(whole.size()));
    ASSERT_EQ(whole.size(), pictures.size());
    for (size_t i = 0; i < whole.size(); ++i) ASSERT_EQ(whole[i].counter, pictures[i].counter) << "picture " << i;
    ExpectFlashMeetsBeep(pictures, BeepStarts(work.file("t.ac3"), work.file("raw.pcm")), kNtsc);
}

// A piece that cannot write its file fails the title with its reason; the others end with it.
TEST_F(PieceConvert, AFailingPieceFailsTheTitleAndEndsTheOthers) {
    std::string log;
    ASSERT_TRUE(MakeCounterClip(work.file("clip.mp4"), kPal, 525, &log)) << log;
    ASSERT_EQ(0, ::mkdir(work.file("t.m2v.piece2").c_str(), 0755));
    const CommandResult r = RunCommand(ConvertCommand(work.file("clip.mp4"), work.file("t.m2v"), work.file("t.ac3"), kPal));
    EXPECT_NE(0, r.exitCode) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("vidconvert: the conversion of the video's piece 3 of")) << r.output;
    EXPECT_FALSE(ProcessMentioning(work.path()));
    EXPECT_FALSE(PathExists(work.file("t.m2v.piece1")));
}

// A stop ends every piece at once, and their files go.
TEST_F(PieceConvert, AStopEndsEveryPiece) {
    std::string log;
    ASSERT_TRUE(MakeCounterClip(work.file("clip.mp4"), kPal, 1000, &log)) << log;
    ChildSpawnOptions options;
    options.pipeStderr = false;
    options.dieWithParent = false;
    SpawnedChild child;
    std::string error;
    ASSERT_TRUE(SpawnChild(ConvertCommand(work.file("clip.mp4"), work.file("t.m2v"), work.file("t.ac3"), kPal), options,
                           &child, &error))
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
