// Sound: SDL's audio callback decodes, follows the video clock and plays.
#include <cmath>
#include <cstring>

#include "PlayerEngine.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

// Converts a decoded frame into signed 16-bit samples of the device's layout.
// Bytes written into sound_buf, or -1.
static int convert_sound(VideoState* is, const AVFrame* frame) {
    if (!is->resampler) {
        AVChannelLayout out_layout;
        av_channel_layout_default(&out_layout, is->audio_channels);
        AVChannelLayout in_layout;
        if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&in_layout, frame->ch_layout.nb_channels);
        else
            av_channel_layout_copy(&in_layout, &frame->ch_layout);
        const int made = swr_alloc_set_opts2(
            &is->resampler, &out_layout, AV_SAMPLE_FMT_S16, is->audio_rate, &in_layout,
            static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&in_layout);
        if (made < 0 ||
            swr_init(is->resampler) < 0) {
            swr_free(&is->resampler);
            return -1;
        }
    }
    const int frame_bytes = 2 * is->audio_channels;
    uint8_t* out = is->sound_buf;
    // Room is kept for stretching the chunk by a tenth.
    const int room = kSoundBufferBytes * 10 / 11 / frame_bytes;
    const int samples = swr_convert(is->resampler, &out, room,
                                    const_cast<const uint8_t**>(frame->extended_data),
                                    frame->nb_samples);
    return samples < 0 ? -1 : samples * frame_bytes;
}

// Decodes the next chunk of sound into sound_buf; its size in bytes, or -1 when
// silence is to be played (paused, stopping, or no packet).
static int audio_decode_frame(VideoState* is) {
    AVCodecContext* dec = is->audio_decoder;
    const int bytes_per_second = is->audio_rate * 2 * is->audio_channels;
    for (;;) {
        if (is->audio_flush_seen != is->audio_flush_serial) {
            // A seek: what the decoder still holds belongs before the new position.
            is->audio_flush_seen = is->audio_flush_serial;
            avcodec_flush_buffers(dec);
            av_packet_unref(is->sound_packet);
            is->sound_packet_sent = true;
            continue;
        }
        const int r = avcodec_receive_frame(dec, is->sound_frame);
        if (r >= 0) {
            AVFrame* frame = is->sound_frame;
            if (frame->best_effort_timestamp != AV_NOPTS_VALUE)
                is->audio_time = frame->best_effort_timestamp * av_q2d(is->audio_track->time_base);
            const int n = convert_sound(is, frame);
            av_frame_unref(frame);
            if (n <= 0) continue;
            is->audio_time = is->audio_time + double(n) / bytes_per_second;
            return n;
        }
        if (r == AVERROR_EOF) avcodec_flush_buffers(dec);
        if (!is->sound_packet_sent) {
            // An empty packet marks the end of the input; a decode error drops the packet.
            avcodec_send_packet(dec, is->sound_packet->size ? is->sound_packet : nullptr);
            av_packet_unref(is->sound_packet);
            is->sound_packet_sent = true;
            continue;
        }
        if (is->is_paused || is->audio_queue.stop_requested) return -1;
        if (packet_queue_get(&is->audio_queue, is->sound_packet, true) < 0) return -1;
        is->sound_packet_sent = false;
    }
}

// Stretches or shrinks a chunk of n bytes so that the sound follows the video
// clock; returns the chunk's new size.
static int synchronize_audio(VideoState* is, int n) {
    const int frame_bytes = 2 * is->audio_channels;
    const double diff = audio_clock(is) - get_master_clock(is);
    if (!(std::fabs(diff) < kNoSyncThreshold)) {
        is->drift_count = 0;
        is->drift_sum = 0;
        return n;
    }
    is->drift_sum = diff + is->drift_weight * is->drift_sum;
    if (is->drift_count < kDriftCountBeforeCorrection) {
        is->drift_count++;
        return n;
    }
    const double average = is->drift_sum * (1.0 - is->drift_weight);
    if (std::fabs(average) < is->drift_limit) return n;
    const int samples = n / frame_bytes;
    const int smallest = (samples * (100 - kDriftCorrectionPercent) / 100) * frame_bytes;
    const int largest = (samples * (100 + kDriftCorrectionPercent) / 100) * frame_bytes;
    int wanted = n + static_cast<int>(diff * is->audio_rate) * frame_bytes;
    if (wanted < smallest) wanted = smallest;
    if (wanted > largest) wanted = largest;
    if (wanted > kSoundBufferBytes) wanted = kSoundBufferBytes - kSoundBufferBytes % frame_bytes;
    if (wanted > n && n >= frame_bytes) {
        // Repeats the last sample frame.
        const uint8_t* last = is->sound_buf + n - frame_bytes;
        for (uint8_t* p = is->sound_buf + n; p < is->sound_buf + wanted; p += frame_bytes)
            memcpy(p, last, frame_bytes);
    }
    return wanted;
}

void sdl_audio_callback(void* opaque, Uint8* stream, int len) {
    auto* is = static_cast<VideoState*>(opaque);
    while (len > 0) {
        if (is->sound_buf_pos >= static_cast<int>(is->sound_buf_fill)) {
            int n = is->is_paused ? -1 : audio_decode_frame(is);
            if (n < 0) {
                memset(is->sound_buf, 0, kSilenceBytes);
                n = kSilenceBytes;
            } else if (is->video_no >= 0) {
                n = synchronize_audio(is, n);
            }
            is->sound_buf_fill = n;
            is->sound_buf_pos = 0;
        }
        const int pos = is->sound_buf_pos;
        int chunk = static_cast<int>(is->sound_buf_fill) - pos;
        if (chunk > len) chunk = len;
        memcpy(stream, is->sound_buf + pos, chunk);
        len -= chunk;
        stream += chunk;
        is->sound_buf_pos = pos + chunk;
    }
}
