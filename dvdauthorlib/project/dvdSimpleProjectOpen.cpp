// Opening a source file as a title, and estimating a title's size on the disc.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <wx/image.h>

#include "AppPref.h"
#include "ProbeMeasure.h"
#include "ProbeTool.h"
#include "ProbeVerdicts.h"
#include "TextConversion.h"
#include "TitleFileTexts.h"
#include "av_probe.h"
#include "dvdSimpleProject.h"

namespace {

// The probe tool's verdict comes first: a damaged file may crash the decoders or exhaust
// memory, and only the child may pay for that. A refusal is remembered so that the
// preview player never opens the file either.
ProbeVerdict ProbeToolVerdictOn(const char* path) {
    if (!g_pref) return ProbeVerdict::Refused;
    const std::string tool = g_pref->GetAppDir().utf8_string() + "/Contents/MacOS/probethumb";
    const ProbeVerdict verdict = RunProbeTool(tool.c_str(), path);
    if (verdict == ProbeVerdict::Accepted) return verdict;
    printf("Run in : OpenTitle -- probethumb %s failed.\n", path);
    media_note_probe_refusal(path);
    return verdict;
}

TitleFile* Refuse(TitleRefusal reason, TitleRefusal* why) {
    if (why) *why = reason;
    return nullptr;
}

// The title keeps its thumbnail as long as it is listed: a picture as large as a DVD frame
// at most, keeping its shape, not the source's own size (which may be huge).
constexpr int kThumbnailMaxWidth = 720;
constexpr int kThumbnailMaxHeight = 576;

wxImage* ThumbnailOf(int width, int height, unsigned char* rgb) {
    auto* image = new wxImage(width, height, rgb, false);
    if (width > kThumbnailMaxWidth || height > kThumbnailMaxHeight) {
        const double scale = std::min(static_cast<double>(kThumbnailMaxWidth) / width,
                                      static_cast<double>(kThumbnailMaxHeight) / height);
        image->Rescale(std::max(1, static_cast<int>(width * scale)), std::max(1, static_cast<int>(height * scale)),
                       wxIMAGE_QUALITY_BILINEAR);
    }
    return image;
}

// Reading a raw stream to its end takes a few seconds per gigabyte; past this limit the
// part read so far gives the length, so that a huge file never holds up the add.
constexpr int kLengthReadLimitMs = 5000;

// A file that states no length of its own (a raw elementary stream) gets one measured from
// its packets: the guess the probe makes for it can be off by far, and the title's length
// sets the size estimate, the list's time and the build's progress.
void MeasureGuessedLength(v2p_s* handle, const char* path) {
    if (!av_duration_is_guessed(handle->av)) return;
    const av_measured_duration_s measured = av_measure_duration(path, kLengthReadLimitMs);
    if (measured.duration > 0) handle->info.duration = measured.duration;
}

}  // namespace

TitleFile* dvdSimpleProject::OpenTitle(const char* path, TitleRefusal* why) {
    if (why) *why = TitleRefusal::None;
    if (!path) return Refuse(TitleRefusal::NotAFile, why);
    // A FIFO or a device would block the read for ever; a folder is no video.
    if (!IsRegularFile(path)) {
        printf("Run in : OpenTitle -- %s is not a regular file.\n", path);
        return Refuse(TitleRefusal::NotAFile, why);
    }
    // The path goes into the authoring script and the tools' command lines as UTF-8.
    if (!platform::IsValidUTF8(path, std::strlen(path))) {
        printf("Run in : OpenTitle -- the file name is not valid UTF-8.\n");
        return Refuse(TitleRefusal::NameNotUtf8, why);
    }
    switch (ProbeToolVerdictOn(path)) {
        case ProbeVerdict::Accepted: break;
        case ProbeVerdict::NoVideo: return Refuse(TitleRefusal::NoVideo, why);
        case ProbeVerdict::Refused: return Refuse(TitleRefusal::Unreadable, why);
    }
    v2p_s* handle = v2p_open(path);
    if (!handle) return Refuse(TitleRefusal::Unreadable, why);
    if (handle->info.video_count <= 0) {
        v2p_close(handle);
        return Refuse(TitleRefusal::NoVideo, why);
    }
    unsigned char* rgb = nullptr;
    if (v2p_getbitmap(handle, &rgb) != 0) {
        v2p_close(handle);
        return Refuse(TitleRefusal::Unreadable, why);
    }
    MeasureGuessedLength(handle, path);
    auto* title = new TitleFile;
    title->path = path;
    title->thumbnail = ThumbnailOf(handle->info.first_width, handle->info.first_height, rgb);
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
