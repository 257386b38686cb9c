// The DVD title as an input format of the media library: our DVD title reader's
// pictures and sound become raw-video and PCM packets. The format is handed to
// avformat_open_input directly (the library no longer lists formats of our own).
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <strings.h>

#include "DvdTitleInput.h"
#include "DvdTitleReader.h"
#include "DvdTitleVobFiles.h"
#include "PlayerDvdHook.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace {

constexpr int kChannels = 2;
// Fault recovery skips ahead one second at a time, at most this often...
constexpr int kRecoveryTries = 10;
// ...and never accepts a landing further than this from where reading failed.
constexpr int kRecoveryMaxJumpSeconds = 10;

std::atomic<int64_t> g_current_ms{0};

// The reading state of one open title (the format's private data).
struct DvdTitleState {
    DvdTitleReader* reader;
    double next_video_us;
    double next_audio_us;
    bool resync_times;  // after a seek: the next picture's own time restarts both clocks
    DvdPicture picture;
    const int16_t* samples;
    int sample_count;
    bool picture_pending;
    bool samples_pending;
    double frame_rate;
    double sample_rate;
    int pgc;
};

DvdTitleState* StateOf(AVFormatContext* s) { return static_cast<DvdTitleState*>(s->priv_data); }

int ReadHeader(AVFormatContext* s);
int ReadPacket(AVFormatContext* s, AVPacket* pkt);
int ReadClose(AVFormatContext* s);
int ReadSeek(AVFormatContext* s, int stream_index, int64_t timestamp, int flags);

int ProbeName(const AVProbeData* p) {
    if (!p->filename) return 0;
    const char* dot = std::strrchr(p->filename, '.');
    return dot && strcasecmp(dot, ".ifo") == 0 ? 1 : 0;
}

// Generic seeking would read the whole title looking for a time: only our own seek runs.
const AVInputFormat g_dvd_title_format = [] {
    AVInputFormat f{};
    f.name = "ifo";
    f.long_name = "DVD ifo format";
    f.flags = AVFMT_NOGENSEARCH | AVFMT_NOBINSEARCH;
    f.priv_data_size = sizeof(DvdTitleState);
    f.read_probe = ProbeName;
    f.read_header = ReadHeader;
    f.read_packet = ReadPacket;
    f.read_close = ReadClose;
    f.read_seek = ReadSeek;
    return f;
}();

int ErrorFor(int reader_result) {
    switch (reader_result) {
        case kDvdNoVobFiles: return AVERROR(ENOENT);
        case kDvdEncrypted: return AVERROR(EACCES);
        case kDvdNoDecoder: return AVERROR_DECODER_NOT_FOUND;
        default: return AVERROR_INVALIDDATA;
    }
}

// The sample aspect that makes the picture show at the title's display aspect.
AVRational SampleAspect(int aspect_code, int width, int height) {
    AVRational display;
    switch (aspect_code) {
        case kDvdAspect4x3: display = {4, 3}; break;
        case kDvdAspect16x9: display = {16, 9}; break;
        case kDvdAspect221x100: display = {221, 100}; break;
        case kDvdAspectUnknown: return {0, 1};
        default: return {0, 1};
    }
    AVRational sar;
    av_reduce(&sar.num, &sar.den, static_cast<int64_t>(display.num) * height,
              static_cast<int64_t>(display.den) * width, 1 << 30);
    return sar;
}

double ChainSeconds(const DvdTitleReader* reader, int pgc) {
    const DvdIfoInfo* info = reader->IfoInfo();
    double total = 0;
    if (!info || pgc < 0 || pgc >= info->pgc_count) return 0;
    const DvdProgramChainInfo& chain = info->pgcs[pgc];
    for (int i = 0; i < chain.cell_count; ++i) total += chain.cells[i].seconds;
    return total;
}

int SetUpTitle(AVFormatContext* s, DvdTitleState* st);

// The library does not call read_close when read_header fails, so a failed header
// closes the reader itself.
int ReadHeader(AVFormatContext* s) {
    DvdTitleState* st = StateOf(s);
    const int rc = SetUpTitle(s, st);
    if (rc < 0) ReadClose(s);
    return rc;
}

int SetUpTitle(AVFormatContext* s, DvdTitleState* st) {
    const DvdDecoderOptions* given = static_cast<const DvdDecoderOptions*>(s->opaque);
    const DvdDecoderOptions options = given ? *given : DvdDecoderOptions{};
    st->reader = new (std::nothrow) DvdTitleReader;
    if (!st->reader) return AVERROR(ENOMEM);
    st->pgc = options.pgc;
    int width = 0, height = 0;
    st->reader->SetPass(1);
    const int rc = st->reader->InitDec(s->url, DvdTitleVobFiles(s->url), options, &width, &height);
    if (rc != kDvdOk) return ErrorFor(rc);

    st->sample_rate = options.downsampling == 4 || options.downsampling == 2 ? st->reader->GetSampleFrequency() : 44100;
    const int64_t duration = static_cast<int64_t>(ChainSeconds(st->reader, options.pgc) * 1000000);
    int rate_num = 25, rate_den = 1;
    DvdOutputFrameRate(options.out_frame_rate, &rate_num, &rate_den);
    st->frame_rate = static_cast<double>(rate_num) / rate_den;

    AVStream* video = avformat_new_stream(s, nullptr);
    AVStream* audio = video ? avformat_new_stream(s, nullptr) : nullptr;
    if (!audio) return AVERROR(ENOMEM);
    for (AVStream* stream : {video, audio}) {
        stream->time_base = {1, 1000000};
        // Microsecond stamps pass 33 bits after 2 h 23 min; the library must not wrap them.
        stream->pts_wrap_bits = 64;
        stream->start_time = 0;
        stream->duration = duration;
    }
    AVCodecParameters* vp = video->codecpar;
    vp->codec_type = AVMEDIA_TYPE_VIDEO;
    vp->codec_id = AV_CODEC_ID_RAWVIDEO;
    vp->format = AV_PIX_FMT_YUV420P;
    vp->width = width;
    vp->height = height;
    vp->sample_aspect_ratio = SampleAspect(st->reader->GetRatio(), width, height);
    video->sample_aspect_ratio = vp->sample_aspect_ratio;
    video->avg_frame_rate = video->r_frame_rate = {rate_num, rate_den};

    AVCodecParameters* ap = audio->codecpar;
    ap->codec_type = AVMEDIA_TYPE_AUDIO;
    ap->codec_id = AV_CODEC_ID_PCM_S16LE;
    av_channel_layout_default(&ap->ch_layout, kChannels);
    ap->sample_rate = static_cast<int>(st->sample_rate);
    ap->bits_per_coded_sample = 16;
    ap->block_align = 2 * kChannels;
    ap->bit_rate = static_cast<int64_t>(st->sample_rate) * 16 * kChannels;

    s->duration = duration;
    s->start_time = 0;
    return 0;
}

// Asks the reader for more and marks what it delivered. False when it delivered nothing.
bool Fetch(DvdTitleState* st) {
    if (!st->reader->GetFrameData(&st->picture, &st->samples, &st->sample_count)) return false;
    st->picture_pending = st->picture.planes[0] && st->picture.planes[1] && st->picture.planes[2] &&
                          st->picture.width > 0 && st->picture.height > 0;
    st->samples_pending = st->samples && st->sample_count > 0;
    g_current_ms = static_cast<int64_t>(st->reader->GetTime() * 1000);
    if (st->resync_times && st->picture_pending) {
        st->next_video_us = st->next_audio_us = std::floor(st->reader->GetTime() * 1000000);
        st->resync_times = false;
    }
    return true;
}

// Reading failed inside the title: start the decoder afresh a second further on, a few
// times, as long as that does not jump too far. Reading only ever moves forward, so a
// title whose cells claim more time than their sectors hold, or a damaged VOB, still
// ends; the normal end of the title is no fault at all.
bool RecoverFromFault(AVFormatContext* s, DvdTitleState* st) {
    if (st->reader->ReachedChainEnd()) return false;
    const double t0 = st->reader->GetTime();
    const int64_t failedAt = st->reader->ChainPosition();
    for (int k = 0; k < kRecoveryTries; ++k) {
        st->reader->ReInit();
        if (ReadSeek(s, 0, static_cast<int64_t>((t0 + k + 1) * 1000000), 0) < 0) continue;
        if (st->reader->ChainPosition() <= failedAt) continue;
        const bool delivered = Fetch(st);
        const double t1 = st->reader->GetTime();
        return delivered && t1 - t0 <= kRecoveryMaxJumpSeconds;
    }
    return false;
}

int ReadPacket(AVFormatContext* s, AVPacket* pkt) {
    DvdTitleState* st = StateOf(s);
    for (;;) {
        if (st->picture_pending) {
            st->picture_pending = false;
            const int w = st->picture.width, h = st->picture.height;
            const int quarter = w * h / 4;
            if (av_new_packet(pkt, w * h + 2 * quarter) < 0) return AVERROR(ENOMEM);
            std::memcpy(pkt->data, st->picture.planes[0], static_cast<size_t>(w) * h);
            std::memcpy(pkt->data + w * h, st->picture.planes[1], quarter);
            std::memcpy(pkt->data + w * h + quarter, st->picture.planes[2], quarter);
            const int duration = static_cast<int>(1000000 / st->frame_rate);
            pkt->pts = pkt->dts = static_cast<int64_t>(st->next_video_us);
            pkt->duration = duration;
            pkt->flags |= AV_PKT_FLAG_KEY;
            pkt->stream_index = 0;
            st->next_video_us += duration;
            return pkt->size;
        }
        if (st->samples_pending) {
            st->samples_pending = false;
            if (av_new_packet(pkt, 2 * st->sample_count) < 0) return AVERROR(ENOMEM);
            std::memcpy(pkt->data, st->samples, 2 * static_cast<size_t>(st->sample_count));
            const int duration = static_cast<int>(st->sample_count * 1000000.0 / (kChannels * st->sample_rate));
            pkt->pts = pkt->dts = static_cast<int64_t>(st->next_audio_us);
            pkt->duration = duration;
            pkt->flags |= AV_PKT_FLAG_KEY;
            pkt->stream_index = 1;
            st->next_audio_us += duration;
            return pkt->size;
        }
        if (!Fetch(st) && !RecoverFromFault(s, st)) return AVERROR_EOF;
    }
}

int ReadClose(AVFormatContext* s) {
    DvdTitleState* st = StateOf(s);
    if (st->reader) st->reader->EndDec();
    delete st->reader;
    st->reader = nullptr;
    st->next_video_us = st->next_audio_us = 0;
    return 0;
}

int ReadSeek(AVFormatContext* s, int, int64_t timestamp, int) {
    DvdTitleState* st = StateOf(s);
    const DvdIfoInfo* info = st->reader ? st->reader->IfoInfo() : nullptr;
    if (!info || st->pgc < 0 || st->pgc >= info->pgc_count) return -1;
    const DvdProgramChainInfo& chain = info->pgcs[st->pgc];
    const double t = timestamp / 1000000.0;
    double start = 0;
    for (int i = 0; i < chain.cell_count; ++i) {
        const DvdCellInfo& cell = chain.cells[i];
        if (start + cell.seconds > t) {
            const double into = t > start ? (t - start) / cell.seconds : 0;
            const int64_t span = static_cast<int64_t>(cell.last_sector) - cell.first_sector;
            const int64_t sector = cell.first_sector + static_cast<int64_t>(into * static_cast<double>(span));
            if (sector < INT32_MIN || sector > INT32_MAX) return -1;
            if (!st->reader->Seek(static_cast<int32_t>(sector))) return -1;
            st->picture_pending = st->samples_pending = false;
            st->resync_times = true;
            return 0;
        }
        start += cell.seconds;
    }
    return 0;  // at or past the end: nothing to do
}

}  // namespace

int dvd_title_open_input_with(const char* ifo_path, const DvdDecoderOptions& options, AVFormatContext** out) {
    *out = nullptr;
    // The player shows a DVD title's position from our clock until its own runs; a title
    // is always opened here before its position can be asked for.
    player_set_dvd_clock(ifo_get_cur_time);
    AVFormatContext* ctx = avformat_alloc_context();
    if (!ctx) return AVERROR(ENOMEM);
    ctx->opaque = const_cast<DvdDecoderOptions*>(&options);
    // The IFO is opened as a local file only, never as another protocol's address.
    AVDictionary* dict = nullptr;
    av_dict_set(&dict, "protocol_whitelist", "file", 0);
    const int rc = avformat_open_input(&ctx, ifo_path, &g_dvd_title_format, &dict);
    av_dict_free(&dict);
    if (rc < 0) return rc;  // the library has freed the context
    ctx->opaque = nullptr;
    *out = ctx;
    return 0;
}

int dvd_title_open_input(const char* ifo_path, AVFormatContext** out) {
    return dvd_title_open_input_with(ifo_path, DvdDecoderOptions{}, out);
}

bool dvd_title_owns_input(const AVFormatContext* ctx) { return ctx && ctx->iformat == &g_dvd_title_format; }

void dvd_title_close_input(AVFormatContext** ctx) { avformat_close_input(ctx); }

int64_t ifo_get_cur_time() { return g_current_ms.load(); }
