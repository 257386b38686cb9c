// How long vidconvert finds a source to be, read from the container's header alone (which
// settles a short title without decoding it) or measured through its streams, on files
// made by ffmpeg in the containers users bring.
#include <gtest/gtest.h>

#include <string>

#include "SourceLength.h"
#include "media_fixtures.h"
#include "temp_dir.h"

namespace {

struct ContainerCase {
    const char* name;
    const char* codec;
    bool headerKnowsLength;  // MP4 and Matroska write it; program and transport streams do not
    bool clockMayJump;
};

const ContainerCase kContainers[] = {
    {"clip.mp4", "mpeg4", true, false},
    {"clip.mov", "mpeg4", true, false},
    {"clip.mkv", "mpeg4", true, false},
    {"clip.mpg", "mpeg2video", false, true},
    {"clip.ts", "mpeg2video", false, true},
};

constexpr double kSeconds = 3.0;
// A container rounds to its own clock, and the sound's last frame may run a little over.
constexpr double kTolerance = 0.1;

TEST(SourceLengthE2E, HeaderGivesTheLengthWhereTheContainerHoldsItAndMeasuringEverywhere) {
    TempDir work;
    for (const ContainerCase& c : kContainers) {
        SCOPED_TRACE(c.name);
        ClipSpec spec;
        spec.seconds = kSeconds;
        spec.videoCodec = c.codec;
        std::string log;
        ASSERT_TRUE(MakeClip(work.file(c.name), spec, &log)) << log;

        const SourceTiming header = ReadSourceTiming(work.file(c.name), SourceRead::Header);
        if (c.headerKnowsLength)
            EXPECT_NEAR(header.seconds, kSeconds, kTolerance);
        else
            EXPECT_EQ(header.seconds, 0.0);
        EXPECT_EQ(header.clockMayJump, c.clockMayJump);

        const SourceTiming measured = ReadSourceTiming(work.file(c.name), SourceRead::Measured);
        EXPECT_NEAR(measured.seconds, kSeconds, kTolerance);
        EXPECT_EQ(measured.clockMayJump, c.clockMayJump);
    }
}

TEST(SourceLengthE2E, AFileThatIsNoMediaHasNoLength) {
    TempDir work;
    WriteWholeFile(work.file("notes.txt"), "not a picture in sight\n");
    for (SourceRead how : {SourceRead::Header, SourceRead::Measured}) {
        EXPECT_EQ(ReadSourceTiming(work.file("notes.txt"), how).seconds, 0.0);
        EXPECT_EQ(ReadSourceTiming(work.file("missing.mp4"), how).seconds, 0.0);
    }
}

}  // namespace
