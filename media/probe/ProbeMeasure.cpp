// Measuring a file's length from its packets' time stamps.
#include "ProbeMeasure.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "MediaInputOpen.h"
#include "av_probe.h"

extern "C" {
#include <libavformat/avformat.h>
}

// Tells whether the container's length is a guess and, for such files, measures it from packet
// time stamps. av_measure_duration opens its own input and feeds each video or audio packet into
// that stream's StreamSpan, which keeps the earliest stamp and the latest end in microseconds. The
// widest span over all streams, from the earlier of the container's start and any first stamp, is
// the length; a read the time limit cut short is scaled up by the share of bytes read.
bool av_duration_is_guessed(const av_file_s* file) {
    if (!file || !file->format_ctx) return false;
    const AVFormatContext* ctx = file->format_ctx;
    return ctx->duration == AV_NOPTS_VALUE || ctx->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE;
}

namespace {

constexpr AVRational kMicroseconds{1, AV_TIME_BASE};

// The time line of one stream's packets read so far, in microseconds. Packets of a raw
// elementary stream carry no time stamps, only their durations: they follow each other.
struct StreamSpan {
    int64_t first = AV_NOPTS_VALUE;
    int64_t end = AV_NOPTS_VALUE;

    void Add(const AVPacket* pkt, AVRational time_base) {
        // Negative durations count as 0.
        const int64_t length = av_rescale_q(std::max<int64_t>(pkt->duration, 0), time_base, kMicroseconds);
        // pts comes first; dts stands in for packets without a presentation stamp.
        const int64_t stamp = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;
        if (stamp == AV_NOPTS_VALUE) {
            // Unstamped packets follow each other from 0: three of 40 ms give first 0 and end
            // 120000.
            if (end == AV_NOPTS_VALUE) first = end = 0;
            end += length;
            return;
        }
        const int64_t at = av_rescale_q(stamp, time_base, kMicroseconds);
        // Packets may arrive out of presentation order, hence min and max over all of them rather
        // than the first and last read.
        first = first == AV_NOPTS_VALUE ? at : std::min(first, at);
        end = end == AV_NOPTS_VALUE ? at + length : std::max(end, at + length);
    }
};

bool CountsForLength(const AVStream* st) {
    const AVMediaType type = st->codecpar->codec_type;
    return type == AVMEDIA_TYPE_VIDEO || type == AVMEDIA_TYPE_AUDIO;
}

// How many packets are read between looks at the clock.
constexpr int kPacketsPerClockCheck = 64;

}  // namespace

av_measured_duration_s av_measure_duration(const char* file_name, int time_limit_ms) {
    av_measured_duration_s result{0, false};
    AVFormatContext* ctx = nullptr;
    if (media_open_input(file_name, &ctx) < 0) return result;
    AVPacket* pkt = av_packet_alloc();
    if (!pkt) {
        media_close_input(&ctx);
        return result;
    }
    // A negative limit counts as 0, so the read then stops at the 64th packet.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(time_limit_ms, 0));
    std::vector<StreamSpan> spans;
    for (int read = 1;; ++read) {
        const int rc = av_read_frame(ctx, pkt);
        if (rc < 0) {
            // Any other read error also ends the loop, as incomplete unless the I/O layer has
            // reached end of file.
            result.complete = rc == AVERROR_EOF || (ctx->pb && avio_feof(ctx->pb));
            break;
        }
        const AVStream* st = ctx->streams[pkt->stream_index];
        if (CountsForLength(st)) {
            // Some formats find streams while they are read.
            if (spans.size() < ctx->nb_streams) spans.resize(ctx->nb_streams);
            spans[static_cast<size_t>(pkt->stream_index)].Add(pkt, st->time_base);
        }
        av_packet_unref(pkt);
        if (read % kPacketsPerClockCheck == 0 && std::chrono::steady_clock::now() >= deadline) break;
    }
    // The container's start time, when known, joins the minimum of the streams' first stamps.
    int64_t first = ctx->start_time, end = AV_NOPTS_VALUE;
    for (const StreamSpan& span : spans) {
        if (span.end == AV_NOPTS_VALUE) continue;
        first = first == AV_NOPTS_VALUE ? span.first : std::min(first, span.first);
        end = end == AV_NOPTS_VALUE ? span.end : std::max(end, span.end);
    }
    if (end != AV_NOPTS_VALUE) {
        result.duration = std::max<int64_t>(end - first, 0);
        const int64_t size = ctx->pb ? avio_size(ctx->pb) : -1;
        const int64_t done = ctx->pb ? avio_tell(ctx->pb) : -1;
        // Example: 10 s measured after 25 MB of a 100 MB file becomes 10 × 100 / 25 = 40 s.
        if (!result.complete && size > 0 && done > 0 && done < size)
            result.duration = av_rescale(result.duration, size, done);
    }
    av_packet_free(&pkt);
    media_close_input(&ctx);
    return result;
}
