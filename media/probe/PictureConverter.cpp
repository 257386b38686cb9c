#include "PictureConverter.h"

extern "C" {
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

PictureDescription DescribePicture(const AVFrame* frame) {
    PictureDescription d;
    d.width = frame->width;
    d.height = frame->height;
    d.format = static_cast<AVPixelFormat>(frame->format);
    d.range = frame->color_range;
    d.colorspace = frame->colorspace;
    return d;
}

// The scaler wants the full-range ("J") formats named by their plain twin plus a range
// flag; given the old names it converts correctly but complains on every context.
static AVPixelFormat PlainTwin(AVPixelFormat format, bool* fullRange) {
    switch (format) {
    case AV_PIX_FMT_YUVJ420P: *fullRange = true; return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P: *fullRange = true; return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P: *fullRange = true; return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P: *fullRange = true; return AV_PIX_FMT_YUV440P;
    case AV_PIX_FMT_YUVJ411P: *fullRange = true; return AV_PIX_FMT_YUV411P;
    default: return format;
    }
}

static bool IsRgbFormat(AVPixelFormat format) {
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(format);
    return desc && (desc->flags & AV_PIX_FMT_FLAG_RGB);
}

SwsContext* GetPictureConverter(SwsContext* cached, const PictureDescription& source,
                                int dstWidth, int dstHeight, AVPixelFormat dstFormat) {
    if (source.width <= 0 || source.height <= 0 || source.format == AV_PIX_FMT_NONE ||
        dstWidth <= 0 || dstHeight <= 0) {
        sws_freeContext(cached);
        return nullptr;
    }
    bool fullRange = source.range == AVCOL_RANGE_JPEG;
    const AVPixelFormat srcFormat = PlainTwin(source.format, &fullRange);
    SwsContext* ctx = sws_getCachedContext(cached, source.width, source.height, srcFormat,
                                           dstWidth, dstHeight, dstFormat, SWS_BILINEAR,
                                           nullptr, nullptr, nullptr);
    if (!ctx) return nullptr;
    if (!IsRgbFormat(srcFormat)) {
        // Unspecified and unknown matrices fall back on the scaler's default (BT.601). A
        // YUV output keeps the source's matrix: the caller tags it with the source's.
        const int* matrix = sws_getCoefficients(
            source.colorspace == AVCOL_SPC_UNSPECIFIED ? SWS_CS_DEFAULT : source.colorspace);
        sws_setColorspaceDetails(ctx, matrix, fullRange ? 1 : 0, matrix, 0, 0, 1 << 16, 1 << 16);
    }
    return ctx;
}
