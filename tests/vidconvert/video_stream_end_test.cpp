// A converted video stream gets its sequence end code exactly once.
#include <gtest/gtest.h>

#include <string>

#include "VideoStreamEnd.h"
#include "temp_dir.h"

namespace {

// The bytes EndVideoStream appends to a stream that does not already end with them.
const std::string kEnd("\x00\x00\x01\xB7", 4);
// A stream fragment that does not end with kEnd.
const std::string kPicture("\x00\x00\x01\x00\x12\x34", 6);

struct EndCase {
    const char* name;
    std::string before;
    std::string after;
};

// A stream missing the ending gets it appended, one already ending with it is left byte for byte,
// and a stream shorter than kEnd is still extended rather than misread.
const EndCase kCases[] = {
    {"OpenStreamIsEnded", kPicture, kPicture + kEnd},
    {"EndedStreamStaysAsItIs", kPicture + kEnd, kPicture + kEnd},
    {"ShortStreamIsEnded", std::string("\x01", 1), std::string("\x01", 1) + kEnd},
};

class VideoStreamEnd : public testing::TestWithParam<EndCase> {};

TEST_P(VideoStreamEnd, EndsTheStreamOnce) {
    TempDir work;
    const std::string path = work.file("t.m2v");
    WriteWholeFile(path, GetParam().before);
    std::string error;
    ASSERT_TRUE(EndVideoStream(path, &error)) << error;
    EXPECT_EQ(GetParam().after, ReadWholeFile(path));
}

// Each case's name becomes its test name, so names must stay valid gtest identifiers without
// spaces.
INSTANTIATE_TEST_SUITE_P(Cases, VideoStreamEnd, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST(VideoStreamEndFailure, AMissingStreamIsAFailureNamingIt) {
    TempDir work;
    std::string error;
    EXPECT_FALSE(EndVideoStream(work.file("none.m2v"), &error));
    EXPECT_NE(std::string::npos, error.find(work.file("none.m2v"))) << error;
    // A failure must not create the file it was asked to finish.
    EXPECT_FALSE(PathExists(work.file("none.m2v")));
}

}  // namespace
