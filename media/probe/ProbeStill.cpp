/*
 * Judges whether a file's video is still with the cheap checks first: the input reader's name,
 * then the stream's disposition flags. Only then does it decode: a stream whose next decode
 * reports end of file holds a single picture.
 */
#include "ProbeStill.h"

#include <cstring>
#include <string>

#include "av_probe.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

namespace {

// The media library names its readers of single picture files "<kind>_pipe" (png_pipe,
// jpeg_pipe, ...) and its reader of numbered picture files "image2".
bool IsPictureReader(const AVInputFormat* format) {
    if (!format || !format->name) return false;
    const std::string name = format->name;
    const std::string suffix = "_pipe";
    return name == "image2" || name == "image2pipe" ||
           (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0);
}

}  // namespace

bool av_video_is_still(av_file_s* file) {
    if (!file || !file->format_ctx || file->video_index < 0 ||
        file->video_index >= static_cast<int>(file->format_ctx->nb_streams))
        return false;
    if (IsPictureReader(file->format_ctx->iformat)) return true;
    const AVStream* stream = file->format_ctx->streams[file->video_index];
    if (stream->disposition & (AV_DISPOSITION_ATTACHED_PIC | AV_DISPOSITION_STILL_IMAGE)) return true;
    AVFrame* next = av_frame_alloc();
    if (!next) return false;
    // Only end of file (1) means still; a further picture (0) or a decoding error (-1) gives
    // false.
    const bool ended = av_decode_video_frame(file, next, 0) == 1;
    av_frame_free(&next);
    return ended;
}
