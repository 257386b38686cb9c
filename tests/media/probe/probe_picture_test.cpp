// Thumbnails and decoding: the first picture as ffmpeg itself shows it, every picture of
// a file in order, pictures that are not key frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "av_probe.h"
#include "probe_test_media.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace {

// width and height are the size as shown, after the turn; turned is given in clockwise degrees,
// and 0 selects MakeClip instead of MakeTurnedClip.
struct ThumbnailCase {
    const char* name;
    const char* file;
    int width;
    int height;
    const char* codec;
    const char* pixfmt;
    const char* scaleTo;  // "W:H" to make sizes the test pattern cannot, else null
    int turned = 0;       // stored turned, shown after this clockwise turn (a phone's video)
};

void PrintTo(const ThumbnailCase& c, std::ostream* os) { *os << c.name; }

// OddSize uses ffv1 with a scale filter to reach 175x97, which cannot be halved evenly for 4:2:0
// chroma; a phone case stores the turned picture, for example 320x180 stored and shown as 180x320
// after a 90 degree turn.
const ThumbnailCase kThumbnails[] = {
    {"Mpeg4", "clip.avi", 320, 240, "mpeg4", "yuv420p", nullptr},
    {"H264Wide", "clip.mp4", 640, 360, "libx264", "yuv420p", nullptr},
    {"H264FullHd", "clip.mkv", 1920, 1080, "libx264", "yuv420p", nullptr},
    {"Mpeg2Cif", "clip.mpg", 352, 288, "mpeg2video", "yuv420p", nullptr},
    {"TenBit422", "clip.mkv", 320, 240, "libx264", "yuv422p10le", nullptr},
    {"FullRangeJpeg", "clip.avi", 320, 240, "mjpeg", "yuvj422p", nullptr},
    {"OddSize", "clip.mkv", 175, 97, "ffv1", "yuv420p", "175:97"},
    // Sizes as shown: ffmpeg's own picture is turned upright (its autorotate), and so is ours.
    {"PhonePortraitTurnedClockwise", "phone.mp4", 180, 320, "libx264", "yuv420p", nullptr, 90},
    {"PhonePortraitTurnedBack", "phone.mp4", 180, 320, "libx264", "yuv420p", nullptr, 270},
    {"PhoneUpsideDown", "phone.mov", 320, 180, "mpeg4", "yuv420p", nullptr, 180},
    {"PhoneFullRange422", "phone.mov", 180, 320, "mjpeg", "yuvj422p", nullptr, 90},
};

class Thumbnail : public testing::TestWithParam<ThumbnailCase> {};

TEST_P(Thumbnail, IsTheFirstPictureInRgb) {
    const ThumbnailCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file(c.file);
    ClipSpec spec;
    spec.width = c.width;
    spec.height = c.height;
    spec.seconds = 0.4;
    spec.videoCodec = c.codec;
    spec.pixelFormat = c.pixfmt;
    if (c.scaleTo) spec.extraArgs = {"-vf", std::string("scale=") + c.scaleTo};
    std::string log;
    ASSERT_TRUE(c.turned ? MakeTurnedClip(path, spec, c.turned, &log) : MakeClip(path, spec, &log)) << log;
    // ffmpeg's own first picture is the reference; it must hold width*height*3 bytes, for example
    // 175*97*3 = 50925, and an ffmpeg failure gives an empty string that stops the test here.
    const std::string reference = ReferenceRgb(path);
    ASSERT_EQ(size_t(c.width) * c.height * 3, reference.size());

    v2p_s* handle = v2p_open(path.c_str());
    ASSERT_NE(nullptr, handle);
    // first_width and first_height give the size after the turn, the same size as ffmpeg's upright
    // reference.
    ASSERT_EQ(c.width, handle->info.first_width);
    ASSERT_EQ(c.height, handle->info.first_height);
    EXPECT_EQ(c.turned, handle->info.first_rotation);
    // A 90 or 270 degree turn swaps the sides: the TurnedClockwise case is shown as 180x320, so
    // its stored stream is 320 wide, while a 180 degree turn keeps the stored width.
    const bool quarter = c.turned % 180 != 0;
    EXPECT_EQ(quarter ? c.height : c.width, handle->info.video[0].width) << "the stream's stored size";
    unsigned char* rgb = nullptr;
    // v2p_getbitmap returns 0 and hands back a buffer that the caller owns and later releases with
    // std::free.
    ASSERT_EQ(0, v2p_getbitmap(handle, &rgb));
    ASSERT_NE(nullptr, rgb);
    // The two converters interpolate chroma differently for 4:2:2 and odd sizes (measured
    // up to about 3 levels); a wrong range, matrix, plane order or row stride shows as
    // tens of levels.
    EXPECT_LT(MeanAbsoluteDifference(rgb, reinterpret_cast<const unsigned char*>(reference.data()),
                                     reference.size()),
              4.0);
    std::free(rgb);
    v2p_close(handle);
}

INSTANTIATE_TEST_SUITE_P(Clips, Thumbnail, testing::ValuesIn(kThumbnails),
                         [](const testing::TestParamInfo<ThumbnailCase>& i) { return std::string(i.param.name); });

// Decodes until av_decode_video_frame stops returning 0, where 0 means a picture is in frame and 1
// means the end; keyOnly is passed on unchanged, and key frames are counted only when keyFrames is
// given.
int CountPictures(av_file_s* file, int keyOnly, int* keyFrames = nullptr) {
    AVFrame* frame = av_frame_alloc();
    int count = 0;
    int rc;
    while ((rc = av_decode_video_frame(file, frame, keyOnly)) == 0) {
        ++count;
        if (keyFrames && frame->key_frame) ++*keyFrames;
    }
    EXPECT_EQ(1, rc) << "decoding ends at the end of the file, not with an error";
    EXPECT_EQ(1, av_decode_video_frame(file, frame, keyOnly)) << "and stays there";
    av_frame_free(&frame);
    return count;
}

// The cases expect 25 pictures a second: 2 s gives 50, 0.12 s gives 3 and 0.04 s gives 1, so the
// short files may be entirely pictures the decoder holds until it is drained.
TEST(ProbeDecoding, DeliversEveryPictureIncludingThoseHeldBackAtTheEnd) {
    // B-frames make the decoder hold pictures back; they come out only when it is drained.
    struct {
        const char* file;
        double seconds;
        int pictures;
    } cases[] = {{"long.mp4", 2, 50}, {"three.mp4", 0.12, 3}, {"one.mp4", 0.04, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        const std::string path = dir.file(c.file);
        ClipSpec spec;
        spec.seconds = c.seconds;
        spec.videoCodec = "libx264";
        // -bf 3 allows up to three B-frames between reference pictures, and -g 12 sets a key frame
        // at least every 12 pictures.
        spec.extraArgs = {"-bf", "3", "-g", "12"};
        ASSERT_TRUE(MakeClip(path, spec));
        av_file_s* file = av_open(path.c_str());
        ASSERT_NE(nullptr, file);
        // The decoder for the video stream has to be opened before av_decode_video_frame can
        // deliver pictures.
        ASSERT_EQ(0, av_open_decoder(file, file->video_index));
        EXPECT_EQ(c.pictures, CountPictures(file, 0));
        av_close(file);

        v2p_s* handle = v2p_open(path.c_str());
        ASSERT_NE(nullptr, handle);
        unsigned char* rgb = nullptr;
        EXPECT_EQ(0, v2p_getbitmap(handle, &rgb)) << "even a one-picture file has a thumbnail";
        std::free(rgb);
        v2p_close(handle);
    }
}

// 2 s at 25 pictures a second is 50 pictures; with -g 10 and no B-frames the key frames are
// pictures 0, 10, 20, 30 and 40, so keyOnly yields 5 pictures and each of them is a key frame.
TEST(ProbeDecoding, KeyOnlySkipsPicturesThatAreNotKeyFrames) {
    TempDir dir;
    const std::string path = dir.file("gop.mkv");
    ClipSpec spec;
    spec.seconds = 2;
    spec.audio = false;
    spec.extraArgs = {"-g", "10", "-bf", "0"};
    ASSERT_TRUE(MakeClip(path, spec));
    av_file_s* file = av_open(path.c_str());
    ASSERT_NE(nullptr, file);
    ASSERT_EQ(0, av_open_decoder(file, file->video_index));
    int keyFrames = 0;
    EXPECT_EQ(5, CountPictures(file, 1, &keyFrames));
    EXPECT_EQ(5, keyFrames);
    av_close(file);
}

// An MPEG-2 stream whose first picture is predicted: the sequence header, then the
// pictures from the second one on.
std::string DropFirstPicture(const std::string& stream) {
    // 00 00 01 00 is the MPEG-2 picture start code; the sequence header before the first code is
    // kept, and the result is empty unless at least two pictures are found.
    const std::string pictureStart("\x00\x00\x01\x00", 4);
    const size_t first = stream.find(pictureStart);
    const size_t second = stream.find(pictureStart, first + 4);
    if (first == std::string::npos || second == std::string::npos) return {};
    return stream.substr(0, first) + stream.substr(second);
}

TEST(ProbeDecoding, FirstPictureThatIsNoKeyFrameStillMakesTheThumbnail) {
    TempDir dir;
    const std::string whole = dir.file("whole.m2v");
    ClipSpec spec;
    spec.seconds = 1;
    spec.audio = false;
    spec.videoCodec = "mpeg2video";
    spec.container = "mpeg2video";
    // Without B-frames the second picture is predicted from the first, so cutting the first leaves
    // a stream that starts with a predicted picture.
    spec.extraArgs = {"-g", "12", "-bf", "0"};
    ASSERT_TRUE(MakeClip(whole, spec));
    const std::string path = dir.file("cut.m2v");
    const std::string cut = DropFirstPicture(ReadWholeFile(whole));
    ASSERT_FALSE(cut.empty());
    WriteWholeFile(path, cut);

    av_file_s* file = av_open(path.c_str());
    ASSERT_NE(nullptr, file);
    ASSERT_EQ(0, av_open_decoder(file, file->video_index));
    AVFrame* frame = av_frame_alloc();
    // The decoder still delivers the predicted picture as the first one, with key_frame 0, which
    // the next check confirms.
    ASSERT_EQ(0, av_decode_video_frame(file, frame, 0));
    EXPECT_EQ(0, frame->key_frame) << "the fixture must start with a predicted picture";
    av_frame_free(&frame);
    av_close(file);

    v2p_s* handle = v2p_open(path.c_str());
    ASSERT_NE(nullptr, handle);
    unsigned char* rgb = nullptr;
    EXPECT_EQ(0, v2p_getbitmap(handle, &rgb));
    EXPECT_NE(nullptr, rgb);
    std::free(rgb);
    v2p_close(handle);
}

}  // namespace
