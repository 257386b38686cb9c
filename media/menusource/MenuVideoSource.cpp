// Video sources of a motion menu: the first video stream of a file, decoded picture by
// picture and scaled into the button's rectangle.
#include <cstdint>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

#include "MenuPictureSource.h"
#include "MenuSourceOpen.h"
#include "PaddedResampler.h"
#include "PictureRotation.h"
#include "av_probe.h"

namespace {

struct VideoSource : av_input_s {
    av_file_s* file = nullptr;
    av_info_s info{};
    PaddedResampler resampler;
    int64_t lastSeek = 0;  // microseconds; 0 until a container seek succeeded
    AVFrame* frame = nullptr;
    PictureTurner turner;  // pictures stored turned are drawn as they are shown
    // Placement kept until the first picture tells the decoder's pixel format.
    int W = 0, H = 0, top = 0, bottom = 0, left = 0, right = 0;
    bool placed = false;
    int resamplerFormat = -1;
};

VideoSource* Self(av_input_s* s) { return static_cast<VideoSource*>(s); }

int VideoDraw(av_input_s* s, YuvPicture* out) {
    VideoSource* v = Self(s);
    // Without a successful set_position, the placement is unknown and nothing is drawn.
    if (!v->placed) return -1;
    if (av_decode_video_frame(v->file, v->frame, 0) != 0) return -1;
    // A null result from the turner ends this draw with -1.
    const AVFrame* shown = v->turner.Upright(v->frame);
    if (!shown) return -1;
    // Pictures are scaled from whatever layout the decoder gives.
    if (shown->format != v->resamplerFormat || !v->resampler.Ready()) {
        // set_position builds the resampler for YUV 4:2:0. A decoder that gives another format
        // causes a single rebuild, at the first picture, using the same pads.
        if (!v->resampler.Init(v->W, v->H, shown->width, shown->height, shown->format, v->top, v->bottom, v->left,
                               v->right))
            return -1;
        v->resamplerFormat = shown->format;
    }
    return v->resampler.Scale(shown->data, shown->linesize, out) ? 0 : -1;
}

int VideoWidth(av_input_s* s) { return Self(s)->info.first_width; }
int VideoHeight(av_input_s* s) { return Self(s)->info.first_height; }

void VideoPlace(av_input_s* s, int W, int H, int left, int top, int width, int height) {
    VideoSource* v = Self(s);
    av_info_s fresh{};
    // If the file's information cannot be read, the earlier placement is kept unchanged.
    if (av_get_video_info(v->file, &fresh) != 0) return;
    int right, bottom;
    PlacementPads(W, H, left, top, width, height, fresh.first_width, fresh.first_height, &right, &bottom);
    v->W = W;
    v->H = H;
    v->top = top;
    v->bottom = bottom;
    v->left = left;
    v->right = right;
    // `placed` is false when the padded rectangle is empty or lies outside the output; every draw
    // then returns -1.
    v->placed = v->resampler.Init(W, H, fresh.first_width, fresh.first_height, AV_PIX_FMT_YUV420P, top, bottom, left,
                                  right);
    v->resamplerFormat = AV_PIX_FMT_YUV420P;
}

int VideoSeek(av_input_s* s, unsigned seconds) {
    VideoSource* v = Self(s);
    AVFormatContext* ctx = v->file->format_ctx;
    const int64_t startTime = ctx->start_time == AV_NOPTS_VALUE ? 0 : ctx->start_time;
    // Seeking with stream -1 uses AV_TIME_BASE microseconds. Example: 5 seconds with a start_time
    // of 1000000 gives t = 6000000.
    const int64_t t = static_cast<int64_t>(seconds) * 1000000 + startTime;
    v->lastSeek = 0;
    // A target later than the duration past the start fails without moving the file.
    if (t > v->info.duration + startTime) return -1;
    AVCodecContext* decoder = v->file->decoders[v->file->video_index];
    // The backward flag lands on a key frame at or before t. Flushing drops pictures the decoder
    // still holds from the old position.
    if (av_seek_frame(ctx, -1, t, AVSEEK_FLAG_BACKWARD) >= 0) {
        avcodec_flush_buffers(decoder);
        v->lastSeek = t;
        return 0;
    }
    // When the container cannot seek, frames are decoded forward instead. Their count is seconds *
    // frame_rate / frame_rate_base, so 10 seconds at 30000/1001 gives 299 frames.
    if (v->info.video_count < 1 || v->info.video_count > AV_INFO_MAX_STREAMS) return -1;
    const av_video_stream_s& stream = v->info.video[0];
    int64_t n = static_cast<int64_t>(seconds) * stream.frame_rate;
    if (stream.frame_rate_base > 0) n /= stream.frame_rate_base;
    for (int64_t i = 0; i < n; ++i) {
        if (av_decode_video_frame(v->file, v->frame, 0) != 0) {
            // After a decoding error, the file goes back to its start so later draws begin from a
            // known place.
            av_seek_frame(ctx, -1, startTime, AVSEEK_FLAG_BACKWARD);
            avcodec_flush_buffers(decoder);
            return -1;
        }
    }
    return 0;
}

void VideoClose(av_input_s* s) {
    VideoSource* v = Self(s);
    av_frame_free(&v->frame);
    // VideoClose is also OpenVideoFile's cleanup when opening fails part way.
    av_close(v->file);
    delete v;
}

}  // namespace

av_input_s* OpenVideoFile(const char* path) {
    av_file_s* file = av_open(path);
    if (!file) return nullptr;
    auto* v = new VideoSource;
    v->file = file;
    // The checks run in order: the decoder opens only once the info has been read, and the frame
    // is allocated only after the decoder has opened.
    if (av_get_video_info(file, &v->info) != 0 || av_open_decoder(file, file->video_index) != 0 ||
        !(v->frame = av_frame_alloc())) {
        VideoClose(v);
        return nullptr;
    }
    v->turner.SetRotation(v->info.first_rotation);
    v->start = 0;
    v->draw_picture = VideoDraw;
    v->get_width = VideoWidth;
    v->get_height = VideoHeight;
    v->set_position = VideoPlace;
    v->set_seek = VideoSeek;
    v->close = VideoClose;
    return v;
}
