#include "MediaInputOpen.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

#include "DvdTitleInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

bool media_is_dvd_title_path(const char* path) {
    if (!path) return false;
    const char* dot = std::strrchr(path, '.');
    const char* slash = std::strrchr(path, '/');
    if (!dot || (slash && dot < slash)) return false;
    return strcasecmp(dot, ".ifo") == 0;
}

int media_find_stream_info(AVFormatContext* ctx) {
    const unsigned count = ctx->nb_streams;
    std::vector<AVDictionary*> options(count ? count : 1, nullptr);
    const std::string maxPixels = std::to_string(static_cast<int64_t>(kMediaMaxFrameSide) * kMediaMaxFrameSide);
    for (unsigned i = 0; i < count; ++i) av_dict_set(&options[i], "max_pixels", maxPixels.c_str(), 0);
    const int rc = avformat_find_stream_info(ctx, options.data());
    for (AVDictionary*& d : options) av_dict_free(&d);
    if (rc < 0) return rc;
    for (unsigned i = 0; i < ctx->nb_streams; ++i) {
        const AVCodecParameters* p = ctx->streams[i]->codecpar;
        if (p->codec_type == AVMEDIA_TYPE_VIDEO && (p->width > kMediaMaxFrameSide || p->height > kMediaMaxFrameSide))
            return AVERROR_INVALIDDATA;
    }
    return 0;
}

void media_limit_decoder(AVCodecContext* ctx) {
    if (ctx) ctx->max_pixels = static_cast<int64_t>(kMediaMaxFrameSide) * kMediaMaxFrameSide;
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
    rc = media_find_stream_info(ctx);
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
    // A FIFO or a device would block the read for ever, and a folder holds no media.
    struct stat st;
    if (stat(path, &st) != 0) return AVERROR(errno);
    if (!S_ISREG(st.st_mode)) return AVERROR(EINVAL);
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
