// Opening a source file as a title, and estimating a title's size on the disc.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include <wx/image.h>

#include "AppPref.h"
#include "CommandSplit.h"
#include "QMBRedirect.h"
#include "TitleFileTexts.h"
#include "av_probe.h"
#include "dvdSimpleProject.h"

namespace {

// Runs probethumb on one file and keeps its first line of standard output, the verdict.
class ProbeRun : public QMBRedirect {
public:
    ~ProbeRun() override { EndChild(); }
    void OnChildStdOutWrite(const wxString& line) override {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_gotLine) {
            m_firstLine = line.utf8_string();
            m_gotLine = true;
        }
    }
    void OnChildStdErrWrite(const wxString&) override {}

    bool Succeeded() {
        std::lock_guard<std::mutex> lock(m_lock);
        return GetExitCode() == 0 && m_gotLine && m_firstLine == "success";
    }

private:
    std::mutex m_lock;
    std::string m_firstLine;
    bool m_gotLine = false;
};

// The probe tool must open the file and decode its first picture in a process of its own,
// so a file that crashes the decoder cannot take the application with it.
bool ProbeToolAccepts(const char* path) {
    if (!g_pref) return false;
    const std::string tool = g_pref->GetAppDir().utf8_string() + "/Contents/MacOS/probethumb";
    ProbeRun run;
    if (!run.StartChildProcess(wxString::FromUTF8(QuoteCommandWord(tool) + " " + QuoteCommandWord(path)),
                               wxString()))
        return false;
    while (run.IsChildRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return run.Succeeded();
}

}  // namespace

TitleFile* dvdSimpleProject::OpenTitle(const char* path) {
    if (!path) return nullptr;
    v2p_s* handle = v2p_open(path);
    if (!handle) return nullptr;
    if (handle->info.video_count <= 0) {
        v2p_close(handle);
        return nullptr;
    }
    if (!ProbeToolAccepts(path)) {
        printf("Run in : OpenTitle -- probethumb %s failed.\n", path);
        v2p_close(handle);
        return nullptr;
    }
    unsigned char* rgb = nullptr;
    if (v2p_getbitmap(handle, &rgb) != 0) {
        v2p_close(handle);
        return nullptr;
    }
    auto* title = new TitleFile;
    title->path = path;
    title->thumbnail = new wxImage(handle->info.first_width, handle->info.first_height, rgb, false);
    title->info = handle->info;
    TitleFileSetDisplayName(title);
    TitleFileSetType(title);
    TitleFileSetCreateTime(title);
    v2p_close(handle);
    return title;
}

uint64_t dvdSimpleProject::CaculateTitleSize(_VIDEO_QUALITY quality, TitleFile* title) {
    if (!title) return 0;
    const uint64_t d = static_cast<uint64_t>(title->GetDurationToBeConverted());
    const uint64_t S = static_cast<uint64_t>(title->info.file_size);
    // A title shorter than a second has no rate of its own: count it as one second.
    uint64_t T = static_cast<uint64_t>(title->info.duration) / 1000000u;
    if (T == 0) T = 1;
    const uint64_t E = S * d * 1000 / T / 1000;
    const uint32_t K = static_cast<uint32_t>(S / 1000);
    const uint32_t B = K / static_cast<uint32_t>(T);
    const float r = static_cast<float>(B * 8) / 6000.0f;

    int g;
    bool divides = false;
    if (r > 1.0f) {
        g = static_cast<int>(r);
        divides = true;
    } else if (r <= 0.1f) {
        g = 10;
    } else if (r <= 0.2f) {
        g = 3;
    } else if (r <= 0.3f) {
        g = 2;
    } else if (r < 1.0f) {
        g = static_cast<int>(1.0f / r);
    } else {
        g = 1;
    }

    if (g == 10 && !divides) {
        if (quality == VIDEO_QUALITY_HIGH) return E * 15;
        if (quality == VIDEO_QUALITY_LOW) return E * 8;
        return E * 10;
    }
    float f = 1.0f;
    if (quality == VIDEO_QUALITY_MEDIUM) f = 0.75f;
    if (quality == VIDEO_QUALITY_LOW) f = 0.67f;
    uint64_t V;
    if (divides)
        V = E / static_cast<uint64_t>(g);
    else if (g == 2)
        V = E * 2 + E / 2;
    else
        V = E * static_cast<uint64_t>(g);
    return static_cast<uint64_t>(static_cast<float>(V) * f);
}
