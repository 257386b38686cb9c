#include "MediaInputOpen.h"

#include <cstring>
#include <strings.h>

#include "DvdTitleInput.h"

extern "C" {
#include <libavformat/avformat.h>
}

bool media_is_dvd_title_path(const char* path) {
    if (!path) return false;
    const char* dot = std::strrchr(path, '.');
    const char* slash = std::strrchr(path, '/');
    if (!dot || (slash && dot < slash)) return false;
    return strcasecmp(dot, ".ifo") == 0;
}

static int OpenWithDetection(const char* path, AVFormatContext** out) {
    AVFormatContext* ctx = nullptr;
    // Only local files are read: a name is never taken as another protocol's address, and
    // a playlist inside a file cannot make the library fetch from the network.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    int rc = avformat_open_input(&ctx, path, nullptr, &options);
    av_dict_free(&options);
    if (rc < 0) return rc;
    rc = avformat_find_stream_info(ctx, nullptr);
    if (rc < 0) {
        avformat_close_input(&ctx);
        return rc;
    }
    *out = ctx;
    return 0;
}

int media_open_input(const char* path, AVFormatContext** out) {
    *out = nullptr;
    if (!path || !*path) return AVERROR(EINVAL);
    // A DVD title goes to our reader first; when it cannot read the file, the media
    // library may still recognise it as something else.
    if (media_is_dvd_title_path(path) && dvd_title_open_input(path, out) == 0) return 0;
    *out = nullptr;
    return OpenWithDetection(path, out);
}

void media_close_input(AVFormatContext** ctx) {
    if (!ctx || !*ctx) return;
    if (dvd_title_owns_input(*ctx)) {
        dvd_title_close_input(ctx);
        return;
    }
    avformat_close_input(ctx);
}
