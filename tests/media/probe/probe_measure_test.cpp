// Files that state no length get one measured from their packets; files that state it
// are left alone.
#include <gtest/gtest.h>

#include "ProbeMeasure.h"
#include "av_probe.h"
#include "probe_test_media.h"

namespace {

struct LengthCase {
    const char* file;
    const char* codec;
    const char* container;  // empty: from the name
    bool guessed;           // the library gives no length or only one from the bit rate
};

ClipSpec TenSeconds(const LengthCase& c) {
    ClipSpec s;
    s.seconds = 10;
    s.audio = false;
    s.videoCodec = c.codec;
    s.container = c.container;
    return s;
}

}  // namespace

TEST(ProbeMeasure, RawStreamsAreMeasuredToTheirRealLength) {
    const LengthCase cases[] = {
        {"raw.h264", "libx264", "h264", true},
        {"raw.m2v", "mpeg2video", "mpeg2video", true},
        {"stated.mp4", "mpeg4", "", false},
    };
    TempDir dir;
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir.file(c.file);
        ASSERT_TRUE(MakeClip(path, TenSeconds(c)));
        av_file_s* file = av_open(path.c_str());
        ASSERT_NE(nullptr, file);
        EXPECT_EQ(c.guessed, av_duration_is_guessed(file));
        av_close(file);

        const av_measured_duration_s measured = av_measure_duration(path.c_str(), 60000);
        EXPECT_TRUE(measured.complete);
        EXPECT_NEAR(10000000, measured.duration, 40000) << "within a frame";
    }
}

// A file that takes longer than the limit is not read to the end; what was read, spread
// over the file's size, stands for the length.
TEST(ProbeMeasure, TheTimeLimitKeepsTheLengthReadSoFar) {
    TempDir dir;
    const std::string path = dir.file("raw.h264");
    ASSERT_TRUE(MakeClip(path, TenSeconds({"raw.h264", "libx264", "h264", true})));
    const av_measured_duration_s measured = av_measure_duration(path.c_str(), 0);
    EXPECT_FALSE(measured.complete);
    EXPECT_GT(measured.duration, 0);

    EXPECT_EQ(0, av_measure_duration(dir.file("missing.h264").c_str(), 1000).duration);
}
