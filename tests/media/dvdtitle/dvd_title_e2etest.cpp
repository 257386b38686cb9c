// A DVD title authored at test time (ffmpeg, mplex, dvdauthor) read through our DVD title
// reader: as the probe sees it, picture by picture and sound by sound, with seeks, and
// with damaged or missing files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "DvdTitleInput.h"
#include "MediaInputOpen.h"
#include "PlayerDvdHook.h"
#include "av_probe.h"
#include "dvd_authoring.h"
#include "probe_test_media.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

// Authors a fresh DVD folder from the default spec before every test, then points ifo and vob at
// the first title set's IFO and first VOB; tests may damage these files because each test gets its
// own TempDir.
class DvdTitleTest : public testing::Test {
protected:
    void SetUp() override {
        std::string log;
        // The authoring log is printed only when authoring fails, and ASSERT ends the test there.
        ASSERT_TRUE(AuthorDvdFolder(work.path(), work.file("dvd"), spec, &log)) << log;
        ifo = work.file("dvd/VIDEO_TS/VTS_01_0.IFO");
        vob = work.file("dvd/VIDEO_TS/VTS_01_1.VOB");
    }

    // Every packet of the title: (stream, pts, size), in the order read.
    struct Packet {
        int stream;
        int64_t pts;
        int size;
    };
    // Reads until av_read_frame reports end or error; unreferencing after each packet lets one
    // AVPacket be reused throughout.
    static std::vector<Packet> ReadAll(AVFormatContext* ctx) {
        std::vector<Packet> packets;
        AVPacket* pkt = av_packet_alloc();
        while (av_read_frame(ctx, pkt) >= 0) {
            packets.push_back({pkt->stream_index, pkt->pts, pkt->size});
            av_packet_unref(pkt);
        }
        av_packet_free(&pkt);
        return packets;
    }

    TempDir work;
    DvdClipSpec spec;
    std::string ifo, vob;
};

TEST_F(DvdTitleTest, ProbeSeesTheTitleWithItsLengthSizeAndAspect) {
    v2p_s* title = v2p_open(ifo.c_str());
    ASSERT_NE(nullptr, title);
    // Expected within 100,000 of 2,000,000, matching the two seconds the rate test counts.
    EXPECT_NEAR(2000000, title->info.duration, 100000);
    EXPECT_EQ(1, title->info.video_count);
    EXPECT_EQ(352, title->info.first_width);
    EXPECT_EQ(288, title->info.first_height);
    EXPECT_EQ(1, title->info.audio_count);
    const AVStream* video = title->av->format_ctx->streams[title->info.video[0].index];
    // Display aspect is the sample aspect times width over height; at 352x288 a 4:3 display needs
    // about 12:11, and 12/11*352/288 = 1.333.
    const double display = av_q2d(video->codecpar->sample_aspect_ratio) * 352 / 288;
    EXPECT_NEAR(4.0 / 3.0, display, 0.01);
    v2p_close(title);
}

TEST_F(DvdTitleTest, WideTitleShowsAtSixteenToNine) {
    TempDir other;
    DvdClipSpec wide;
    wide.width = 720;
    wide.height = 576;
    wide.seconds = 1;
    wide.wide = true;
    std::string log;
    ASSERT_TRUE(AuthorDvdFolder(other.path(), other.file("dvd"), wide, &log)) << log;
    AVFormatContext* ctx = nullptr;
    ASSERT_EQ(0, media_open_input(other.file("dvd/VIDEO_TS/VTS_01_0.IFO").c_str(), &ctx));
    const AVCodecParameters* par = ctx->streams[0]->codecpar;
    // Same formula with the stream's own size: 720x576 at 16:9 needs about 64:45, and
    // 64/45*720/576 = 1.778.
    EXPECT_NEAR(16.0 / 9.0, av_q2d(par->sample_aspect_ratio) * par->width / par->height, 0.01);
    media_close_input(&ctx);
}

TEST_F(DvdTitleTest, FirstPictureBecomesTheThumbnail) {
    v2p_s* title = v2p_open(ifo.c_str());
    ASSERT_NE(nullptr, title);
    unsigned char* rgb = nullptr;
    ASSERT_EQ(0, v2p_getbitmap(title, &rgb));
    const std::string reference = ReferenceRgb(work.file("dvd_clip.m2v"));
    // The thumbnail is compared as 352x288 RGB, three bytes per pixel; a mean difference under 6
    // allows for decoding differences.
    ASSERT_EQ(352u * 288 * 3, reference.size());
    EXPECT_LT(MeanAbsoluteDifference(rgb, reinterpret_cast<const unsigned char*>(reference.data()), reference.size()),
              6.0);
    // The bitmap from v2p_getbitmap is released with free before the title is closed.
    std::free(rgb);
    v2p_close(title);
}

// The options pick the picture and sample rates; the title's pictures and sound come out
// whole and in order at those rates.
struct RateCase {
    // out_frame_rate and downsampling are the option values passed in; fps and sample_rate are
    // what the opened streams must then report.
    int out_frame_rate;
    int downsampling;
    double fps;
    int sample_rate;
};

class DvdTitleRates : public DvdTitleTest, public testing::WithParamInterface<RateCase> {};

TEST_P(DvdTitleRates, PicturesAndSoundComeOutInOrder) {
    DvdDecoderOptions options{};
    options.out_frame_rate = GetParam().out_frame_rate;
    options.downsampling = GetParam().downsampling;
    AVFormatContext* ctx = nullptr;
    ASSERT_EQ(0, dvd_title_open_input_with(ifo.c_str(), options, &ctx));
    // Stream 0 is read as the video and stream 1 as the audio throughout this test.
    EXPECT_EQ(GetParam().sample_rate, ctx->streams[1]->codecpar->sample_rate);
    EXPECT_NEAR(GetParam().fps, av_q2d(ctx->streams[0]->avg_frame_rate), 0.001);
    const std::vector<Packet> packets = ReadAll(ctx);
    int pictures = 0;
    int64_t samples = 0, lastVideo = -1, lastAudio = -1;
    // Each video packet is one raw 4:2:0 picture: 101,376 luma bytes plus half that again for
    // chroma, 152,064 in all.
    const int pictureSize = 352 * 288 * 3 / 2;
    for (const Packet& p : packets) {
        if (p.stream == 0) {
            EXPECT_EQ(pictureSize, p.size);
            EXPECT_GT(p.pts, lastVideo);
            lastVideo = p.pts;
            ++pictures;
        } else {
            EXPECT_GT(p.pts, lastAudio);
            lastAudio = p.pts;
            // Four bytes count as one sample frame, two 16-bit channels.
            samples += p.size / 4;
        }
    }
    const double seconds = 2.0;
    // At 24000/1001 fps two seconds give about 47.95 pictures, and 2 either way is allowed.
    EXPECT_NEAR(seconds * GetParam().fps, pictures, 2);
    // The tolerance is 5% of one second's samples: at 44,100 Hz that is 2,205 around 88,200.
    EXPECT_NEAR(seconds * GetParam().sample_rate, samples, GetParam().sample_rate * 0.05);
    dvd_title_close_input(&ctx);
    // Closing must also reset the caller's pointer to null.
    EXPECT_EQ(nullptr, ctx);
}

INSTANTIATE_TEST_SUITE_P(Options, DvdTitleRates,
                         testing::Values(RateCase{0, 0, 24000.0 / 1001, 44100}, RateCase{2, 4, 25, 48000},
                                         RateCase{3, 2, 30000.0 / 1001, 48000}));

// What the decoders make of the packets: moving pictures and a sine that is not silence.
TEST_F(DvdTitleTest, DecodedPicturesMoveAndTheSoundIsHeard) {
    // First decodes the video through av_open and keeps each picture's first plane; then reads the
    // raw audio packets through the title input.
    av_file_s* file = av_open(ifo.c_str());
    ASSERT_NE(nullptr, file);
    ASSERT_EQ(0, av_open_decoder(file, file->video_index));
    AVFrame* frame = av_frame_alloc();
    std::vector<std::string> pictures;
    while (av_decode_video_frame(file, frame, 0) == 0) {
        // Copies plane 0 only, linesize times height bytes, row padding included.
        pictures.emplace_back(reinterpret_cast<const char*>(frame->data[0]), frame->linesize[0] * frame->height);
        av_frame_unref(frame);
    }
    av_frame_free(&frame);
    av_close(file);
    ASSERT_GT(pictures.size(), 40u);
    // The first and middle pictures must differ, so the clip really moves.
    EXPECT_NE(pictures.front(), pictures[pictures.size() / 2]);

    AVFormatContext* ctx = nullptr;
    ASSERT_EQ(0, dvd_title_open_input(ifo.c_str(), &ctx));
    AVPacket* pkt = av_packet_alloc();
    double energy = 0;
    int64_t count = 0;
    while (av_read_frame(ctx, pkt) >= 0) {
        if (pkt->stream_index == 1) {
            const int16_t* s = reinterpret_cast<const int16_t*>(pkt->data);
            // Sums the squares of the 16-bit samples; sqrt(energy/count) below is their RMS level.
            for (int i = 0; i < pkt->size / 2; ++i) energy += double(s[i]) * s[i];
            count += pkt->size / 2;
        }
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    dvd_title_close_input(&ctx);
    ASSERT_GT(count, 0);
    EXPECT_GT(std::sqrt(energy / count), 1000.0);  // the sine plays at a good level
}

TEST_F(DvdTitleTest, SeekLandsNearTheAskedTimeAndTheClockAdvances) {
    AVFormatContext* ctx = nullptr;
    ASSERT_EQ(0, dvd_title_open_input(ifo.c_str(), &ctx));
    AVPacket* pkt = av_packet_alloc();
    int64_t last = -1;
    // ifo_get_cur_time is a shared clock advanced by reading; over the first 20 packets it must
    // never go back.
    for (int i = 0; i < 20; ++i) {
        ASSERT_GE(av_read_frame(ctx, pkt), 0);
        EXPECT_GE(ifo_get_cur_time(), last);
        last = ifo_get_cur_time();
        av_packet_unref(pkt);
    }
    EXPECT_GT(last, 200);
    // The preview player reads the same clock.
    ASSERT_NE(nullptr, player_dvd_clock());
    EXPECT_EQ(ifo_get_cur_time(), player_dvd_clock()());

    // With stream -1 the target is in AV_TIME_BASE units, so 1,200,000 is 1.2 seconds; the clock
    // check that follows expects about 1200, so the clock counts milliseconds.
    ASSERT_GE(avformat_seek_file(ctx, -1, INT64_MIN, 1200000, INT64_MAX, 0), 0);
    int64_t pts = -1;
    // Audio packets before the first video packet are skipped; the loop stops at the first picture
    // after the seek.
    while (av_read_frame(ctx, pkt) >= 0) {
        const bool video = pkt->stream_index == 0;
        if (video) pts = pkt->pts;
        av_packet_unref(pkt);
        if (video) break;
    }
    EXPECT_NEAR(1200, ifo_get_cur_time(), 700);
    // The clock times 1000 must lie within 50,000 of the video pts, so pts is in the seek's
    // microsecond units.
    EXPECT_NEAR(ifo_get_cur_time() * 1000, pts, 50000);

    // Past the end nothing moves; reading goes on where it was.
    const int64_t before = ifo_get_cur_time();
    // A seek to 60 seconds, far past the two-second title, may succeed, but the clock must stay
    // within 200 of where it was.
    EXPECT_GE(avformat_seek_file(ctx, -1, INT64_MIN, 60000000, INT64_MAX, 0), 0);
    ASSERT_GE(av_read_frame(ctx, pkt), 0);
    av_packet_unref(pkt);
    EXPECT_NEAR(before, ifo_get_cur_time(), 200);
    av_packet_free(&pkt);
    dvd_title_close_input(&ctx);
}

TEST_F(DvdTitleTest, NamesInLowerCaseAreFound) {
    const std::string folder = work.file("lower/video_ts");
    std::filesystem::create_directories(folder);
    // Copies every VIDEO_TS file under a lowercased name into a lowercase folder, so opening must
    // match names regardless of case.
    for (const auto& entry : std::filesystem::directory_iterator(work.file("dvd/VIDEO_TS"))) {
        std::string name = entry.path().filename().string();
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::filesystem::copy_file(entry.path(), folder + "/" + name);
    }
    v2p_s* title = v2p_open((folder + "/vts_01_0.ifo").c_str());
    ASSERT_NE(nullptr, title);
    EXPECT_EQ(352, title->info.first_width);
    v2p_close(title);
}

// Damaged titles fail cleanly or end early, and never take the process with them.
TEST_F(DvdTitleTest, DamagedTitlesFailCleanly) {
    // damage edits a fresh copy of VIDEO_TS and returns the IFO path to open; expected is
    // dvd_title_open_input's result for it.
    struct Case {
        const char* name;
        std::function<std::string(const std::string& videoTs)> damage;  // the IFO path to open
        int expected;  // the open's result
    };
    const std::string vobData = ReadWholeFile(vob);
    const std::string ifoData = ReadWholeFile(ifo);
    const Case cases[] = {
        {"missing VOB", [&](const std::string& d) { ::unlink((d + "/VTS_01_1.VOB").c_str()); return d + "/VTS_01_0.IFO"; },
         AVERROR(ENOENT)},
        {"empty VOB", [&](const std::string& d) { WriteWholeFile(d + "/VTS_01_1.VOB", ""); return d + "/VTS_01_0.IFO"; },
         AVERROR_INVALIDDATA},
        {"IFO that is not an IFO",
         [&](const std::string& d) {
             // Both the IFO and its backup are overwritten, so falling back to the BUP cannot
             // rescue the open.
             WriteWholeFile(d + "/VTS_01_0.IFO", std::string(ifoData.size(), 'x'));
             WriteWholeFile(d + "/VTS_01_0.BUP", std::string(ifoData.size(), 'x'));
             return d + "/VTS_01_0.IFO";
         },
         AVERROR_INVALIDDATA},
        {"IFO cut short",
         [&](const std::string& d) {
             // Only the first 300 bytes remain and the BUP is removed, so no whole copy is left.
             WriteWholeFile(d + "/VTS_01_0.IFO", ifoData.substr(0, 300));
             ::unlink((d + "/VTS_01_0.BUP").c_str());
             return d + "/VTS_01_0.IFO";
         },
         AVERROR_INVALIDDATA},
        {"folder without VIDEO_TS", [&](const std::string& d) { return d + "/../../nowhere/VTS_01_0.IFO"; },
         AVERROR(ENOENT)},
        {"a folder named like an IFO",
         [&](const std::string& d) {
             ::mkdir((d + "/VTS_02_0.IFO").c_str(), 0755);
             // A directory at an IFO-like path must be reported as missing rather than read.
             return d + "/VTS_02_0.IFO";
         },
         AVERROR(ENOENT)},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case works on its own numbered copy, so one case's damage never reaches the next.
        const std::string copy = work.file("damaged" + std::to_string(n++) + "/VIDEO_TS");
        std::filesystem::create_directories(copy);
        std::filesystem::copy(work.file("dvd/VIDEO_TS"), copy);
        const std::string path = c.damage(copy);
        AVFormatContext* ctx = nullptr;
        // All three entry points must refuse the same damage: the title input with the listed code
        // and a null context, av_open and v2p_open with null.
        EXPECT_EQ(c.expected, dvd_title_open_input(path.c_str(), &ctx)) << c.name;
        EXPECT_EQ(nullptr, ctx) << c.name;
        EXPECT_EQ(nullptr, av_open(path.c_str())) << c.name;
        EXPECT_EQ(nullptr, v2p_open(path.c_str())) << c.name;
    }
}

// Where the first program chain's tables lie in a title set's IFO bytes.
struct IfoPlaces {
    size_t chainTable;  // the program chain table
    size_t firstCell;   // the first chain's first cell playback entry
};

// Reads four bytes starting at `at` as a big-endian unsigned value.
uint32_t BigEndian32(const std::string& d, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(d[at])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(d[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(d[at + 2])) << 8 | static_cast<unsigned char>(d[at + 3]);
}

IfoPlaces FindIfoPlaces(const std::string& ifo) {
    IfoPlaces p;
    // The word at 0xCC is taken as a sector number; times 2048 bytes per sector it gives the chain
    // table's byte offset.
    p.chainTable = static_cast<size_t>(BigEndian32(ifo, 0xCC)) * 2048;
    const size_t chain = p.chainTable + BigEndian32(ifo, p.chainTable + 12);
    // A 16-bit big-endian offset inside the chain, added to the chain's start, gives the first
    // cell entry.
    const size_t cells = (static_cast<unsigned char>(ifo[chain + 0xE8]) << 8) | static_cast<unsigned char>(ifo[chain + 0xE9]);
    p.firstCell = chain + cells;
    return p;
}

void PutBigEndian32(std::string& d, size_t at, uint32_t v) {
    // Writes v big-endian, top byte first.
    for (int i = 0; i < 4; ++i) d[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

// One damaged byte or field in the IFO must not reach libdvdread (a crash or a double free
// there ends the whole application); cells that cannot exist are refused too.
TEST_F(DvdTitleTest, DamagedIfoTablesAreRefusedBeforeTheyAreRead) {
    const std::string original = ReadWholeFile(ifo);
    const IfoPlaces at = FindIfoPlaces(original);
    // The furthest byte any case touches is firstCell+23, so the file must reach past it.
    ASSERT_LT(at.firstCell + 24, original.size());
    const struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
    } cases[] = {
        {"program chain count", [&](std::string& d) { d[at.chainTable + 1] = '\xFF'; }},
        {"header of the video manager", [&](std::string& d) { d.replace(9, 3, "VMG"); }},
        {"chain table beyond the file", [&](std::string& d) { PutBigEndian32(d, 0xCC, 0x00100000); }},
        {"cell past 2^31 sectors", [&](std::string& d) { PutBigEndian32(d, at.firstCell + 20, 0x90000000u); }},
        {"cell that ends before it starts",
         [&](std::string& d) { PutBigEndian32(d, at.firstCell + 8, BigEndian32(d, at.firstCell + 20) + 1); }},
    };
    for (const Case& c : cases) {
        std::string damaged = original;
        c.damage(damaged);
        // Every case rewrites the fixture's IFO from the untouched original, so damage never
        // builds up.
        WriteWholeFile(ifo, damaged);
        AVFormatContext* ctx = nullptr;
        EXPECT_EQ(AVERROR_INVALIDDATA, dvd_title_open_input(ifo.c_str(), &ctx)) << c.name;
        EXPECT_EQ(nullptr, ctx) << c.name;
    }
    // Reopening the restored original shows that the refusals came from the damage, not from
    // rewriting the file.
    WriteWholeFile(ifo, original);
    AVFormatContext* ctx = nullptr;
    ASSERT_EQ(0, dvd_title_open_input(ifo.c_str(), &ctx)) << "the undamaged title opens";
    dvd_title_close_input(&ctx);
}

// A last cell that claims far more time than its sectors hold: the title reads to the end
// of its sectors once and ends, never replaying its last seconds.
TEST_F(DvdTitleTest, LastCellClaimingTooMuchTimeStillEnds) {
    std::string data = ReadWholeFile(ifo);
    data[FindIfoPlaces(data).firstCell + 4] = 0x01;  // one hour more, in BCD
    WriteWholeFile(ifo, data);
    AVFormatContext* ctx = nullptr;
    ASSERT_EQ(0, dvd_title_open_input(ifo.c_str(), &ctx));
    AVPacket* pkt = av_packet_alloc();
    int pictures = 0, packets = 0;
    int64_t lastPts = -1;
    bool forward = true;
    // A bound far above the title's own packets stands in for "never ends".
    while (packets < 5000 && av_read_frame(ctx, pkt) >= 0) {
        ++packets;
        if (pkt->stream_index == 0) {
            ++pictures;
            // forward turns false once any picture's pts fails to rise, which catches a replay of
            // the last seconds.
            forward = forward && pkt->pts > lastPts;
            lastPts = pkt->pts;
        }
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    dvd_title_close_input(&ctx);
    EXPECT_LT(packets, 5000) << "the title never ended";
    // Two seconds at 25 fps is 50 pictures, with 8 either way allowed.
    EXPECT_NEAR(2 * 25, pictures, 8);
    EXPECT_TRUE(forward);
}

TEST_F(DvdTitleTest, TruncatedVobEndsTheTitleEarly) {
    // Keeps just over half the VOB, so reading has to stop partway through.
    WriteTruncatedCopy(vob, vob + ".part", ReadWholeFile(vob).size() / 2 + 1000);
    std::filesystem::rename(vob + ".part", vob);
    AVFormatContext* ctx = nullptr;
    ASSERT_EQ(0, dvd_title_open_input(ifo.c_str(), &ctx));
    const std::vector<Packet> packets = ReadAll(ctx);
    int pictures = 0;
    for (const Packet& p : packets) pictures += p.stream == 0;
    // More than 5 and fewer than 43 (2*24-5) pictures: the title ended early, but did not fail at
    // once.
    EXPECT_GT(pictures, 5);
    EXPECT_LT(pictures, 2 * 24 - 5);
    dvd_title_close_input(&ctx);
}

// A disc whose sectors are scrambled cannot be read, and says so.
TEST_F(DvdTitleTest, ScrambledSectorsAreRefused) {
    std::string data = ReadWholeFile(vob);
    // Walks every whole 2048-byte sector; any trailing partial sector is left alone.
    for (size_t sector = 0; sector + 2048 <= data.size(); sector += 2048) {
        unsigned char* s = reinterpret_cast<unsigned char*>(&data[sector]);
        // The first packet follows the 14-byte pack header and its stuffing, whose length is the
        // low three bits of byte 13.
        size_t pos = 14 + (s[13] & 7);
        // Follows packets while a 00 00 01 start code is found and the header still fits in the
        // sector.
        while (pos + 9 < 2048 && s[pos] == 0 && s[pos + 1] == 0 && s[pos + 2] == 1) {
            const int id = s[pos + 3];
            // In video (0xE0) and private stream 1 (0xBD) packets, sets a bit of the scrambling
            // control field in byte 6.
            if (id == 0xE0 || id == 0xBD) s[pos + 6] |= 0x10;
            // The next packet starts after 6 header bytes plus the 16-bit length held in bytes 4
            // and 5.
            pos += 6 + ((s[pos + 4] << 8) | s[pos + 5]);
        }
    }
    WriteWholeFile(vob, data);
    AVFormatContext* ctx = nullptr;
    // The open must fail with EACCES and leave the context null.
    EXPECT_EQ(AVERROR(EACCES), dvd_title_open_input(ifo.c_str(), &ctx));
    EXPECT_EQ(nullptr, ctx);
}

}  // namespace
