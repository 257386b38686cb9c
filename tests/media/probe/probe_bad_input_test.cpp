// Files the probe must turn down cleanly: no crash, no exit, nothing left open.
#include <gtest/gtest.h>

#include <cstdlib>

#include "MediaInputOpen.h"
#include "av_probe.h"
#include "probe_test_media.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/log.h>
}

namespace {

// With NoFile, both av_open and v2p_open must refuse the path. With NoPicture, the file opens but
// no thumbnail comes out. With Thumbnail, a thumbnail is expected in spite of the damage.
enum class Expect { NoFile, NoPicture, Thumbnail };

struct BadInput {
    const char* name;
    Expect expect;
    // Writes the input into `dir` and returns its path.
    std::string (*make)(const TempDir& dir);
};

// Makes a one-second clip at `file` under dir, from a ClipSpec otherwise left as constructed, as
// the uncut source for the truncating cases.
std::string SourceClip(const TempDir& dir, const char* file) {
    ClipSpec spec;
    spec.seconds = 1;
    const std::string path = dir.file(file);
    MakeClip(path, spec);
    return path;
}

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

const BadInput kInputs[] = {
    {"Missing", Expect::NoFile, [](const TempDir& d) { return d.file("missing.avi"); }},
    {"Empty", Expect::NoFile,
     [](const TempDir& d) {
         WriteWholeFile(d.file("empty.avi"), "");
         return d.file("empty.avi");
     }},
    {"TextNamedAvi", Expect::NoFile,
     [](const TempDir& d) {
         WriteWholeFile(d.file("notes.avi"), "These are my holiday notes, not a film.\n");
         return d.file("notes.avi");
     }},
    {"AviCutInItsHeader", Expect::NoFile,
     [](const TempDir& d) {
         // Keeps only the first 3000 bytes of the AVI. Cases further down cut the MP4 at half its
         // size and the transport stream at half plus 77 bytes.
         WriteTruncatedCopy(SourceClip(d, "whole.avi"), d.file("cut.avi"), 3000);
         return d.file("cut.avi");
     }},
    {"Mp4WithoutItsIndex", Expect::NoFile,
     [](const TempDir& d) {
         const std::string whole = SourceClip(d, "whole.mp4");
         WriteTruncatedCopy(whole, d.file("cut.mp4"), ReadWholeFile(whole).size() / 2);
         return d.file("cut.mp4");
     }},
    {"MatroskaCutBeforeItsPictures", Expect::NoPicture,
     [](const TempDir& d) {
         WriteTruncatedCopy(SourceClip(d, "whole.mkv"), d.file("cut.mkv"), 1200);
         return d.file("cut.mkv");
     }},
    {"TransportStreamCutHalfway", Expect::Thumbnail,
     [](const TempDir& d) {
         const std::string whole = SourceClip(d, "whole.ts");
         WriteTruncatedCopy(whole, d.file("cut.ts"), ReadWholeFile(whole).size() / 2 + 77);
         return d.file("cut.ts");
     }},
};

class ProbeBadInput : public testing::TestWithParam<BadInput> {
protected:
    // Quiets libav logging so the broken inputs do not flood the test output.
    void SetUp() override { av_log_set_level(AV_LOG_QUIET); }
};

TEST_P(ProbeBadInput, FailsCleanly) {
    const BadInput& c = GetParam();
    TempDir dir;
    const std::string path = c.make(dir);

    av_file_s* file = av_open(path.c_str());
    if (c.expect == Expect::NoFile) {
        EXPECT_EQ(nullptr, file);
        EXPECT_EQ(nullptr, v2p_open(path.c_str()));
        return;
    }
    ASSERT_NE(nullptr, file);
    // Decoding runs only when the file has a video stream and its decoder opens.
    // av_decode_video_frame gives 0 for each picture, and the loop must end on 1 or -1.
    if (file->video_index >= 0 && av_open_decoder(file, file->video_index) == 0) {
        AVFrame* frame = av_frame_alloc();
        int rc;
        int pictures = 0;
        while ((rc = av_decode_video_frame(file, frame, 0)) == 0) ++pictures;
        EXPECT_TRUE(rc == 1 || rc == -1);
        EXPECT_LT(pictures, 25) << "a cut file has fewer pictures than the whole one";
        av_frame_free(&frame);
    }
    av_close(file);

    // rgb is set to its own address, a value no allocation returns. A failed v2p_getbitmap must
    // leave it holding exactly that.
    unsigned char* rgb = reinterpret_cast<unsigned char*>(&rgb);  // must stay untouched on failure
    unsigned char* const sentinel = rgb;
    v2p_s* handle = v2p_open(path.c_str());
    // When v2p_open fails, rc is -1, and v2p_close is still called with the null handle, which the
    // null-handle test below expects it to accept.
    const int rc = handle ? v2p_getbitmap(handle, &rgb) : -1;
    v2p_close(handle);
    if (c.expect == Expect::Thumbnail) {
        EXPECT_EQ(0, rc);
        // On success, the caller owns the bitmap and frees it with std::free.
        if (rc == 0) std::free(rgb);
    } else {
        EXPECT_NE(0, rc);
        EXPECT_EQ(sentinel, rgb);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ProbeBadInput, testing::ValuesIn(kInputs),
                         [](const testing::TestParamInfo<BadInput>& i) { return std::string(i.param.name); });

// A null handle gives -2 and leaves the output pointer null. Null and empty names open nothing,
// and yuv2bmp refuses null input.
TEST(ProbeBadInput, NullHandlesAndNamesAreRefused) {
    unsigned char* rgb = nullptr;
    EXPECT_EQ(-2, v2p_getbitmap(nullptr, &rgb));
    EXPECT_EQ(nullptr, rgb);
    EXPECT_EQ(nullptr, av_open(nullptr));
    EXPECT_EQ(nullptr, av_open(""));
    EXPECT_EQ(nullptr, v2p_open(nullptr));
    v2p_close(nullptr);
    EXPECT_EQ(nullptr, yuv2bmp(nullptr, 16, 16));
}

// Standard base64 with '=' padding. For example, "Ma" packs to 0x4D6100, whose 6-bit groups give
// "TWE" plus one '='.
std::string Base64(const std::string& bytes) {
    static const char* const kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[v & 63] : '=';
    }
    return out;
}

TEST(MediaInput, ReadsLocalFilesOnly) {
    av_log_set_level(AV_LOG_QUIET);
    TempDir dir;
    const std::string clip = dir.file("clip.mkv");
    ClipSpec spec;
    spec.seconds = 0.2;
    spec.audio = false;
    ASSERT_TRUE(MakeClip(clip, spec));
    av_file_s* file = av_open(clip.c_str());
    ASSERT_NE(nullptr, file);
    av_close(file);
    // The same clip bytes, reached through a data: URL instead of a local path, must not open.
    const std::string asAddress = "data:video/x-matroska;base64," + Base64(ReadWholeFile(clip));
    EXPECT_EQ(nullptr, av_open(asAddress.c_str())) << "the same bytes behind another protocol";

    // Files that name other local files still open.
    WriteWholeFile(dir.file("local.m3u8"), "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:0.2,\n" + clip +
                                               "\n#EXT-X-ENDLIST\n");
    v2p_s* local = v2p_open(dir.file("local.m3u8").c_str());
    EXPECT_NE(nullptr, local);
    v2p_close(local);
}

// Only a final ".ifo" counts, in any case. A bare "ifo", ".ifo" in the middle of a path, another
// ending, an empty string and null all give false.
TEST(MediaInput, RecognisesDvdTitlePathsByTheirEnding) {
    struct {
        const char* path;
        bool dvdTitle;
    } cases[] = {
        {"/dvd/VIDEO_TS/VTS_01_0.IFO", true}, {"movie.ifo", true},        {"movie.Ifo", true},
        {"movie.ifo.bak", false},              {"/a.ifo/movie", false},    {"movie.vob", false},
        {"ifo", false},                        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.dvdTitle, media_is_dvd_title_path(c.path)) << c.path;
    EXPECT_FALSE(media_is_dvd_title_path(nullptr));
}

// A program stream named ".IFO" must still open as video. A first width of 320 shows the clip
// itself was read.
TEST(MediaInput, FileNamedIfoThatIsNoDvdTitleStillOpensAsWhatItIs) {
    TempDir dir;
    const std::string path = dir.file("clip.IFO");
    ClipSpec spec;
    spec.container = "mpeg";
    ASSERT_TRUE(MakeClip(path, spec));
    v2p_s* handle = v2p_open(path.c_str());
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ(320, handle->info.first_width);
    v2p_close(handle);
}

}  // namespace
