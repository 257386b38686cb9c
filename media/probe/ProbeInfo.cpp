// Filling the probe record.
#include <cstring>

#include "PictureRotation.h"
#include "ProbeDuration.h"
#include "av_probe.h"

extern "C" {
#include <libavformat/avformat.h>
}

// Fills the probe record from an opened file's stream list. Each video stream, while slots last,
// goes through AddVideoStream, which for the first one also records the turn, the shown size and
// the pixel shape; audio streams only get their numbers listed. When the container states no
// length, probe_guessed_duration stands in: the file size per pixel of the first stream's shown
// size, times a million. Example: 2,000,000 bytes at 1920x1080 (2,073,600 pixels) gives 964,506
// microseconds.
int64_t probe_guessed_duration(int64_t file_size, int width, int height) {
    // No known size gives 0, which also keeps the division below from dividing by zero.
    if (width <= 0 || height <= 0) return 0;
    const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    return static_cast<int64_t>(static_cast<uint64_t>(file_size) * 1000000u / pixels);
}

static void AddVideoStream(AVFormatContext* ctx, AVStream* st, int index, av_info_s* info) {
    if (info->video_count >= AV_INFO_MAX_STREAMS) return;
    av_video_stream_s& v = info->video[info->video_count++];
    v.index = index;
    v.width = st->codecpar->width;
    v.height = st->codecpar->height;
    const AVRational rate = av_guess_frame_rate(ctx, st, nullptr);
    v.frame_rate = rate.num;
    v.frame_rate_base = rate.den;
    if (info->video_count == 1) {
        // The first stream counts as it is shown: a phone's portrait video stored as
        // landscape frames is a portrait picture everywhere.
        info->first_rotation = StreamRotation(st);
        // A quarter turn swaps the axes: a stream stored 1920x1080 and turned 90 is shown 1080
        // wide and 1920 high.
        const bool quarter = info->first_rotation == 90 || info->first_rotation == 270;
        info->first_width = quarter ? v.height : v.width;
        info->first_height = quarter ? v.width : v.height;
        const AVRational sar =
            RotatedSampleAspect(av_guess_sample_aspect_ratio(ctx, st, nullptr), info->first_rotation);
        // An unknown aspect leaves both fields at 0 from the memset, which reads as square pixels.
        if (sar.num > 0 && sar.den > 0) {
            info->first_sar_num = sar.num;
            info->first_sar_den = sar.den;
        }
    }
}

int av_get_video_info(av_file_s* file, av_info_s* info) {
    if (!info) return 1;
    std::memset(info, 0, sizeof *info);
    if (!file) return 1;
    AVFormatContext* ctx = file->format_ctx;
    for (unsigned i = 0; i < ctx->nb_streams; ++i) {
        AVStream* st = ctx->streams[i];
        const AVMediaType type = st->codecpar->codec_type;
        if (type == AVMEDIA_TYPE_VIDEO) {
            AddVideoStream(ctx, st, static_cast<int>(i), info);
        } else if (type == AVMEDIA_TYPE_AUDIO && info->audio_count < AV_INFO_MAX_AUDIO_STREAMS) {
            info->audio_index[info->audio_count++] = static_cast<int32_t>(i);
        }
    }
    const int64_t size = ctx->pb ? avio_size(ctx->pb) : 0;
    info->file_size = size > 0 ? size : 0;
    info->duration = ctx->duration;
    // Comes after the loop because the guess needs the first stream's shown size; with no video
    // that size is 0, and so is the guess.
    if (ctx->duration == AV_NOPTS_VALUE) {
        info->guessed_duration = probe_guessed_duration(info->file_size, info->first_width, info->first_height);
        info->duration = info->guessed_duration;
    }
    return info->video_count <= 0 ? 1 : 0;
}
