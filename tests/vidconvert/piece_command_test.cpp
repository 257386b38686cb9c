// How vidconvert splits a long title into pieces, the ffmpeg command of each piece, and
// the progress of pieces running side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PieceCommand.h"
#include "ProgressRelay.h"
#include "VidConvertArgs.h"

namespace {

// Start and length are added only when given, before the closing -@. The argv pointers point into
// `words`, which outlives the parse. A failed parse is reported, but the default request is still
// returned.
ConvertRequest Request(const std::string& rate, const std::string& start = "", const std::string& length = "") {
    std::vector<std::string> words = {"vidconvert", "-y", "-i", "/media/film.mkv", "-b", "6000000", "-r", rate,
                                      "-s", "720x576", "/work/temp/title.m2v", "-f", "ac3", "-ab", "192",
                                      "/work/temp/title.ac3"};
    if (!start.empty()) words.insert(words.end(), {"-ss", start});
    if (!length.empty()) words.insert(words.end(), {"-t", length});
    words.push_back("-@");
    std::vector<const char*> argv;
    for (const auto& w : words) argv.push_back(w.c_str());
    ConvertRequest request;
    std::string error;
    EXPECT_TRUE(ParseConvertArgs(static_cast<int>(argv.size()), argv.data(), &request, &error)) << error;
    return request;
}

// The word after `key`, or "" when there is none.
std::string After(const std::vector<std::string>& args, const std::string& key) {
    // A key that comes last counts as having no word after it, so a trailing flag gives "" instead
    // of reading past the end.
    const auto at = std::find(args.begin(), args.end(), key);
    return at == args.end() || at + 1 == args.end() ? std::string() : *(at + 1);
}

bool Has(const std::vector<std::string>& args, const std::string& word) {
    return std::find(args.begin(), args.end(), word) != args.end();
}

// An empty firstFrames means PlanPieces gives no pieces and the title converts in one go; lastEnd
// is then not checked.
struct PlanCase {
    const char* name;
    std::string rate, start, length;
    double sourceSeconds;
    int slots;
    double minPieceSeconds;
    std::vector<long long> firstFrames;  // empty: one piece
    long long lastEnd;                   // the last piece's end; -1 open
};

// At 25 a second: 120 s is 3000 pictures, two pieces of the 1500-picture minimum; an hour is 90000
// pictures, 22500 for each of four slots; 300 s kept is 7500 pictures over three slots, 2505 = 167
// × 15 apiece; 3600 − 3480 leaves 120 s; 90 s is 2250 pictures, under two minimum pieces. For
// NTSC, 600 s at 30000/1001 is about 17982 pictures, and 2250 is 125 groups of 18.
const PlanCase kPlans[] = {
    {"ShortTitleInOnePiece", "25", "", "", 90, 8, 60, {}, 0},
    {"OneSlotInOnePiece", "25", "", "", 3600, 1, 60, {}, 0},
    {"TwoMinutesInTwo", "25", "", "", 120, 8, 60, {0, 1500}, -1},
    {"SlotsLimitAnHour", "25", "", "", 3600, 4, 60, {0, 22500, 45000, 67500}, -1},
    // Pieces are whole groups of pictures: 18 for NTSC.
    {"NtscGroupsOfEighteen", "29.9", "", "", 600, 8, 60, {0, 2250, 4500, 6750, 9000, 11250, 13500, 15750}, -1},
    {"LengthEndsTheLastPiece", "25", "00:01:00", "300", 3600, 3, 60, {0, 2505, 5010}, 7500},
    {"StartShortensTheTitle", "25", "00:58:00", "", 3600, 8, 60, {0, 1500}, -1},
};

class PiecePlan : public testing::TestWithParam<PlanCase> {};

void PrintTo(const PlanCase& c, std::ostream* out) { *out << c.name; }

TEST_P(PiecePlan, SplitsIntoWholeGroupsOfPictures) {
    const PlanCase& c = GetParam();
    const ConvertRequest request = Request(c.rate, c.start, c.length);
    const double rate = FramesPerSecond(c.rate);
    // The shortest piece goes in as pictures: 60 s × 25 = 1500.
    const std::vector<VideoPiece> pieces = PlanPieces(request, TitleFrames(request, c.sourceSeconds), c.slots,
                                                      static_cast<long long>(c.minPieceSeconds * rate));
    std::vector<long long> firsts;
    for (const auto& p : pieces) firsts.push_back(p.firstFrame);
    EXPECT_EQ(c.firstFrames, firsts);
    // With no pieces the title is a single conversion, and there is nothing more to check.
    if (pieces.empty()) return;
    EXPECT_EQ("/work/temp/title.m2v", pieces[0].path);
    for (size_t i = 1; i < pieces.size(); ++i) {
        // Pieces are contiguous, each ending at the next one's first picture. The first piece
        // writes the requested output itself; later ones write beside it with .pieceN.
        EXPECT_EQ(pieces[i - 1].endFrame, pieces[i].firstFrame);
        EXPECT_EQ("/work/temp/title.m2v.piece" + std::to_string(i), pieces[i].path);
    }
    EXPECT_EQ(c.lastEnd, pieces.back().endFrame);
}

INSTANTIATE_TEST_SUITE_P(Cases, PiecePlan, testing::ValuesIn(kPlans),
                         [](const testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

TEST(PieceCommand, TheFirstPieceReadsFromTheStartAndWritesTheOutput) {
    const ConvertRequest request = Request("25");
    // 15000 pictures over four slots: four pieces of 3750, the trim's end_frame below.
    const std::vector<VideoPiece> pieces = PlanPieces(request, 25 * 600, 4, 1500);
    ASSERT_EQ(4u, pieces.size());
    // The first piece has no seek and keeps source times with -copyts. Its output carries the
    // file: prefix, so ffmpeg takes the path as a file.
    const std::vector<std::string> args = PieceArguments(request, FileInput(request.source), pieces[0]);
    EXPECT_FALSE(Has(args, "-ss"));
    EXPECT_TRUE(Has(args, "-copyts"));
    EXPECT_EQ("file:/work/temp/title.m2v", args.back());
    EXPECT_EQ(0u, After(args, "-vf").find("fps=25:start_time=0.000000,trim=start_frame=0:end_frame=3750,"
                                          "setpts=PTS-STARTPTS,scale=720:576"))
        << After(args, "-vf");
    // The first piece starts as a whole conversion does.
    EXPECT_EQ(std::to_string(kDvdVbvStartBits), After(args, "-rc_init_occupancy"));
    EXPECT_FALSE(Has(args, "-timecode"));
    // Any -map given must pick only the first video stream.
    EXPECT_FALSE(Has(args, "-map") && After(args, "-map") != "0:v:0") << "no sound in a piece";
}

TEST(PieceCommand, ALaterPieceSeeksBeforeItsStartAndGoesOnFromThePieceBefore) {
    const ConvertRequest request = Request("29.9", "00:00:10");
    // 18000 pictures over two slots put the second piece at 9000.
    const std::vector<VideoPiece> pieces = PlanPieces(request, 18000, 2, 1800);
    ASSERT_EQ(2u, pieces.size());
    const VideoPiece& second = pieces[1];
    ASSERT_EQ(9000, second.firstFrame);
    const std::vector<std::string> args = PieceArguments(request, FileInput(request.source), second);
    // 10 s in, then 9000 pictures at 30000/1001, less the lead.
    EXPECT_EQ("308.300000", After(args, "-ss"));
    // 10 + 9000 × 1001 / 30000 = 310.3 s, less a 2 s lead, gives 308.3. Placed before -i, it seeks
    // the input, while the trim still counts pictures from the title's start at 10 s.
    const auto seek = std::find(args.begin(), args.end(), "-ss");
    const auto input = std::find(args.begin(), args.end(), "-i");
    EXPECT_LT(seek, input) << "the seek is the input's";
    EXPECT_EQ(0u, After(args, "-vf").find("fps=30000/1001:start_time=10.000000,trim=start_frame=9000,setpts="))
        << After(args, "-vf");
    // 9000 pictures at a nominal 30 a second are 300 s, time code 00:05:00:00.
    EXPECT_EQ("00:05:00:00", After(args, "-timecode"));
    // One picture period at the peak rate.
    EXPECT_EQ(std::to_string(static_cast<long long>(std::stoll(After(args, "-maxrate")) * 1001 / 30000)),
              After(args, "-rc_init_occupancy"));
    // The occupancy appears only once, so no second value can stand beside the piece's own.
    EXPECT_EQ(1, std::count(args.begin(), args.end(), "-rc_init_occupancy"));
    EXPECT_EQ("file:/work/temp/title.m2v.piece1", args.back());
    EXPECT_EQ("-y", args[5]) << "a piece file of ours is overwritten";
}

TEST(PieceCommand, APipeIsReadFromItsStartByEveryPiece) {
    const ConvertRequest request = Request("25", "5", "600");
    FfmpegInput pipe;
    pipe.options = {"-f", "mpeg"};
    pipe.url = "pipe:0";
    pipe.seekable = false;
    // 15000 pictures in two pieces of 7500. A pipe cannot seek, so the second piece reads from the
    // stream's start and picks its pictures only through the trim.
    const std::vector<VideoPiece> pieces = PlanPieces(request, 15000, 2, 1500);
    ASSERT_EQ(2u, pieces.size());
    const std::vector<std::string> args = PieceArguments(request, pipe, pieces[1]);
    EXPECT_FALSE(Has(args, "-ss"));
    EXPECT_FALSE(Has(args, "-t"));
    EXPECT_FALSE(Has(args, "-copyts"));
    EXPECT_EQ("pipe:0", After(args, "-i"));
    EXPECT_NE(std::string::npos, After(args, "-vf").find("trim=start_frame=7500:end_frame=15000"));
}

TEST(PieceCommand, TheSoundIsConvertedWholeAsInOnePiece) {
    const ConvertRequest request = Request("25", "5", "600");
    // The sound goes as one command over the whole kept part, with -ss and -t passed through
    // exactly as written.
    const std::vector<std::string> args = SoundArguments(request, FileInput(request.source));
    EXPECT_EQ("file:/work/temp/title.ac3", args.back());
    EXPECT_FALSE(Has(args, "-vf"));
    EXPECT_EQ("5", After(args, "-ss"));
    EXPECT_EQ("600", After(args, "-t"));
}

TEST(PieceCommand, TimeTextsAndTimecodes) {
    // A bare number is seconds; colon fields are hours:minutes:seconds or minutes:seconds, so
    // 01:02:05 is 3600 + 120 + 5 = 3725.
    EXPECT_DOUBLE_EQ(0, TimeTextSeconds(""));
    EXPECT_DOUBLE_EQ(12.5, TimeTextSeconds("12.5"));
    EXPECT_DOUBLE_EQ(3725, TimeTextSeconds("01:02:05"));
    EXPECT_DOUBLE_EQ(125.25, TimeTextSeconds("02:05.25"));
    // Time codes count pictures at the nominal rate: 90005 at 25 is 3600 s and 5 pictures, and
    // 1829 at 29.9 is 60 s and 29 pictures at 30 a second.
    EXPECT_EQ("00:00:00:00", PieceTimecode(0, "25"));
    EXPECT_EQ("01:00:00:05", PieceTimecode(90005, "25"));
    EXPECT_EQ("00:01:00:29", PieceTimecode(1829, "29.9"));
}

TEST(PieceProgress, CountsAllPiecesPicturesTogetherAndNeverGoesBack) {
    // A frame= line only stores that piece's count. A progress= line prints the sum over all
    // pieces when it has grown: 50 / 25 = 2.00, then (50 + 25) / 25 = 3.00.
    PieceProgress progress(2, 25.0);
    EXPECT_EQ("", progress.Line(0, "frame=50"));
    EXPECT_EQ("|Time>>> 2.00", progress.Line(0, "progress=continue"));
    EXPECT_EQ("", progress.Line(1, "frame=25"));
    EXPECT_EQ("|Time>>> 3.00", progress.Line(1, "progress=continue"));
    // A count that cannot be read or goes down changes nothing; nothing new, no line.
    EXPECT_EQ("", progress.Line(1, "frame=N/A"));
    EXPECT_EQ("", progress.Line(1, "frame=10"));
    EXPECT_EQ("", progress.Line(1, "progress=continue"));
    // A piece number outside the two given is ignored.
    EXPECT_EQ("", progress.Line(5, "frame=1000"));
    EXPECT_EQ("", progress.Line(0, "progress=end"));
    // Piece 0 at 100 brings the sum to 125 pictures, 5.00 s, which is printed at its progress=end.
    EXPECT_EQ("", progress.Line(0, "frame=100"));
    EXPECT_EQ("|Time>>> 5.00", progress.Line(0, "progress=end"));
}

}  // namespace
