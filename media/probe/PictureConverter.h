#pragma once
// A scaling context for converting a decoded picture into another size and pixel format,
// with the source's colour range and matrix taken into account. Shared by everything in
// the media engine that turns decoded pictures into YUV 4:2:0 or RGB.
extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

struct SwsContext;

struct PictureDescription {
    int width = 0;
    int height = 0;
    AVPixelFormat format = AV_PIX_FMT_NONE;
    AVColorRange range = AVCOL_RANGE_UNSPECIFIED;
    AVColorSpace colorspace = AVCOL_SPC_UNSPECIFIED;
};

PictureDescription DescribePicture(const AVFrame* frame);

// Returns a context converting `source` to dstWidth x dstHeight in `dstFormat`, reusing
// `cached` when it already does that and freeing it otherwise (sws_getCachedContext's
// contract). Null on failure, with `cached` freed. YUV outputs are studio range and keep
// the source's colour matrix, so the caller copies `source.colorspace` onto them.
SwsContext* GetPictureConverter(SwsContext* cached, const PictureDescription& source,
                                int dstWidth, int dstHeight, AVPixelFormat dstFormat);
