// Still-picture sources: a JPEG decoded once into a YUV4MPEG2 frame and scaled anew for
// every output frame.
#include <cctype>
#include <cstring>
#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
}

#include "Jpeg2Yuv.h"
#include "MenuPictureSource.h"
#include "MenuSourceOpen.h"
#include "PaddedResampler.h"

namespace {

// The still's single decoded frame, plane pointers into that frame, and the resampler that
// set_position configures.
struct StillSource : av_input_s {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> frame;  // "FRAME\n", Y, U, V
    // These plane pointers point into `frame`, so `frame` must not be reassigned or resized after
    // TakeFrame.
    YuvPicture picture{};
    PaddedResampler resampler;
};

StillSource* Self(av_input_s* s) { return static_cast<StillSource*>(s); }

int StillDraw(av_input_s* s, YuvPicture* out) {
    StillSource* still = Self(s);
    // Until set_position has succeeded, the resampler has no context and nothing is drawn.
    if (!still->resampler.Ready()) return -1;
    const unsigned char* planes[3] = {still->picture.data[0], still->picture.data[1], still->picture.data[2]};
    return still->resampler.Scale(planes, still->picture.linesize, out) ? 0 : -1;
}

int StillWidth(av_input_s* s) { return Self(s)->width; }
int StillHeight(av_input_s* s) { return Self(s)->height; }

void StillPlace(av_input_s* s, int W, int H, int left, int top, int width, int height) {
    StillSource* still = Self(s);
    int right, bottom;
    PlacementPads(W, H, left, top, width, height, still->width, still->height, &right, &bottom);
    // The chroma planes are half height: an even top keeps them aligned with the luma.
    const int evenTop = (top + 1) / 2 * 2;
    // Example: a top of 7 becomes 8, and a top of 8 stays 8.
    still->resampler.Init(W, H, still->width, still->height, AV_PIX_FMT_YUV420P, evenTop, bottom, left, right);
}

void StillClose(av_input_s* s) { delete Self(s); }

// Adopts the converter's one frame; false when it holds none of the expected size.
bool TakeFrame(StillSource* still, jpeg2yuv_s* converter) {
    still->width = jpeg2yuv_get_width(converter);
    still->height = jpeg2yuv_get_height(converter);
    unsigned length = 0;
    const unsigned char* data = jpeg2yuv_get_data(converter, &length);
    // The frame holds the 6-byte "FRAME\n" header, the luma plane, and two quarter-size chroma
    // planes. Example: 640x480 needs 6 + 307200 + 153600 = 460806 bytes.
    const size_t luma = static_cast<size_t>(still->width) * still->height;
    if (!data || length < 6 + luma + luma / 2) return false;
    still->frame.assign(data, data + length);
    still->picture.data[0] = still->frame.data() + 6;
    still->picture.data[1] = still->picture.data[0] + luma;
    still->picture.data[2] = still->picture.data[1] + luma / 4;
    still->picture.linesize[0] = still->width;
    // Halving the width is exact because init rejects odd widths.
    still->picture.linesize[1] = still->width / 2;
    still->picture.linesize[2] = still->width / 2;
    still->start = 0;
    still->draw_picture = StillDraw;
    still->get_width = StillWidth;
    still->get_height = StillHeight;
    still->set_position = StillPlace;
    still->set_seek = nullptr;
    still->close = StillClose;
    return true;
}

av_input_s* FinishStill(jpeg2yuv_s* converter, int decoded) {
    auto* still = new StillSource;
    // TakeFrame runs only when decoding returned 0. The converter is destroyed in both cases,
    // since the frame has already been copied into `frame`.
    const bool ok = decoded == 0 && TakeFrame(still, converter);
    jpeg2yuv_destroy(converter);
    if (!ok) {
        delete still;
        return nullptr;
    }
    return still;
}

}  // namespace

av_input_s* OpenStillFile(const char* path) {
    jpeg2yuv_s* converter = jpeg2yuv_create();
    // A converter whose init failed may only be destroyed, so no decoding is attempted. The file
    // is read twice: once for the header, once to decode it.
    if (jpeg2yuv_init_by_file(converter, path) != 0) {
        jpeg2yuv_destroy(converter);
        return nullptr;
    }
    return FinishStill(converter, jpeg2yuv_decode_file(converter, path));
}

av_input_s* jpeg_open_data(const unsigned char* bytes, int length) {
    jpeg2yuv_s* converter = jpeg2yuv_create();
    if (jpeg2yuv_init(converter, bytes, length) != 0) {
        jpeg2yuv_destroy(converter);
        return nullptr;
    }
    return FinishStill(converter, jpeg2yuv_decode(converter, bytes, length));
}
