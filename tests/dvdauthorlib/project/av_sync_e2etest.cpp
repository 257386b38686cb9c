// Sound and picture that start at different times in the source keep their offset on the
// built disc: a white flash and a beep that play together in the source play together
// (within one frame) in the disc's title, whichever of the two streams starts first.
#include <gtest/gtest.h>

#include <string>

#include "av_sync_measure.h"
#include "title_pipeline_fixture.h"

namespace {

struct OffsetCase {
    const char* name;
    double videoDelay;  // seconds the picture stream starts after the file's start
    double audioDelay;  // likewise for the sound stream
};

const OffsetCase kOffsets[] = {
    {"SoundStartsLater", 0.0, 0.5},
    {"PictureStartsLater", 0.5, 0.0},
};

constexpr double kFlashAt = 1.2;  // seconds into the file, for both the flash and the beep

class AvSync : public TitlePipelineTest, public testing::WithParamInterface<OffsetCase> {
protected:
    // A clip whose flash and beep both fall at kFlashAt, its streams shifted as the case says.
    std::string MakeOffsetClip(const OffsetCase& c) {
        const std::string video = work.file("v.mkv"), audio = work.file("a.mka"), clip = work.file("clip.mkv");
        const double flash = kFlashAt - c.videoDelay, beep = kFlashAt - c.audioDelay;
        const std::string flashFilter = FlashSource("320x240", "25", 3, flash);
        const std::string beepFilter = BeepSource(3, beep);
        const std::vector<std::vector<std::string>> steps = {
            {"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i", flashFilter,
             "-c:v", "mpeg4", video},
            {"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i", beepFilter,
             "-c:a", "mp2", audio},
            {"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-itsoffset",
             std::to_string(c.videoDelay), "-i", video, "-itsoffset", std::to_string(c.audioDelay), "-i", audio,
             "-map", "0:v", "-map", "1:a", "-c", "copy", clip},
        };
        for (const auto& step : steps) {
            const CommandResult r = RunCommand(step);
            EXPECT_EQ(0, r.exitCode) << r.output;
        }
        return clip;
    }
    // Flash and beep times in a file, on the file's one clock.
    void Measure(const std::string& file, double* flash, double* beep) {
        std::string log;
        ASSERT_TRUE(MeasureFlashAndBeep(file, flash, beep, &log)) << log;
    }
};

void PrintTo(const OffsetCase& c, std::ostream* out) { *out << c.name; }

TEST_P(AvSync, FlashAndBeepStayTogetherOnTheDisc) {
    const std::string clip = MakeOffsetClip(GetParam());
    double flash = 0, beep = 0;
    ASSERT_NO_FATAL_FAILURE(Measure(clip, &flash, &beep));
    ASSERT_NEAR(flash, beep, 0.02) << "the fixture itself is in sync";

    TitleFile* title = dvdSimpleProject::OpenTitle(clip.c_str());
    ASSERT_NE(nullptr, title);
    title->zoomMode = VIDEO_ZOOM_LETTERBOX;
    AddAll({title});
    project.SetHasMenu(false);
    project.SetBurnPercent(0);
    testing::internal::CaptureStdout();
    const int rc = project.Generate(&sink, nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(0, rc) << out;

    ASSERT_NO_FATAL_FAILURE(Measure(work.file("dvd/VIDEO_TS/VTS_01_1.VOB"), &flash, &beep));
    EXPECT_NEAR(flash, beep, 0.04) << "flash at " << flash << " s, beep at " << beep << " s";
    EXPECT_NEAR(kFlashAt, flash, 0.1) << "the picture keeps its place in the title";
}

INSTANTIATE_TEST_SUITE_P(Offsets, AvSync, testing::ValuesIn(kOffsets),
                         [](const testing::TestParamInfo<OffsetCase>& info) { return std::string(info.param.name); });

}  // namespace
