// The video thread: decodes pictures and hands them one at a time to the refresh.
#include "PictureRotation.h"
#include "PlayerEngine.h"

extern "C" {
#include <libavutil/imgutils.h>
}

// Waits until the slot is free, then converts the picture, turned the way it is shown,
// into its overlay. -1 on a stop request, 0 otherwise (also when the picture had to be
// dropped).
static int queue_picture(VideoState* is, PictureTurner& turner, const AVFrame* decoded, double pts) {
    SDL_mutexP(is->slot_mutex);
    while (is->slot_pending >= 1 && !is->video_queue.stop_requested)
        SDL_CondWait(is->slot_cond, is->slot_mutex);
    SDL_mutexV(is->slot_mutex);
    if (is->video_queue.stop_requested) return -1;

    const AVFrame* frame = turner.Upright(decoded);
    if (!frame) return 0;
    // Nothing is pending, so the refresh leaves the slot alone until we raise the count.
    PictureSlot* slot = &is->slot;
    if (!slot->overlay || slot->width != frame->width || slot->height != frame->height) {
        if (slot->overlay) SDL_FreeYUVOverlay(slot->overlay);
        slot->overlay = SDL_CreateYUVOverlay(frame->width, frame->height, SDL_YV12_OVERLAY, screen);
        slot->width = frame->width;
        slot->height = frame->height;
        slot->ready = 1;
        if (is->video_queue.stop_requested) return -1;
        if (!slot->overlay) return 0;
    }

    SDL_Overlay* overlay = slot->overlay;
    is->overlay_scaler = sws_getCachedContext(
        is->overlay_scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
        frame->width, frame->height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!is->overlay_scaler) return 0;
    SDL_LockYUVOverlay(overlay);
    // A YV12 overlay holds its planes as Y, V, U.
    uint8_t* planes[4] = {overlay->pixels[0], overlay->pixels[2], overlay->pixels[1], nullptr};
    int pitches[4] = {overlay->pitches[0], overlay->pitches[2], overlay->pitches[1], 0};
    sws_scale(is->overlay_scaler, frame->data, frame->linesize, 0, frame->height, planes, pitches);
    store_capture_copy(overlay);
    SDL_UnlockYUVOverlay(overlay);

    slot->time = pts;
    slot->sample_aspect = RotatedSampleAspect(
        av_guess_sample_aspect_ratio(is->format_ctx, is->video_track, const_cast<AVFrame*>(decoded)),
        turner.Rotation());
    is->slot_write = 0;  // one slot: the index wraps at once
    SDL_mutexP(is->slot_mutex);
    is->slot_pending++;
    SDL_mutexV(is->slot_mutex);
    return 0;
}

// Seconds per picture as the stream states its rate.
static double nominal_frame_delay(VideoState* is) {
    const AVRational rate = av_guess_frame_rate(is->format_ctx, is->video_track, nullptr);
    if (rate.num <= 0 || rate.den <= 0) return kFirstFrameDelay;
    return av_q2d(av_inv_q(rate));
}

// Gives every picture the decoder has ready to the slot. -1 on a stop request.
static int receive_pictures(VideoState* is, PictureTurner& turner, AVFrame* frame, double frame_delay) {
    const double time_base = av_q2d(is->video_track->time_base);
    for (;;) {
        SDL_mutexP(is->video_decoder_mutex);
        const int r = avcodec_receive_frame(is->video_decoder, frame);
        // Drained at the end of the input: ready again for a seek back.
        if (r == AVERROR_EOF) avcodec_flush_buffers(is->video_decoder);
        SDL_mutexV(is->video_decoder_mutex);
        if (r < 0) return 0;

        // The decoder hands pictures out in display order with their own times.
        double pts = frame->best_effort_timestamp == AV_NOPTS_VALUE
                         ? 0
                         : frame->best_effort_timestamp * time_base;
        if (pts != 0)
            is->predicted_time = pts;
        else
            pts = is->predicted_time;
        is->predicted_time += frame_delay + frame->repeat_pict * frame_delay * 0.5;

        const int queued = queue_picture(is, turner, frame, pts);
        av_frame_unref(frame);
        if (queued < 0) return -1;
    }
}

int video_thread(void* arg) {
    auto* is = static_cast<VideoState*>(arg);
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    const double frame_delay = nominal_frame_delay(is);
    PictureTurner turner(StreamRotation(is->video_track));
    while (pkt && frame) {
        while (is->is_paused && !is->video_queue.stop_requested) SDL_Delay(10);
        if (packet_queue_get(&is->video_queue, pkt, true) < 0) break;
        SDL_mutexP(is->video_decoder_mutex);
        // An empty packet marks the end of the input: the decoder gives out the rest.
        // A packet the decoder refuses is skipped.
        avcodec_send_packet(is->video_decoder, pkt->size ? pkt : nullptr);
        SDL_mutexV(is->video_decoder_mutex);
        av_packet_unref(pkt);
        if (receive_pictures(is, turner, frame, frame_delay) < 0) break;
    }
    av_frame_free(&frame);
    av_packet_free(&pkt);
    return 0;
}
