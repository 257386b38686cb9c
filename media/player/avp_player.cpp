// The preview player's host interface.
#include "avp_player.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "MediaInputOpen.h"
#include "PlayerDvdHook.h"
#include "PlayerEngine.h"
#include "PlayerSdl.h"
#include "ProbeVerdicts.h"

namespace {

std::atomic<bool> g_loop_running{false};
std::atomic<bool> g_sdl_started{false};
// Orders the creation of the stream by the player thread against its teardown by
// avp_stop on the GUI thread.
std::mutex g_stream_lifecycle;
// The surface's pixels, owned here: SDL cannot be told the row length of its own.
unsigned char* g_pixels = nullptr;

void destroy_locks() {
    if (surface_mutex) SDL_DestroyMutex(surface_mutex);
    if (capture_mutex) SDL_DestroyMutex(capture_mutex);
    surface_mutex = nullptr;
    capture_mutex = nullptr;
}

}  // namespace

SDL_Surface* avp_init(int width, int height) {
    // FFmpeg 5.1 registers its formats and codecs itself; DVD titles come through
    // DvdTitleInput.h.
    exit_event_loop = 0;
    g_sdl_started = true;
    if (start_sdl_offscreen(width, height) < 0) {
        fprintf(stderr, "Could not initialize SDL - %s\n", SDL_GetError());
        return nullptr;
    }
    surface_mutex = SDL_CreateMutex();
    capture_mutex = SDL_CreateMutex();
    if (!surface_mutex || !capture_mutex) return nullptr;
    // SDL's software YUV drawing into a 24-bit surface steps from row to row by whole
    // pixels (pitch / 3 of them), so a pitch that is not a multiple of 3 (854 pixels:
    // 2562 bytes padded to 2564) shears the picture. Rows padded to a multiple of 12
    // bytes are whole pixels and stay 4-byte aligned.
    if (width <= 0 || height <= 0) return nullptr;
    const int pitch = (width * 3 + 11) / 12 * 12;
    g_pixels = static_cast<unsigned char*>(calloc(static_cast<size_t>(pitch), static_cast<size_t>(height)));
    if (!g_pixels) return nullptr;
    // Blue in the lowest byte: the bytes of a pixel read blue, green, red.
    screen = SDL_CreateRGBSurfaceFrom(g_pixels, width, height, 24, pitch, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    return screen;
}

int avp_open(const char* filename) {
    std::lock_guard<std::mutex> lock(g_stream_lifecycle);
    if (!filename || !screen || exit_event_loop || cur_stream) return 0;
    if (media_probe_refused(filename)) return 0;
    cur_stream = stream_open(filename, nullptr);
    return cur_stream ? 1 : 0;
}

int avp_run(AvpCallback callback, void* arg) {
    g_loop_running = true;
    if (!exit_event_loop) event_loop(callback, arg);
    g_loop_running = false;
    return 1;
}

int avp_stop() {
    exit_event_loop = 1;
    if (g_sdl_started) {
        SDL_Event wake = {};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
    }
    while (g_loop_running) SDL_Delay(5);
    std::lock_guard<std::mutex> lock(g_stream_lifecycle);
    do_exit();
    return 1;
}

int avp_deinit() {
    if (screen) SDL_FreeSurface(screen);
    screen = nullptr;
    // The surface only borrowed its pixels.
    free(g_pixels);
    g_pixels = nullptr;
    free_capture_copy();
    destroy_locks();
    if (g_sdl_started) stop_sdl();
    g_sdl_started = false;
    return 1;
}

int avp_toggle_pause() {
    toggle_pause();
    return 1;
}

double avp_get_cur_pos() {
    VideoState* is = cur_stream;
    if (!is) return 0;
    double position = get_master_clock(is);
    if (position < 0) {
        const PlayerDvdClock dvd_clock = player_dvd_clock();
        return dvd_clock && media_is_dvd_title_path(is->file_name) ? dvd_clock() / 1000.0 : 0;
    }
    // A file whose stamps begin later (a cut from a broadcast, say) still plays from 0;
    // before its first picture is shown the clock reads less than the start.
    position -= is->start_us / 1000000.0;
    return position < 0 ? 0 : position;
}

int avp_set_cur_pos(double seconds) {
    VideoState* is = cur_stream;
    if (!is) return 0;
    stream_seek(is, static_cast<int64_t>(seconds * 1000000));
    return 1;
}

double avp_get_length() {
    VideoState* is = cur_stream;
    if (!is) return 0;
    return static_cast<double>(is->duration_us / 1000000);
}

unsigned char* avp_lock() {
    if (!screen || !surface_mutex) return nullptr;
    SDL_mutexP(surface_mutex);
    return static_cast<unsigned char*>(screen->pixels);
}

void avp_unlock() {
    if (screen && surface_mutex) SDL_mutexV(surface_mutex);
}

int avp_pitch() { return screen ? screen->pitch : 0; }

int avp_capture(const char* path) { return capture_a_picture(path); }
