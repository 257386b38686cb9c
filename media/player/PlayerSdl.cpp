// Starting SDL for the preview: an offscreen picture, no window, and sound on the
// default device or, where none opens, on SDL's silent "dummy" device so that the
// audio clock still runs.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PlayerEngine.h"
#include "PlayerSdl.h"

namespace {

// SDL 1.2 picks its drivers from the environment and its "dummy" drivers only
// accept to start when named there, so the name is set around the start and the
// previous value put back afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : m_name(name) {
        const char* old = getenv(name);
        m_hadValue = old != nullptr;
        if (old) m_oldValue = old;
        setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        if (m_hadValue)
            setenv(m_name, m_oldValue.c_str(), 1);
        else
            unsetenv(m_name);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* m_name;
    bool m_hadValue = false;
    std::string m_oldValue;
};

}  // namespace

int start_sdl_offscreen(int width, int height) {
    // No parachute: SDL must not take over the process's fatal signals.
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_NOPARACHUTE) < 0) return -1;
    {
        ScopedEnvironment driver("SDL_VIDEODRIVER", "dummy");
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
        ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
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
