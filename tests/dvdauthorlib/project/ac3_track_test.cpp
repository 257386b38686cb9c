// AC-3 sound of a given length from another track's frames: what is no AC-3 is refused and
// leaves no file behind; whole frames are repeated and cut at the length.
#include <gtest/gtest.h>

#include <string>

#include "Ac3Track.h"
#include "temp_dir.h"

namespace {

// A 48 kHz, 64 kbit/s frame header (fscod 0, frmsizecod 8: 128 words) and its body.
std::string Frame(char fill) {
    std::string frame(256, fill);
    frame[0] = 0x0B;
    frame[1] = 0x77;
    frame[4] = 8;
    frame[5] = 8 << 3;  // bsid 8
    return frame;
}

TEST(Ac3Track, RepeatsWholeFramesUntilTheLengthIsCovered) {
    TempDir work;
    const std::string source = work.file("two.ac3"), target = work.file("out.ac3");
    WriteWholeFile(source, Frame('a') + Frame('b'));
    // 1536 samples at 48 kHz: 32 ms a frame, so 0.1 s takes four frames.
    ASSERT_TRUE(WriteAc3OfLength(source, target, 0.1));
    EXPECT_EQ(Frame('a') + Frame('b') + Frame('a') + Frame('b'), ReadWholeFile(target));
    // Longer than the wanted length: cut after the frame that reaches it.
    ASSERT_TRUE(WriteAc3OfLength(source, target, 0.03));
    EXPECT_EQ(Frame('a'), ReadWholeFile(target));
    // The target may be the source itself.
    ASSERT_TRUE(WriteAc3OfLength(source, source, 0.05));
    EXPECT_EQ(Frame('a') + Frame('b'), ReadWholeFile(source));
}

TEST(Ac3Track, RefusesWhatIsNoAc3AndLeavesNoFile) {
    TempDir work;
    const std::string target = work.file("out.ac3");
    WriteWholeFile(work.file("text.ac3"), std::string(600, 'x'));
    WriteWholeFile(work.file("cut.ac3"), Frame('a').substr(0, 100));
    WriteWholeFile(work.file("good.ac3"), Frame('a'));
    EXPECT_FALSE(WriteAc3OfLength(work.file("text.ac3"), target, 1.0));
    EXPECT_FALSE(WriteAc3OfLength(work.file("cut.ac3"), target, 1.0));
    EXPECT_FALSE(WriteAc3OfLength(work.file("missing.ac3"), target, 1.0));
    EXPECT_FALSE(WriteAc3OfLength(work.file("good.ac3"), target, 0.0));
    EXPECT_FALSE(PathExists(target));
    EXPECT_FALSE(WriteAc3OfLength(work.file("good.ac3"), work.file("no folder/out.ac3"), 1.0));
}

}  // namespace
