// Starting SDL for the preview: an offscreen picture, no window, and sound on the
// default device or, where none opens, on SDL's silent "dummy" device so that the
// audio clock still runs.
#include <cstdio>
#include <cstdlib>

#include "PlayerEngine.h"
#include "PlayerSdl.h"

namespace {

// SDL 1.2 picks its drivers from the environment, and its "dummy" drivers only accept to
// start when named there. The environment's table is read without a lock by every thread
// (the toolkit's main thread among them), and setenv or unsetenv may move that table and
// free the old one under a reader. So the table is never changed once threads run: each
// variable the player needs is an entry of our own, put into the table before main while
// the process has one thread, and switched on and off in place by its first byte; off, it
// reads as an empty entry that names nothing.
class DriverSwitch {
public:
    DriverSwitch(char* entry, bool install) : m_entry(entry), m_first(entry[0]) {
        m_installed = install && putenv(entry) == 0;
        Set(false);
    }
    DriverSwitch(const DriverSwitch&) = delete;
    DriverSwitch& operator=(const DriverSwitch&) = delete;

    // One byte stored at once: a reader (the C library's getenv, on any thread) finds the
    // whole entry or an empty one.
    void Set(bool on) {
        if (m_installed) __atomic_store_n(m_entry, on ? m_first : '\0', __ATOMIC_SEQ_CST);
    }

private:
    char* m_entry;
    char m_first;
    bool m_installed = false;
};

char g_videoDriverEntry[] = "SDL_VIDEODRIVER=dummy";
char g_audioDriverEntry[] = "SDL_AUDIODRIVER=dummy";
// The preview only ever draws offscreen, whatever video driver the environment names. A
// sound driver the user named is kept, and then there is no silent fallback.
DriverSwitch g_dummyVideo(g_videoDriverEntry, true);
DriverSwitch g_dummyAudio(g_audioDriverEntry, getenv("SDL_AUDIODRIVER") == nullptr);

// The driver is named while SDL starts it.
class Switched {
public:
    explicit Switched(DriverSwitch& driver) : m_driver(driver) { m_driver.Set(true); }
    ~Switched() { m_driver.Set(false); }
    Switched(const Switched&) = delete;
    Switched& operator=(const Switched&) = delete;

private:
    DriverSwitch& m_driver;
};

}  // namespace

int start_sdl_offscreen(int width, int height) {
    // No parachute: SDL must not take over the process's fatal signals.
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_NOPARACHUTE) < 0) return -1;
    {
        Switched driver(g_dummyVideo);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) return -1;
    }
    // Overlays are clipped against the video mode, so it has the preview's size.
    if (!SDL_SetVideoMode(width, height, 24, SDL_SWSURFACE)) return -1;
    // Without a sound device the preview still plays; open_audio_device copes.
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    return 0;
}

void stop_sdl() {
    // The dummy audio fallback starts SDL's audio part by hand; stop it the same way.
    SDL_AudioQuit();
    SDL_Quit();
}

int open_audio_device(VideoState* is, int sample_rate, int channels) {
    SDL_AudioSpec wanted = {};
    wanted.freq = sample_rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(channels);
    wanted.silence = 0;
    wanted.samples = kAudioDeviceSamples;
    wanted.callback = sdl_audio_callback;
    wanted.userdata = is;
    if (SDL_OpenAudio(&wanted, nullptr) < 0) {
        Switched driver(g_dummyAudio);
        SDL_AudioQuit();
        if (SDL_AudioInit("dummy") < 0 || SDL_OpenAudio(&wanted, nullptr) < 0) {
            fprintf(stderr, "SDL_OpenAudio: %s\n", SDL_GetError());
            return -1;
        }
    }
    is->device_buffer_bytes = wanted.size ? static_cast<int>(wanted.size)
                                          : kAudioDeviceSamples * channels * 2;
    return 0;
}
