// Stands in for the DVD title reader until it exists: a DVD title cannot be opened yet,
// so media_open_input falls back on the media library's detection. The reader replaces
// this file.
#include "DvdTitleInput.h"

extern "C" {
#include <libavutil/error.h>
}

int dvd_title_open_input(const char*, AVFormatContext** out) {
    *out = nullptr;
    return AVERROR_DEMUXER_NOT_FOUND;
}

bool dvd_title_owns_input(const AVFormatContext*) { return false; }

void dvd_title_close_input(AVFormatContext** ctx) { *ctx = nullptr; }
