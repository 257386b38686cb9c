// The probe record of generated clips: streams in file order, sizes, rates, lengths.
#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>

#include "ProbeDuration.h"
#include "av_probe.h"
#include "probe_test_media.h"

namespace {

// Gives the byte size that stat reports, or -1 when stat fails; the tests compare it with
// info.file_size, so a file that cannot be read shows up as a mismatch.
int64_t FileSize(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

// One generated clip and what the probe record must say about it: the stream numbers of the video
// and the sound, and the frame rate as a fraction, for example 30000/1001 for the Ntsc case.
struct ProbeCase {
    const char* name;
    const char* file;
    ClipSpec spec;
    int videoIndex;  // the file's stream number of the video
    int audioIndex;  // the file's stream number of the sound, -1 for none
    int rateNum;
    int rateDen;
};

// Copies the arguments into a ClipSpec; fields not set here, such as container, keep ClipSpec's
// defaults, and extra goes as it is into extraArgs for MakeClip.
ClipSpec Spec(int w, int h, const char* rate, double seconds, bool audio, const char* codec,
              const char* pixfmt, std::vector<std::string> extra = {}) {
    ClipSpec s;
    s.width = w;
    s.height = h;
    s.rate = rate;
    s.seconds = seconds;
    s.audio = audio;
    s.videoCodec = codec;
    s.pixelFormat = pixfmt;
    s.extraArgs = std::move(extra);
    return s;
}

// gtest calls this to print a parameter in failure messages, so only the case name appears instead
// of the struct's bytes.
void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }

// SoundBeforeVideo maps the second input's sound before the first input's video, so the file holds
// sound as stream 0 and video as stream 1; the expectations follow the file's order, not the
// inputs' order.
const ProbeCase kCases[] = {
    {"AviWithSound", "clip.avi", Spec(320, 240, "25", 2, true, "mpeg4", "yuv420p"), 0, 1, 25, 1},
    {"SoundBeforeVideo", "clip.mkv",
     Spec(320, 240, "25", 2, true, "mpeg4", "yuv420p", {"-map", "1:a", "-map", "0:v"}), 1, 0, 25, 1},
    {"Ntsc640x360", "clip.mp4", Spec(640, 360, "30000/1001", 1, false, "libx264", "yuv420p"), 0, -1, 30000, 1001},
    {"FullHd", "clip.mkv", Spec(1920, 1080, "25", 0.4, false, "libx264", "yuv420p"), 0, -1, 25, 1},
    {"Mpeg2Cif", "clip.mkv", Spec(352, 288, "25", 1, true, "mpeg2video", "yuv420p"), 0, 1, 25, 1},
    {"TenBit422", "clip.mkv", Spec(320, 240, "25", 1, false, "libx264", "yuv422p10le"), 0, -1, 25, 1},
};

class ProbeRecord : public testing::TestWithParam<ProbeCase> {};

TEST_P(ProbeRecord, DescribesTheStreamsInFileOrder) {
    const ProbeCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file(c.file);
    std::string log;
    ASSERT_TRUE(MakeClip(path, c.spec, &log)) << log;

    av_file_s* file = av_open(path.c_str());
    ASSERT_NE(nullptr, file);
    // video_index is already set on the open file, before av_get_video_info is called.
    EXPECT_EQ(c.videoIndex, file->video_index);
    av_info_s info;
    // Filling info with 0x5a first means that a field the call leaves unwritten holds a nonzero
    // value and fails its check; the video[1].width check depends on this to show that unused
    // entries are cleared by the call itself.
    std::memset(&info, 0x5a, sizeof info);
    EXPECT_EQ(0, av_get_video_info(file, &info));
    // Every check below reads info after av_close, so each field it tests must be held in the
    // struct itself.
    av_close(file);

    EXPECT_EQ(1, info.video_count);
    EXPECT_EQ(c.videoIndex, info.video[0].index);
    EXPECT_EQ(c.spec.width, info.video[0].width);
    EXPECT_EQ(c.spec.height, info.video[0].height);
    // frame_rate is the numerator and frame_rate_base the denominator, for example 30000 and 1001
    // for NTSC.
    EXPECT_EQ(c.rateNum, info.video[0].frame_rate);
    EXPECT_EQ(c.rateDen, info.video[0].frame_rate_base);
    EXPECT_EQ(c.spec.width, info.first_width);
    EXPECT_EQ(c.spec.height, info.first_height);
    EXPECT_EQ(0, info.video[1].width) << "unused entries stay zero";
    if (c.audioIndex < 0) {
        EXPECT_EQ(0, info.audio_count);
    } else {
        EXPECT_EQ(1, info.audio_count);
        EXPECT_EQ(c.audioIndex, info.audio_index[0]);
    }
    EXPECT_EQ(FileSize(path), info.file_size);
    EXPECT_EQ(0, info.guessed_duration);
    // The test reads duration in microseconds: FullHd's 0.4 s expects 400000, give or take 150000.
    EXPECT_NEAR(c.spec.seconds * 1e6, double(info.duration), 150000.0);
}

// The generator uses each case's name as the test's suffix, for example
// Clips/ProbeRecord.DescribesTheStreamsInFileOrder/FullHd.
INSTANTIATE_TEST_SUITE_P(Clips, ProbeRecord, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ProbeCase>& i) { return std::string(i.param.name); });

// A file with no video still gets a filled record: av_get_video_info returns 1 instead of 0, with
// no video entries, the sound at stream 0 and a length near 1 s.
TEST(ProbeRecord, AudioOnlyFileHasSoundAndNoVideo) {
    TempDir dir;
    const std::string path = dir.file("sound.mka");
    ASSERT_TRUE(MakeAudioOnlyClip(path, 1));
    av_file_s* file = av_open(path.c_str());
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(-1, file->video_index);
    av_info_s info;
    EXPECT_EQ(1, av_get_video_info(file, &info));
    EXPECT_EQ(0, info.video_count);
    EXPECT_EQ(0, info.first_width);
    EXPECT_EQ(1, info.audio_count);
    EXPECT_EQ(0, info.audio_index[0]);
    EXPECT_NEAR(1e6, double(info.duration), 100000.0);
    av_close(file);
    EXPECT_EQ(nullptr, v2p_open(path.c_str())) << "a file without video gives no picture handle";
}

// The pixel shape the picture is shown with: the flags a camcorder or a DVD writes, and square.
TEST(ProbeRecord, KeepsThePixelShapeOfTheFirstPicture) {
    // The expected pixel shape is the display aspect divided by the coded one: for 720x576 at 16:9
    // that is (16*576)/(9*720) = 9216/6480 = 64/45, and for 720x480 at 4:3 it is 1920/2160 = 8/9.
    struct ShapeCase {
        int width, height;
        const char* aspect;  // -aspect given to ffmpeg; null for none
        int sarNum, sarDen;
    };
    const ShapeCase cases[] = {
        {720, 576, "16:9", 64, 45},
        {720, 480, "4:3", 8, 9},
        {320, 240, nullptr, 1, 1},  // square pixels, as ffmpeg writes them by default
    };
    TempDir dir;
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The name holds only the width, so both 720-wide cases use the same path in turn; each is
        // made, opened and checked before the next one.
        const std::string path = dir.file("shape" + std::to_string(c.width) + ".mkv");
        ClipSpec spec;
        spec.width = c.width;
        spec.height = c.height;
        // Codec, pixel format and rate stay at ClipSpec's defaults, so only the size and the
        // -aspect flag differ between cases.
        spec.seconds = 0.5;
        spec.audio = false;
        if (c.aspect) spec.extraArgs = {"-aspect", c.aspect};
        ASSERT_TRUE(MakeClip(path, spec));
        av_file_s* file = av_open(path.c_str());
        ASSERT_NE(nullptr, file);
        av_info_s info;
        EXPECT_EQ(0, av_get_video_info(file, &info));
        EXPECT_EQ(c.width, info.first_width) << "the stored size stays the coded size";
        EXPECT_EQ(c.sarNum, info.first_sar_num);
        EXPECT_EQ(c.sarDen, info.first_sar_den);
        av_close(file);
    }
}

// A raw H.264 stream states no length, so the record takes guessed_duration as its duration; the
// expected value is size * 1000000 / 25344, where 25344 is 176*144, using integer division.
TEST(ProbeRecord, ContainerWithoutLengthGetsTheGuessedDuration) {
    TempDir dir;
    const std::string path = dir.file("raw.h264");
    ClipSpec spec = Spec(176, 144, "25", 1, false, "libx264", "yuv420p");
    spec.container = "h264";
    ASSERT_TRUE(MakeClip(path, spec));
    v2p_s* handle = v2p_open(path.c_str());
    ASSERT_NE(nullptr, handle);
    const int64_t size = FileSize(path);
    EXPECT_EQ(size, handle->info.file_size);
    EXPECT_EQ(size * 1000000 / (176 * 144), handle->info.guessed_duration);
    EXPECT_EQ(handle->info.guessed_duration, handle->info.duration);
    v2p_close(handle);
}

TEST(ProbeRecord, GuessedDurationSpreadsTheFileSizeOverThePicture) {
    // 720*576 is 414720, and 1036800000 / 414720 is 2500, so the result is 2500 * 1000000; a zero
    // width, height or size gives 0 rather than a division by zero.
    EXPECT_EQ(2500000000LL, probe_guessed_duration(1036800000LL, 720, 576));
    EXPECT_EQ(0, probe_guessed_duration(1036800000LL, 0, 576)) << "no video size, no length";
    EXPECT_EQ(0, probe_guessed_duration(1036800000LL, 720, 0));
    EXPECT_EQ(0, probe_guessed_duration(0, 720, 576));
}

// av_open_decoder returns 0 when it opens a decoder, 1 when that stream's decoder is already open
// and kept, and -1 for a number outside the file's streams; the default clip has video at 0 and
// sound at 1, so 2 is out of range.
TEST(ProbeDecoder, OpensEachStreamOnceAndRefusesNumbersOutOfRange) {
    TempDir dir;
    const std::string path = dir.file("clip.avi");
    ASSERT_TRUE(MakeClip(path, ClipSpec{}));
    av_file_s* file = av_open(path.c_str());
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(0, av_open_decoder(file, 0));
    AVCodecContext* opened = file->decoders[0];
    EXPECT_NE(nullptr, opened);
    EXPECT_EQ(1, av_open_decoder(file, 0));
    EXPECT_EQ(opened, file->decoders[0]) << "an open decoder is not opened again";
    EXPECT_EQ(0, av_open_decoder(file, 1)) << "the sound's decoder opens too";
    EXPECT_EQ(-1, av_open_decoder(file, -1));
    EXPECT_EQ(-1, av_open_decoder(file, 2));
    av_close(file);
}

}  // namespace
