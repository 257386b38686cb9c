// Picture extraction: the first video stream's pictures, converted for the caller.
#include <cstdlib>

#include "PictureConverter.h"
#include "PictureRotation.h"
#include "av_probe.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

// Wraps av_open, av_get_video_info and av_open_decoder into one handle for the first video stream.
// v2p_decodeframe decodes and, once the handle holds a scaling context, turns the picture upright
// and converts it into the caller's frame. v2p_getbitmap sets that context first, decodes into a
// frame of the shown size and passes it to yuv2bmp for RGB. GetPictureConverter receives the
// handle's current context and returns the one kept for the next call.
v2p_s* v2p_open(const char* file_name) {
    v2p_s* handle = static_cast<v2p_s*>(std::calloc(1, sizeof(v2p_s)));
    if (!handle) return nullptr;
    handle->av = av_open(file_name);
    // A file without video fails here as well, because the probe returns 1 for it.
    if (!handle->av || av_get_video_info(handle->av, &handle->info) != 0 ||
        av_open_decoder(handle->av, handle->av->video_index) < 0) {
        v2p_close(handle);
        return nullptr;
    }
    return handle;
}

void v2p_close(v2p_s* handle) {
    if (!handle) return;
    if (handle->av) av_close(handle->av);
    sws_freeContext(handle->resample);
    std::free(handle);
}

int v2p_decodeframe(v2p_s* handle, AVFrame* out, int key_only, int max_tries) {
    if (!handle || !handle->av || !out) return -1;
    AVFrame* picture = av_frame_alloc();
    if (!picture) return -1;
    PictureTurner turner(handle->info.first_rotation);
    int result = -1;
    // Each pass decodes before max_tries is tested, so with max_tries 3 the search ends after the
    // fifth skipped picture; a max_tries of 0 or below never ends it.
    for (int tries = 0;; ++tries) {
        if (av_decode_video_frame(handle->av, picture, 0) != 0) goto done;
        if (!key_only || picture->key_frame) break;
        if (max_tries > 0 && tries > max_tries) goto done;
    }
    if (handle->resample) {
        // Whatever format and size the decoder delivers is converted in one pass into
        // the caller's YUV 4:2:0 picture, once it is turned the way it is shown.
        const AVFrame* shown = turner.Upright(picture);
        if (!shown) goto done;
        const PictureDescription source = DescribePicture(shown);
        handle->resample = GetPictureConverter(handle->resample, source, out->width, out->height,
                                               AV_PIX_FMT_YUV420P);
        if (!handle->resample) goto done;
        if (sws_scale(handle->resample, shown->data, shown->linesize, 0, shown->height, out->data,
                      out->linesize) <= 0)
            goto done;
        out->colorspace = source.colorspace;
        out->color_range = AVCOL_RANGE_MPEG;
    }
    result = 0;
// Every exit passes here, so the scratch picture is freed on success and failure alike.
done:
    av_frame_free(&picture);
    return result;
}

int v2p_getbitmap(v2p_s* handle, unsigned char** rgb) {
    if (!handle) return -2;
    const int width = handle->info.first_width;
    const int height = handle->info.first_height;
    if (!rgb || width <= 0 || height <= 0) return -1;
    AVFrame* yuv = av_frame_alloc();
    if (!yuv) return -1;
    yuv->format = AV_PIX_FMT_YUV420P;
    yuv->width = width;
    yuv->height = height;
    int result = -1;
    if (av_frame_get_buffer(yuv, 0) == 0) {
        // Gives the handle a converter before decoding, since v2p_decodeframe converts only when
        // one is set; there it is replaced for the decoded picture's real format.
        PictureDescription same;
        same.width = width;
        same.height = height;
        same.format = AV_PIX_FMT_YUV420P;
        handle->resample = GetPictureConverter(handle->resample, same, width, height, AV_PIX_FMT_YUV420P);
        // The first picture the decoder completes is the thumbnail, key frame or not.
        if (handle->resample && v2p_decodeframe(handle, yuv, 0, 100) == 0) {
            unsigned char* buffer = yuv2bmp(yuv, width, height);
            if (buffer) {
                *rgb = buffer;
                result = 0;
            }
        }
    }
    av_frame_free(&yuv);
    return result;
}
