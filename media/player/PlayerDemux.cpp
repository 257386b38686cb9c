// The demux thread: opens the file and its decoders, fills the packet queues and
// serves pause and seek requests until the stream is stopped.
#include <cmath>
#include <cstdio>

#include "DvdTitleInput.h"
#include "MediaInputOpen.h"
#include "PlayerEngine.h"

extern "C" {
#include <libavutil/dict.h>
}

// Lets the media library's blocking reads give up once the stream is stopped.
static int decode_interrupt_cb(void* opaque) {
    return static_cast<VideoState*>(opaque)->stop_requested ? 1 : 0;
}

static void dump_stream_info(const AVFormatContext* ic) {
    auto text = [ic](const char* key) -> const char* {
        const AVDictionaryEntry* e = av_dict_get(ic->metadata, key, nullptr, 0);
        return e && e->value[0] ? e->value : nullptr;
    };
    auto number = [&text](const char* key) { return text(key) ? atoi(text(key)) : 0; };
    if (number("track")) fprintf(stderr, "Track: %d\n", number("track"));
    if (text("title")) fprintf(stderr, "Title: %s\n", text("title"));
    const char* author = text("author") ? text("author") : text("artist");
    if (author) fprintf(stderr, "Author: %s\n", author);
    if (text("album")) fprintf(stderr, "Album: %s\n", text("album"));
    const int year = number("year") ? number("year") : number("date");
    if (year) fprintf(stderr, "Year: %d\n", year);
    if (text("genre")) fprintf(stderr, "Genre: %s\n", text("genre"));
}

static AVFormatContext* open_input(VideoState* is) {
    AVFormatContext* ic = nullptr;
    // The DVD title reader first; what it cannot read may still be another format.
    if (media_is_dvd_title_path(is->file_name) && dvd_title_open_input(is->file_name, &ic) == 0) {
        ic->interrupt_callback = {decode_interrupt_cb, is};
        return ic;
    }
    ic = avformat_alloc_context();
    if (!ic) return nullptr;
    ic->interrupt_callback = {decode_interrupt_cb, is};
    // Only local files are read, as everywhere in the media engine: a name is never
    // another protocol's address and a playlist cannot fetch from the network.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    // On failure the library frees the context and clears the pointer.
    const int opened = avformat_open_input(&ic, is->file_name, is->forced_format, &options);
    av_dict_free(&options);
    return opened < 0 ? nullptr : ic;
}

static void close_input(AVFormatContext** ic) {
    if (dvd_title_owns_input(*ic))
        dvd_title_close_input(ic);
    else
        avformat_close_input(ic);
}

static AVCodecContext* open_decoder(AVStream* st) {
    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    if (!codec) return nullptr;
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    if (!ctx) return nullptr;
    if (avcodec_parameters_to_context(ctx, st->codecpar) < 0) {
        avcodec_free_context(&ctx);
        return nullptr;
    }
    ctx->pkt_timebase = st->time_base;
    ctx->thread_count = 1;
    ctx->workaround_bugs = FF_BUG_AUTODETECT;
    ctx->debug = 0;
    media_limit_decoder(ctx);
    if (avcodec_open2(ctx, codec, nullptr) < 0) avcodec_free_context(&ctx);
    return ctx;
}

static void stream_component_close(VideoState* is, AVMediaType type) {
    if (type == AVMEDIA_TYPE_VIDEO) {
        is->video_no = -1;
        packet_queue_abort(&is->video_queue);
        SDL_mutexP(is->slot_mutex);
        SDL_CondSignal(is->slot_cond);
        SDL_mutexV(is->slot_mutex);
        if (is->decoder_thread) SDL_WaitThread(is->decoder_thread, nullptr);
        is->decoder_thread = nullptr;
        packet_queue_destroy(&is->video_queue);
        avcodec_free_context(&is->video_decoder);
        sws_freeContext(is->overlay_scaler);
        is->overlay_scaler = nullptr;
        is->video_track = nullptr;
    } else {
        is->audio_no = -1;
        packet_queue_abort(&is->audio_queue);
        // Returns once the callback has left.
        SDL_CloseAudio();
        packet_queue_destroy(&is->audio_queue);
        avcodec_free_context(&is->audio_decoder);
        swr_free(&is->resampler);
        av_frame_free(&is->sound_frame);
        av_packet_free(&is->sound_packet);
        is->audio_track = nullptr;
    }
}

static int open_audio_component(VideoState* is, int stream_index) {
    AVStream* st = is->format_ctx->streams[stream_index];
    const int rate = st->codecpar->sample_rate;
    // More than two channels are mixed down to two.
    const int channels = st->codecpar->ch_layout.nb_channels > 1 ? 2 : 1;
    if (rate <= 0 || open_audio_device(is, rate, channels) < 0) return -1;
    is->audio_decoder = open_decoder(st);
    is->sound_frame = av_frame_alloc();
    is->sound_packet = av_packet_alloc();
    if (!is->audio_decoder || !is->sound_frame || !is->sound_packet) {
        SDL_CloseAudio();
        avcodec_free_context(&is->audio_decoder);
        av_frame_free(&is->sound_frame);
        av_packet_free(&is->sound_packet);
        return -1;
    }
    is->audio_track = st;
    is->audio_rate = rate;
    is->audio_channels = channels;
    is->sound_buf_fill = 0;
    is->sound_buf_pos = 0;
    is->sound_packet_sent = true;
    is->drift_weight = std::exp(std::log(0.01) / kDriftCountBeforeCorrection);
    is->drift_count = 0;
    is->drift_sum = 0;
    is->drift_limit = 2.0 * kAudioDeviceSamples / rate;
    packet_queue_init(&is->audio_queue);
    is->audio_no = stream_index;
    SDL_PauseAudio(0);
    return 0;
}

static int open_video_component(VideoState* is, int stream_index) {
    AVStream* st = is->format_ctx->streams[stream_index];
    is->video_decoder = open_decoder(st);
    if (!is->video_decoder) return -1;
    is->video_track = st;
    is->next_due = player_now_seconds();
    is->prev_frame_delay = kFirstFrameDelay;
    is->shown_at = player_now_micros();
    packet_queue_init(&is->video_queue);
    is->video_no = stream_index;
    is->decoder_thread = SDL_CreateThread(video_thread, is);
    if (!is->decoder_thread) {
        stream_component_close(is, AVMEDIA_TYPE_VIDEO);
        return -1;
    }
    return 0;
}

static void apply_seek(VideoState* is) {
    AVFormatContext* ic = is->format_ctx;
    const int64_t target = is->seek_target + is->start_us;
    if (avformat_seek_file(ic, -1, INT64_MIN, target, INT64_MAX, 0) < 0) {
        fprintf(stderr, "%s: error while seeking\n", is->file_name);
        return;
    }
    if (is->audio_no >= 0) {
        packet_queue_flush(&is->audio_queue);
        is->audio_flush_serial++;
    }
    if (is->video_no >= 0) {
        packet_queue_flush(&is->video_queue);
        SDL_mutexP(is->video_decoder_mutex);
        avcodec_flush_buffers(is->video_decoder);
        SDL_mutexV(is->video_decoder_mutex);
    }
}

// Tells each reader that no more packets come, so its decoder gives out what it holds.
static void queue_end_marks(VideoState* is) {
    AVPacket* mark = av_packet_alloc();
    if (!mark) return;
    if (is->audio_no >= 0) packet_queue_put(&is->audio_queue, mark);
    if (is->video_no >= 0) packet_queue_put(&is->video_queue, mark);
    av_packet_free(&mark);
}

// Reads until a stop request. Returns false when reading failed other than at the end.
static bool demux_loop(VideoState* is) {
    AVFormatContext* ic = is->format_ctx;
    AVPacket* pkt = av_packet_alloc();
    if (!pkt) return false;
    bool input_ended = false;
    bool ok = true;
    while (!is->stop_requested) {
        if (is->is_paused != is->pause_applied) {
            is->pause_applied = is->is_paused;
            if (is->pause_applied)
                av_read_pause(ic);
            else
                av_read_play(ic);
        }
        if (is->seek_pending.exchange(0)) {
            apply_seek(is);
            input_ended = false;
        }
        // At the end the thread idles but still serves pause and seek requests, so
        // a seek back after the end plays again.
        if (input_ended || is->audio_queue.bytes > kAudioQueueLimitBytes ||
            is->video_queue.bytes > kVideoQueueLimitBytes) {
            SDL_Delay(10);
            continue;
        }
        const int r = av_read_frame(ic, pkt);
        if (r < 0) {
            if (r == AVERROR_EOF || (ic->pb && avio_feof(ic->pb))) {
                input_ended = true;
                queue_end_marks(is);
                continue;
            }
            ok = false;
            break;
        }
        if (pkt->stream_index == is->audio_no)
            packet_queue_put(&is->audio_queue, pkt);
        else if (pkt->stream_index == is->video_no)
            packet_queue_put(&is->video_queue, pkt);
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    return ok;
}

static int first_stream_of(const AVFormatContext* ic, AVMediaType type) {
    for (unsigned i = 0; i < ic->nb_streams; i++)
        if (ic->streams[i]->codecpar->codec_type == type) return static_cast<int>(i);
    return -1;
}

// Opens the file and its components; false after an error (already reported).
static bool open_stream_file(VideoState* is) {
    is->format_ctx = open_input(is);
    if (!is->format_ctx) return false;
    AVFormatContext* ic = is->format_ctx;
    if (media_find_stream_info(ic) < 0) {
        fprintf(stderr, "%s: could not find codec parameters\n", is->file_name);
        return false;
    }
    av_read_play(ic);
    is->duration_us = ic->duration == AV_NOPTS_VALUE ? 0 : ic->duration;
    is->start_us = ic->start_time == AV_NOPTS_VALUE ? 0 : ic->start_time;
    const int audio_index = first_stream_of(ic, AVMEDIA_TYPE_AUDIO);
    const int video_index = first_stream_of(ic, AVMEDIA_TYPE_VIDEO);
    av_dump_format(ic, 0, is->file_name, 0);
    dump_stream_info(ic);
    // Without a working sound device or decoder the picture still plays.
    if (audio_index >= 0) open_audio_component(is, audio_index);
    if (video_index >= 0) open_video_component(is, video_index);
    if (is->audio_no < 0 && is->video_no < 0) {
        fprintf(stderr, "%s: could not open codecs\n", is->file_name);
        return false;
    }
    return true;
}

int decode_thread(void* arg) {
    auto* is = static_cast<VideoState*>(arg);
    reset_capture_copy();
    bool failed = !open_stream_file(is);
    if (!failed && !demux_loop(is)) {
        // A read error: reading stops, the stream stays until it is stopped.
        while (!is->stop_requested) SDL_Delay(100);
    }
    if (is->audio_no >= 0) stream_component_close(is, AVMEDIA_TYPE_AUDIO);
    if (is->video_no >= 0) stream_component_close(is, AVMEDIA_TYPE_VIDEO);
    if (is->format_ctx) close_input(&is->format_ctx);
    if (failed) push_quit_event(is);
    return 0;
}
