// The player's process-wide state, the stream's life and its clocks.
#include <cstdio>
#include <cstring>
#include <new>

#include "PlayerEngine.h"

extern "C" {
#include <libavutil/time.h>
}

// The surface that overlays are created against; stream_open copies its size into the stream's
// drawing area when it exists.
SDL_Surface* screen = nullptr;
// Set by avp_open on the player thread and read by the GUI thread's calls, hence atomic; do_exit
// clears it before deleting the stream.
std::atomic<VideoState*> cur_stream{nullptr};
std::atomic<int> exit_event_loop{0};
SDL_mutex* surface_mutex = nullptr;
SDL_mutex* capture_mutex = nullptr;

double player_now_seconds() { return av_gettime_relative() / 1000000.0; }

int64_t player_now_micros() { return av_gettime_relative(); }

// Runs on SDL's timer thread and only queues kRefreshEvent with the stream in data1; returning 0
// ends the timer, so each further refresh needs its own schedule_refresh.
static Uint32 refresh_timer_cb(Uint32 interval, void* opaque) {
    SDL_Event event;
    event.type = kRefreshEvent;
    event.user.code = 0;
    event.user.data1 = opaque;
    event.user.data2 = nullptr;
    SDL_PushEvent(&event);
    return 0;  // one-shot
}

void schedule_refresh(VideoState* is, int delay_ms) {
    is->refresh_timer = SDL_AddTimer(delay_ms, refresh_timer_cb, is);
}

void push_quit_event(VideoState* is) {
    SDL_Event event;
    event.type = kQuitEvent;
    event.user.code = 0;
    event.user.data1 = is;
    event.user.data2 = nullptr;
    SDL_PushEvent(&event);
}

VideoState* stream_open(const char* filename, const AVInputFormat* iformat) {
    auto* is = new (std::nothrow) VideoState();
    if (!is) return nullptr;
    snprintf(is->file_name, sizeof is->file_name, "%s", filename);
    if (screen) {
        is->area_width = screen->w;
        is->area_height = screen->h;
    }
    is->forced_format = iformat;
    is->slot_mutex = SDL_CreateMutex();
    is->slot_cond = SDL_CreateCond();
    is->video_decoder_mutex = SDL_CreateMutex();
    // The locks and condition exist before decode_thread starts with the stream; if any of them or
    // the thread fails, whatever was made is destroyed and null returned.
    is->demux_thread = is->slot_mutex && is->slot_cond && is->video_decoder_mutex
                           ? SDL_CreateThread(decode_thread, is)
                           : nullptr;
    if (!is->demux_thread) {
        if (is->slot_mutex) SDL_DestroyMutex(is->slot_mutex);
        if (is->slot_cond) SDL_DestroyCond(is->slot_cond);
        if (is->video_decoder_mutex) SDL_DestroyMutex(is->video_decoder_mutex);
        delete is;
        return nullptr;
    }
    schedule_refresh(is, kFirstRefreshMs);
    return is;
}

void stream_seek(VideoState* is, int64_t target_us) {
    // A newer request replaces one not yet served, so the last slider position wins.
    is->seek_target = target_us;
    is->seek_pending = 1;
}

// Counts on from the last shown picture: shown_time 12.0 with shown_at 2 s ago reads 14.0. Paused,
// or with nothing shown yet (shown_at 0), it holds at shown_time.
static double video_clock(const VideoState* is) {
    const double shown = is->shown_time;
    const int64_t at = is->shown_at;
    if (is->is_paused || at == 0) return shown;
    return shown + (player_now_micros() - at) / 1000000.0;
}

// The bytes between sound_buf_pos and device_buffer_bytes, at 2 bytes a sample, come off
// audio_time: at 48000 Hz stereo (192000 bytes a second), 9600 bytes put the clock 0.05 s back.
double audio_clock(const VideoState* is) {
    const double t = is->audio_time;
    if (is->audio_no < 0) return t;
    const int bytes_per_second = is->audio_rate * 2 * is->audio_channels;
    if (bytes_per_second <= 0) return t;
    return t - double(is->device_buffer_bytes - is->sound_buf_pos) / bytes_per_second;
}

double get_master_clock(VideoState* is) {
    return is->video_no >= 0 ? video_clock(is) : audio_clock(is);
}

void toggle_pause() {
    VideoState* is = cur_stream;
    if (!is) return;
    // Pausing freezes the clock at its current reading, which video_clock then returns unchanged.
    if (!is->is_paused) {
        is->shown_time = video_clock(is);
        is->paused_at = player_now_micros();
        is->is_paused = 1;
        return;
    }
    // Going on from where the clock stood: the picture timer and the clock's base
    // move forward by the time spent paused.
    const int64_t now = player_now_micros();
    const int64_t paused_for = now - is->paused_at;
    double shift = is->resume_shift;
    // resume_shift is an atomic double, so the pause length is added by a compare-exchange loop
    // that retries when another thread changed it in between.
    while (!is->resume_shift.compare_exchange_weak(shift, shift + paused_for / 1000000.0)) {
    }
    // Restarting the base at now makes the clock go on from the frozen shown_time.
    is->shown_at = now;
    is->is_paused = 0;
}

void do_exit() {
    VideoState* is = cur_stream;
    if (!is) return;
    is->stop_requested = 1;
    SDL_WaitThread(is->demux_thread, nullptr);
    if (is->refresh_timer) SDL_RemoveTimer(is->refresh_timer);
    if (is->slot.overlay) SDL_FreeYUVOverlay(is->slot.overlay);
    SDL_DestroyMutex(is->slot_mutex);
    SDL_DestroyCond(is->slot_cond);
    SDL_DestroyMutex(is->video_decoder_mutex);
    cur_stream = nullptr;
    delete is;
}
