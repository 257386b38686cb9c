// Packed RGB from a YUV 4:2:0 picture, for thumbnails.
#include <cstdlib>
#include <cstring>

#include "PictureConverter.h"
#include "av_probe.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

// Converts a YUV 4:2:0 frame into a packed RGB24 buffer. The frame's colour description with the
// given size feeds a one-off converter, the scaler writes into an aligned image, and the rows are
// copied out without padding. Only the malloc'd result outlives the call.
unsigned char* yuv2bmp(const AVFrame* yuv420, int width, int height) {
    if (!yuv420 || width <= 0 || height <= 0) return nullptr;
    PictureDescription source = DescribePicture(yuv420);
    source.width = width;
    source.height = height;
    source.format = AV_PIX_FMT_YUV420P;
    SwsContext* converter = GetPictureConverter(nullptr, source, width, height, AV_PIX_FMT_RGB24);
    if (!converter) return nullptr;

    // The scaler writes into rows padded for its vector code; the result has none.
    uint8_t* rgbPlanes[4] = {};
    int rgbLines[4] = {};
    unsigned char* result = nullptr;
    if (av_image_alloc(rgbPlanes, rgbLines, width, height, AV_PIX_FMT_RGB24, 32) >= 0) {
        if (sws_scale(converter, yuv420->data, yuv420->linesize, 0, height, rgbPlanes, rgbLines) > 0) {
            // Example: a width of 100 gives rows of 300 bytes, while the 32-byte-aligned stride in
            // rgbLines[0] may be 320.
            const size_t row = static_cast<size_t>(width) * 3;
            result = static_cast<unsigned char*>(std::malloc(row * height));
            if (result) {
                for (int y = 0; y < height; ++y)
                    std::memcpy(result + row * y, rgbPlanes[0] + static_cast<size_t>(rgbLines[0]) * y, row);
            }
        }
        av_freep(&rgbPlanes[0]);
    }
    sws_freeContext(converter);
    return result;
}
