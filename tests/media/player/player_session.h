#pragma once
// Test helpers for the preview player: coloured clips made with ffmpeg, a preview
// run the way a window runs it, and reading the offscreen surface.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "PlayViewThread.h"
#include "avp_player.h"
#include "run_command.h"

struct Rgb {
    int r, g, b;
};

// Colours of the test clips, as the encoders keep them well apart.
enum class Colour { Black, Red, Green, Blue, Yellow, Other };

inline Colour Classify(const Rgb& c) {
    struct Named {
        Colour colour;
        Rgb rgb;
    };
    static const Named palette[] = {{Colour::Black, {0, 0, 0}},
                                    {Colour::Red, {255, 0, 0}},
                                    {Colour::Green, {0, 255, 0}},
                                    {Colour::Blue, {0, 0, 255}},
                                    {Colour::Yellow, {255, 255, 0}}};
    for (const Named& n : palette) {
        if (std::abs(n.rgb.r - c.r) < 60 && std::abs(n.rgb.g - c.g) < 60 &&
            std::abs(n.rgb.b - c.b) < 60)
            return n.colour;
    }
    return Colour::Other;
}

// A clip of `colours` (ffmpeg colour names), one second each, plus optional sound.
inline bool MakeColourClip(const std::string& path, const std::vector<std::string>& colours,
                           int width, int height, bool sound,
                           const std::vector<std::string>& codecArgs = {"-c:v", "mpeg4", "-q:v",
                                                                        "2"}) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    std::string graph;
    for (size_t i = 0; i < colours.size(); i++)
        graph += "color=c=" + colours[i] + ":s=" + size + ":r=25:d=1[v" + std::to_string(i) + "];";
    for (size_t i = 0; i < colours.size(); i++) graph += "[v" + std::to_string(i) + "]";
    graph += "concat=n=" + std::to_string(colours.size()) + ":v=1:a=0,format=yuv420p[out]";
    std::vector<std::string> argv = {"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error",
                                     "-y"};
    if (sound) {
        argv.insert(argv.end(), {"-f", "lavfi", "-i",
                                 "sine=frequency=440:sample_rate=48000:duration=" +
                                     std::to_string(colours.size())});
    }
    argv.insert(argv.end(), {"-filter_complex", graph, "-map", "[out]"});
    if (sound) argv.insert(argv.end(), {"-map", "0:a", "-c:a", "ac3", "-ac", "2"});
    argv.insert(argv.end(), codecArgs.begin(), codecArgs.end());
    argv.push_back(path);
    return RunCommand(argv).exitCode == 0;
}

inline bool MakeSoundClip(const std::string& path, double seconds) {
    return RunCommand({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-f",
                       "lavfi", "-i",
                       "sine=frequency=440:sample_rate=44100:duration=" + std::to_string(seconds),
                       "-ac", "2", path})
               .exitCode == 0;
}

// Polls until `done` holds or the time is up (generous: a loaded machine is slow).
inline bool WaitUntil(const std::function<bool()>& done, double seconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

// One preview, driven as a window drives it: the player thread runs the loop and
// the test (the "GUI thread") reads the surface and sends requests.
class PreviewRun {
public:
    PreviewRun(const std::string& file, int width, int height) : m_width(width), m_height(height) {
        m_thread = new CPlayViewThread(&PreviewRun::OnRefresh, this, wxString::FromUTF8(file),
                                       width, height);
        m_thread->Run();
    }
    ~PreviewRun() { Stop(); }

    // avp_stop, wait for the player thread, avp_deinit.
    void Stop() {
        if (!m_thread) return;
        avp_stop();
        m_thread->Wait();
        delete m_thread;
        m_thread = nullptr;
        avp_deinit();
    }

    bool PlayerThreadEnded() const { return m_thread && !m_thread->IsAlive(); }
    int Refreshes() const { return m_refreshes; }

    Rgb Pixel(int x, int y) const {
        Rgb c{-1, -1, -1};
        const unsigned char* pixels = avp_lock();
        if (!pixels) return c;
        const int pitch = (m_width * 3 + 3) & ~3;
        const unsigned char* p = pixels + y * pitch + x * 3;
        c = {p[2], p[1], p[0]};
        avp_unlock();
        return c;
    }
    Colour ColourAt(int x, int y) const { return Classify(Pixel(x, y)); }

private:
    // What the windows' callbacks do: read the clock on the player thread.
    static void OnRefresh(void* arg) {
        auto* self = static_cast<PreviewRun*>(arg);
        self->m_lastPosition = avp_get_cur_pos();
        self->m_lastLength = avp_get_length();
        self->m_refreshes++;
    }

    int m_width;
    int m_height;
    CPlayViewThread* m_thread = nullptr;
    std::atomic<int> m_refreshes{0};
    std::atomic<double> m_lastPosition{0};
    std::atomic<double> m_lastLength{0};
};
