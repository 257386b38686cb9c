/*
 * Exercises the JPEG-to-YUV4MPEG converter on pictures made by MakePicture. A converter is
 * created, initialised with one JPEG to learn its size, then fed pictures of that size to decode;
 * each successful decode leaves one frame for jpeg2yuv_get_data to return once. The tests check
 * the sizes and the error codes for odd dimensions and for mismatched, truncated, missing, empty
 * and CMYK input. A failed decode must leave nothing to fetch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Jpeg2Yuv.h"
#include "media_fixtures.h"
#include "run_command.h"
#include "temp_dir.h"

namespace {

std::vector<unsigned char> Bytes(const std::string& path) {
    const std::string s = ReadWholeFile(path);
    return std::vector<unsigned char>(s.begin(), s.end());
}

// Uses EXPECT rather than ASSERT, so a failed MakePicture is reported while the path is still
// returned.
std::string Jpeg(const TempDir& dir, const std::string& name, int w, int h) {
    const std::string path = dir.file(name);
    EXPECT_TRUE(MakePicture(path, w, h));
    return path;
}

}  // namespace

TEST(Jpeg2Yuv, APalPictureBecomesOneYuv4mpegFrame) {
    TempDir dir;
    const std::vector<unsigned char> jpeg = Bytes(Jpeg(dir, "p.jpg", 720, 576));
    jpeg2yuv_s* c = jpeg2yuv_create();
    ASSERT_EQ(0, jpeg2yuv_init(c, jpeg.data(), static_cast<int>(jpeg.size())));
    EXPECT_EQ(720, jpeg2yuv_get_width(c));
    EXPECT_EQ(576, jpeg2yuv_get_height(c));
    ASSERT_EQ(0, jpeg2yuv_decode(c, jpeg.data(), static_cast<int>(jpeg.size())));
    unsigned length = 0;
    const unsigned char* data = jpeg2yuv_get_data(c, &length);
    ASSERT_NE(nullptr, data);
    // A 6-byte FRAME line plus 414,720 luma bytes and two 103,680-byte chroma planes gives
    // 622,086.
    EXPECT_EQ(622086u, length);
    EXPECT_EQ(0, memcmp(data, "FRAME\n", 6));
    unsigned again = 12345;
    // The frame can be fetched only once; a second fetch returns null and leaves the length as it
    // was.
    EXPECT_EQ(nullptr, jpeg2yuv_get_data(c, &again));
    EXPECT_EQ(12345u, again);
    jpeg2yuv_destroy(c);
}

TEST(Jpeg2Yuv, RefusesOddSizesAndMismatchedOrBrokenPictures) {
    TempDir dir;
    // ffmpeg only writes even sizes: make odd ones by editing the frame header's size.
    const std::vector<unsigned char> even = Bytes(Jpeg(dir, "even.jpg", 720, 576));
    size_t sof = 0;
    // Finds the first SOF0 or SOF2 marker, after which height and width follow as big-endian
    // 16-bit values at +5 and +7.
    for (size_t i = 0; i + 9 < even.size(); ++i)
        if (even[i] == 0xFF && (even[i + 1] == 0xC0 || even[i + 1] == 0xC2)) {
            sof = i;
            break;
        }
    ASSERT_GT(sof, 0u);
    struct {
        int w, h, code;
    } sizes[] = {{720, 576, 0}, {721, 576, -4}, {720, 575, -5}};
    for (const auto& s : sizes) {
        std::vector<unsigned char> jpeg = even;
        jpeg[sof + 5] = static_cast<unsigned char>(s.h >> 8);
        jpeg[sof + 6] = static_cast<unsigned char>(s.h & 0xFF);
        jpeg[sof + 7] = static_cast<unsigned char>(s.w >> 8);
        jpeg[sof + 8] = static_cast<unsigned char>(s.w & 0xFF);
        jpeg2yuv_s* c = jpeg2yuv_create();
        EXPECT_EQ(s.code, jpeg2yuv_init(c, jpeg.data(), static_cast<int>(jpeg.size()))) << s.w << "x" << s.h;
        jpeg2yuv_destroy(c);
    }
    const std::vector<unsigned char> a = Bytes(Jpeg(dir, "a.jpg", 320, 240));
    const std::vector<unsigned char> b = Bytes(Jpeg(dir, "b.jpg", 320, 480));
    jpeg2yuv_s* c = jpeg2yuv_create();
    ASSERT_EQ(0, jpeg2yuv_init(c, a.data(), static_cast<int>(a.size())));
    // The converter keeps the size from init, so a 320x480 picture after a 320x240 init is
    // refused.
    EXPECT_EQ(-1, jpeg2yuv_decode(c, b.data(), static_cast<int>(b.size()))) << "another size";
    unsigned length = 0;
    EXPECT_EQ(nullptr, jpeg2yuv_get_data(c, &length)) << "nothing appended";
    // A picture cut off before its end is refused rather than padded with grey; the whole
    // one still decodes afterwards.
    for (size_t keep : {a.size() / 3, a.size() - 2}) {
        std::vector<unsigned char> truncated(a.begin(), a.begin() + static_cast<long>(keep));
        EXPECT_EQ(-1, jpeg2yuv_decode(c, truncated.data(), static_cast<int>(truncated.size()))) << keep;
        EXPECT_EQ(nullptr, jpeg2yuv_get_data(c, &length)) << keep << ": nothing appended";
    }
    ASSERT_EQ(0, jpeg2yuv_decode(c, a.data(), static_cast<int>(a.size())));
    EXPECT_NE(nullptr, jpeg2yuv_get_data(c, &length));
    jpeg2yuv_destroy(c);

    const std::string junk = dir.file("junk.jpg");
    WriteWholeFile(junk, "not a jpeg at all");
    jpeg2yuv_s* d = jpeg2yuv_create();
    EXPECT_EQ(-1, jpeg2yuv_init_by_file(d, junk.c_str()));
    EXPECT_EQ(-1, jpeg2yuv_init_by_file(d, dir.file("missing.jpg").c_str()));
    jpeg2yuv_destroy(d);
    WriteWholeFile(dir.file("empty.jpg"), "");
    jpeg2yuv_s* e = jpeg2yuv_create();
    // An empty file gives -3 and a missing one -1.
    EXPECT_EQ(-3, jpeg2yuv_decode_file(e, dir.file("empty.jpg").c_str()));
    EXPECT_EQ(-1, jpeg2yuv_decode_file(e, dir.file("missing.jpg").c_str()));
    jpeg2yuv_destroy(e);
}

TEST(Jpeg2Yuv, CmykIsRefused) {
    TempDir dir;
    const std::string path = dir.file("cmyk.jpg");
    CommandResult r = RunCommand({"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                  "testsrc2=size=64x64:duration=1", "-frames:v", "1", "-pix_fmt", "cmyk", "-c:v",
                                  "mjpeg", path});
    // Skips rather than fails when the local ffmpeg cannot produce the CMYK input.
    if (r.exitCode != 0) GTEST_SKIP() << "ffmpeg cannot write CMYK JPEG here";
    jpeg2yuv_s* c = jpeg2yuv_create();
    EXPECT_EQ(-1, jpeg2yuv_init_by_file(c, path.c_str()));
    jpeg2yuv_destroy(c);
}
