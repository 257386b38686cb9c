#pragma once
// The preview player's engine: one media file at a time played into the offscreen
// 24-bit surface `screen`, with sound through SDL's audio device.
//
// Threads (see the comments at each operation):
//   - the host's player thread runs event_loop: refresh, drawing, host callback;
//   - the demux thread (decode_thread) reads packets into the two queues and serves
//     pause and seek requests;
//   - the video thread decodes pictures into the one-slot picture queue;
//   - SDL's audio thread runs sdl_audio_callback;
//   - SDL's timer thread only pushes refresh events;
//   - the host's GUI thread sets the pause, seek and exit requests and reads the
//     surface (under the surface lock) and the capture copy (under the capture lock).
// Only the host interface (avp_player.h) is meant for callers outside the engine.
#include <atomic>
#include <cstdint>

#include <SDL/SDL.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// Bytes queued ahead of playback before the demux thread waits.
constexpr int kAudioQueueLimitBytes = 81920;
constexpr int kVideoQueueLimitBytes = 1310720;
// Sample frames per audio device buffer.
constexpr int kAudioDeviceSamples = 8192;
// Decoded sound held at once: one and a half of the largest decoded audio frame.
constexpr int kSoundBufferBytes = 196608;
constexpr int kSilenceBytes = 1024;
constexpr int kFirstRefreshMs = 40;
constexpr double kFirstFrameDelay = 0.04;
constexpr int kNoPictureRetryMs = 10;
constexpr int kAudioOnlyRefreshMs = 40;
constexpr int kNoStreamRefreshMs = 100;
constexpr double kSmallestRefreshDelay = 0.010;
constexpr double kNoSyncThreshold = 10.0;
constexpr int kDriftCountBeforeCorrection = 20;
constexpr int kDriftCorrectionPercent = 10;

// SDL user events of the engine (SDL_USEREVENT is 24).
constexpr int kRefreshEvent = SDL_USEREVENT + 1;
constexpr int kQuitEvent = SDL_USEREVENT + 2;

// A FIFO of packets between the demux thread and one reader. An entry whose packet
// has size 0 marks the end of the input: the reader drains its decoder.
struct PacketQueueEntry {
    AVPacket* packet;
    PacketQueueEntry* next;
};

struct PacketQueue {
    PacketQueueEntry* head = nullptr;
    PacketQueueEntry* tail = nullptr;
    int count = 0;
    std::atomic<int> bytes{0};  // also read without the lock by the demux thread
    std::atomic<int> stop_requested{0};
    SDL_mutex* mutex = nullptr;
    SDL_cond* cond = nullptr;
};

void packet_queue_init(PacketQueue* q);
// Duplicates the packet's data so it outlives the demuxer's buffer. -1 when out of
// memory (the caller drops the packet), else 0. A packet of size 0 is the end mark.
int packet_queue_put(PacketQueue* q, const AVPacket* pkt);
// -1 on a stop request (also one arriving while waiting), 0 when empty and not
// blocking, 1 with the first packet moved into `pkt` (the caller unrefs it).
int packet_queue_get(PacketQueue* q, AVPacket* pkt, bool block);
void packet_queue_flush(PacketQueue* q);
// Sets the stop request and wakes every waiting reader.
void packet_queue_abort(PacketQueue* q);
// Flushes and destroys the lock and condition.
void packet_queue_destroy(PacketQueue* q);

struct PictureSlot {
    double time = 0;
    SDL_Overlay* overlay = nullptr;  // YV12, on `screen`
    int width = 0;
    int height = 0;
    int ready = 0;
    AVRational sample_aspect{0, 1};
};

// One opened stream; created by stream_open, freed by do_exit.
struct VideoState {
    SDL_Thread* demux_thread = nullptr;
    SDL_Thread* decoder_thread = nullptr;
    const AVInputFormat* forced_format = nullptr;  // always null: detected
    std::atomic<int> stop_requested{0};
    std::atomic<int> is_paused{0};
    int pause_applied = 0;  // demux thread only
    std::atomic<int> seek_pending{0};
    std::atomic<int64_t> seek_target{0};  // microseconds from the start (start_us)
    AVFormatContext* format_ctx = nullptr;  // demux thread only
    // Set by the demux thread once a component is fully open; read everywhere.
    std::atomic<int> audio_no{-1};
    std::atomic<int> video_no{-1};
    AVStream* audio_track = nullptr;
    AVStream* video_track = nullptr;
    AVCodecContext* audio_decoder = nullptr;
    AVCodecContext* video_decoder = nullptr;
    // Length as the media library states it when the file was opened; 0 before
    // that and when the container states none.
    std::atomic<int64_t> duration_us{0};
    // Where the file's time stamps begin (microseconds; 0 when it does not say). The
    // clocks run on the stamps; positions shown and seeks asked for count from here.
    std::atomic<int64_t> start_us{0};

    // Sound (written by the audio callback; the clock reads them from other threads).
    std::atomic<double> audio_time{0};
    double drift_sum = 0;
    double drift_weight = 0;
    double drift_limit = 0;
    int drift_count = 0;
    int audio_rate = 0;
    int audio_channels = 0;
    int device_buffer_bytes = 0;
    uint8_t sound_buf[kSoundBufferBytes];
    unsigned int sound_buf_fill = 0;
    std::atomic<int> sound_buf_pos{0};
    AVPacket* sound_packet = nullptr;
    bool sound_packet_sent = true;
    AVFrame* sound_frame = nullptr;
    SwrContext* resampler = nullptr;
    // Raised by the demux thread after a seek; the callback then drops what its
    // decoder still holds (only the audio thread touches the audio decoder).
    std::atomic<int> audio_flush_serial{0};
    int audio_flush_seen = 0;

    PacketQueue audio_queue;
    PacketQueue video_queue;

    // Picture timing (player thread, except predicted_time: video thread).
    double next_due = 0;
    double prev_picture_time = 0;
    double prev_frame_delay = 0;
    double predicted_time = 0;
    double held_ref_time = 0;
    std::atomic<double> shown_time{0};
    std::atomic<int64_t> shown_at{0};
    // Wall-clock seconds spent paused, added to next_due by the next refresh so
    // that playback goes on after a pause instead of racing to catch up.
    std::atomic<double> resume_shift{0};
    std::atomic<int64_t> paused_at{0};

    PictureSlot slot;
    int slot_pending = 0;
    int slot_read = 0;
    int slot_write = 0;
    SDL_mutex* slot_mutex = nullptr;
    SDL_cond* slot_cond = nullptr;
    SDL_mutex* video_decoder_mutex = nullptr;
    SwsContext* overlay_scaler = nullptr;  // video thread only
    SDL_TimerID refresh_timer = nullptr;   // player thread, then do_exit

    char file_name[1024] = {};
    int area_width = 0;
    int area_height = 0;
    int area_left = 0;
    int area_top = 0;
};

// Process-wide state of the one player.
extern SDL_Surface* screen;
extern std::atomic<VideoState*> cur_stream;
extern std::atomic<int> exit_event_loop;
extern SDL_mutex* surface_mutex;  // created with the surface
extern SDL_mutex* capture_mutex;

// Wall clock in seconds and microseconds (monotonic).
double player_now_seconds();
int64_t player_now_micros();

// GUI thread. Returns the new stream or null when its demux thread cannot start.
VideoState* stream_open(const char* filename, const AVInputFormat* iformat);
// GUI thread; the seek happens on the demux thread's next turn.
void stream_seek(VideoState* is, int64_t target_us);
// GUI thread: pauses or resumes cur_stream.
void toggle_pause();
// Any thread: seconds of the video clock when a video stream is open, else of the
// audio clock.
double get_master_clock(VideoState* is);
// Seconds of sound already played: the end of the decoded sound less what the
// device still holds.
double audio_clock(const VideoState* is);
// Player thread: runs until a quit event or exit_event_loop; returns the event type
// that ended it, or the flag's value.
int event_loop(void (*callback)(void*), void* arg);
// GUI thread, only after the event loop has left: stops and frees cur_stream.
void do_exit();
// Any thread but the video thread. 0 when no picture of the current stream was
// shown yet, else the BMP writer's result (see avp_capture).
int capture_a_picture(const char* path);

// Engine internals shared between its files.
int decode_thread(void* arg);
int video_thread(void* arg);
void sdl_audio_callback(void* opaque, Uint8* stream, int len);
// Opens the SDL audio device for the stream's sound; falls back to SDL's "dummy"
// driver when the default one opens no device. 0 on success.
int open_audio_device(VideoState* is, int sample_rate, int channels);
void schedule_refresh(VideoState* is, int delay_ms);
void push_quit_event(VideoState* is);
// Player thread: draws the slot's picture into `screen` under the surface lock.
void video_display(VideoState* is);
// Keeps the picture's shape inside the drawing area, centred.
SDL_Rect picture_rectangle(int area_width, int area_height, int picture_width,
                           int picture_height, AVRational sample_aspect);
// Keeps a YUV 4:2:0 copy of the overlay for frame captures (video thread).
void store_capture_copy(const SDL_Overlay* overlay);
void reset_capture_copy();
void free_capture_copy();
