// The preview player playing real clips into its offscreen surface, headless.
#include <gtest/gtest.h>

#include "player_session.h"
#include "temp_dir.h"

namespace {

// Keeps the order of the colours the surface showed, each once per run of it.
void NoteColour(std::vector<Colour>& seen, Colour c) {
    if (c == Colour::Black || c == Colour::Other) return;
    if (seen.empty() || seen.back() != c) seen.push_back(c);
}

}  // namespace

TEST(PlayerPlayback, FramesReachTheSurfaceInOrderInsideTheAspectRectangle) {
    TempDir dir;
    const std::string clip = dir.file("rgb.mp4");
    ASSERT_TRUE(MakeColourClip(clip, {"0xFF0000", "0x00FF00", "0x0000FF"}, 160, 120, true));

    // A 4:3 picture in a 200 x 120 area: 160 x 120 at x = 20, black bars beside it.
    PreviewRun run(clip, 200, 120);
    std::vector<Colour> seen;
    bool barsStayedBlack = true;
    WaitUntil([&] {
        NoteColour(seen, run.ColourAt(100, 60));
        if (run.ColourAt(20, 5) != run.ColourAt(179, 114)) return false;
        barsStayedBlack = barsStayedBlack && run.ColourAt(19, 60) == Colour::Black &&
                          run.ColourAt(180, 60) == Colour::Black;
        return avp_get_cur_pos() > 3.3;
    });
    EXPECT_EQ(seen, (std::vector<Colour>{Colour::Red, Colour::Green, Colour::Blue}));
    EXPECT_TRUE(barsStayedBlack);
    EXPECT_EQ(run.ColourAt(20, 0), Colour::Blue);
    EXPECT_EQ(run.ColourAt(179, 119), Colour::Blue);
    EXPECT_EQ(avp_get_length(), 3.0);
    EXPECT_GT(run.Refreshes(), 20);
}

TEST(PlayerPlayback, PauseStopsTheClockAndResumeGoesOnFromThere) {
    TempDir dir;
    const std::string clip = dir.file("pause.mp4");
    ASSERT_TRUE(MakeColourClip(clip, {"0xFF0000", "0x00FF00", "0x0000FF", "0xFFFF00"}, 96, 64, true));
    PreviewRun run(clip, 96, 64);
    ASSERT_TRUE(WaitUntil([] { return avp_get_cur_pos() > 0.5; }));

    avp_toggle_pause();
    // A picture already decoded may still be shown, one frame on.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const double pausedAt = avp_get_cur_pos();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_NEAR(avp_get_cur_pos(), pausedAt, 1e-6);

    avp_toggle_pause();
    // Half a second paused must not be skipped over.
    EXPECT_LT(avp_get_cur_pos(), pausedAt + 0.2);
    EXPECT_TRUE(WaitUntil([&] { return avp_get_cur_pos() > pausedAt + 0.5; }));
    // The pictures follow the clock: 2.5 s in shows the third second's colour.
    EXPECT_TRUE(WaitUntil([&] {
        return avp_get_cur_pos() > 2.3 && avp_get_cur_pos() < 2.9 &&
               run.ColourAt(48, 32) == Colour::Blue;
    }));
}

// Positions and seeks count from the file's first time stamp, which a transport stream
// cut from a longer recording may put far from 0.
struct SeekCase {
    const char* name;
    std::vector<std::string> extraArgs;
};

void PrintTo(const SeekCase& c, std::ostream* out) { *out << c.name; }

class PlayerSeek : public ::testing::TestWithParam<SeekCase> {};

TEST_P(PlayerSeek, LandsNearTheTargetAlsoAfterTheEnd) {
    TempDir dir;
    const std::string clip = dir.file(GetParam().name);
    std::vector<std::string> codec = {"-c:v", "mpeg4", "-q:v", "2"};
    codec.insert(codec.end(), GetParam().extraArgs.begin(), GetParam().extraArgs.end());
    ASSERT_TRUE(MakeColourClip(clip, {"0xFF0000", "0x00FF00", "0x0000FF", "0xFFFF00"}, 96, 64, true, codec));
    PreviewRun run(clip, 96, 64);
    ASSERT_TRUE(WaitUntil([] { return avp_get_cur_pos() > 0.2; }));
    // The first second (red) is shown at the beginning of the scale.
    EXPECT_LT(avp_get_cur_pos(), 1.0);

    EXPECT_EQ(avp_set_cur_pos(2.5), 1);
    EXPECT_TRUE(WaitUntil([&] {
        const double pos = avp_get_cur_pos();
        return pos > 2.0 && pos < 3.0 && run.ColourAt(48, 32) == Colour::Blue;
    }));

    // Past the end the clock runs on; a seek back plays again.
    ASSERT_TRUE(WaitUntil([] { return avp_get_cur_pos() > avp_get_length() + 0.5; }));
    EXPECT_EQ(avp_get_length(), 4.0);
    EXPECT_EQ(avp_set_cur_pos(1.5), 1);
    EXPECT_TRUE(WaitUntil([&] {
        const double pos = avp_get_cur_pos();
        return pos > 1.0 && pos < 2.0 && run.ColourAt(48, 32) == Colour::Green;
    }));
    EXPECT_TRUE(WaitUntil([&] { return run.ColourAt(48, 32) == Colour::Blue; }));
}

INSTANTIATE_TEST_SUITE_P(StartTimes, PlayerSeek,
                         ::testing::Values(SeekCase{"from_zero.mp4", {}},
                                           SeekCase{"from_ten_seconds.ts", {"-output_ts_offset", "10"}}),
                         [](const ::testing::TestParamInfo<SeekCase>& info) {
                             return std::string(info.param.name).substr(0, std::string(info.param.name).find('.'));
                         });
