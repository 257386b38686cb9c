/*
 * Reads the clockwise quarter turn a stream's display matrix asks for and turns decoded pictures
 * by it. StreamRotation copies the matrix out of the stream's side data, and DisplayMatrixRotation
 * rounds its angle to 0, 90, 180 or 270. PictureTurner::Upright first brings pictures that are not
 * 4:2:0 to YUV 4:2:0 through GetPictureConverter, then turns each plane with RotatePlane into a
 * picture of the shown size. The converter and both pictures stay in the turner and are reused
 * while size and format hold, so each call overwrites the picture the last one returned.
 */
#include "PictureRotation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "PictureConverter.h"

extern "C" {
#include <libavcodec/packet.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

int DisplayMatrixRotation(const int32_t* matrix) {
    if (!matrix) return 0;
    const double counterClockwise = av_display_rotation_get(matrix);
    if (std::isnan(counterClockwise)) return 0;
    // ffmpeg's own reading: the clockwise turn, brought into [0, 360) with a little room
    // below 360, and only angles within a degree of a quarter turn taken as one.
    double theta = -std::round(counterClockwise);
    // Worked through: 90 degrees counter-clockwise gives theta -90, floor(-0.2475) is -1, and
    // theta becomes 270; -90 gives theta 90, which stays.
    theta -= 360 * std::floor(theta / 360 + 0.9 / 360);
    // theta is a whole number after std::round, so only exactly 90, 180 or 270 match.
    for (const int quarter : {90, 180, 270})
        if (std::fabs(theta - quarter) < 1.0) return quarter;
    return 0;
}

int StreamRotation(const AVStream* stream) {
    if (!stream) return 0;
    size_t size = 0;
    const uint8_t* data =
        av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    // Side data shorter than nine int32 values gives 0 rather than a read past its end.
    if (!data || size < 9 * sizeof(int32_t)) return 0;
    int32_t matrix[9];
    std::memcpy(matrix, data, sizeof matrix);
    return DisplayMatrixRotation(matrix);
}

AVRational RotatedSampleAspect(AVRational sampleAspect, int rotation) {
    // A pixel 4:3 wide becomes 3:4 under a quarter turn; an unknown aspect (0 or negative) passes
    // unchanged.
    if ((rotation == 90 || rotation == 270) && sampleAspect.num > 0 && sampleAspect.den > 0)
        return AVRational{sampleAspect.den, sampleAspect.num};
    return sampleAspect;
}

void RotatePlane(const uint8_t* src, int srcLinesize, int width, int height, int rotation, uint8_t* dst,
                 int dstLinesize) {
    if (rotation != 90 && rotation != 180 && rotation != 270) {
        for (int y = 0; y < height; ++y) std::memcpy(dst + static_cast<ptrdiff_t>(y) * dstLinesize,
                                                     src + static_cast<ptrdiff_t>(y) * srcLinesize,
                                                     static_cast<size_t>(width));
        return;
    }
    // Tiles keep the scattered writes of a quarter turn within the cache.
    const int kTile = 64;
    // Edge tiles are clipped by std::min, so sizes that are not multiples of 64 are still covered.
    for (int y0 = 0; y0 < height; y0 += kTile) {
        const int y1 = std::min(height, y0 + kTile);
        for (int x0 = 0; x0 < width; x0 += kTile) {
            const int x1 = std::min(width, x0 + kTile);
            for (int y = y0; y < y1; ++y) {
                const uint8_t* row = src + static_cast<ptrdiff_t>(y) * srcLinesize;
                for (int x = x0; x < x1; ++x) {
                    int tx, ty;
                    // A 4x2 plane turned 90 becomes 2x4: source (0,0) lands at column 1, row 0, so
                    // the top-left corner moves to the top right.
                    if (rotation == 90) {
                        tx = height - 1 - y;
                        ty = x;
                    } else if (rotation == 270) {
                        tx = y;
                        ty = width - 1 - x;
                    } else {
                        tx = width - 1 - x;
                        ty = height - 1 - y;
                    }
                    dst[static_cast<ptrdiff_t>(ty) * dstLinesize + tx] = row[x];
                }
            }
        }
    }
}

namespace {

// Keeps `frame` a picture of its own of the given size and format.
bool EnsurePicture(AVFrame*& frame, int width, int height, int format) {
    // Reused only when width, height and format all match; a failed allocation leaves the pointer
    // null, so the next call tries again.
    if (frame && frame->width == width && frame->height == height && frame->format == format) return true;
    av_frame_free(&frame);
    frame = av_frame_alloc();
    if (!frame) return false;
    frame->width = width;
    frame->height = height;
    frame->format = format;
    if (av_frame_get_buffer(frame, 0) != 0) {
        av_frame_free(&frame);
        return false;
    }
    return true;
}

}  // namespace

PictureTurner::~PictureTurner() {
    sws_freeContext(m_converter);
    av_frame_free(&m_plain);
    av_frame_free(&m_turned);
}

const AVFrame* PictureTurner::Upright(const AVFrame* decoded) {
    if (!decoded) return nullptr;
    // Without a quarter or half turn the decoded picture itself is returned, with no copy.
    if (m_rotation != 90 && m_rotation != 180 && m_rotation != 270) return decoded;
    const int width = decoded->width, height = decoded->height;
    if (width <= 0 || height <= 0) return nullptr;
    const AVFrame* plain = decoded;
    // YUVJ420P has the same planes as YUV420P and goes straight to turning, its full range carried
    // over further down.
    if (decoded->format != AV_PIX_FMT_YUV420P && decoded->format != AV_PIX_FMT_YUVJ420P) {
        // Planes are turned one by one, which keeps 4:2:0 chroma right; other layouts are
        // brought to it first.
        if (!EnsurePicture(m_plain, width, height, AV_PIX_FMT_YUV420P)) return nullptr;
        const PictureDescription source = DescribePicture(decoded);
        m_converter = GetPictureConverter(m_converter, source, width, height, AV_PIX_FMT_YUV420P);
        if (!m_converter || sws_scale(m_converter, decoded->data, decoded->linesize, 0, height, m_plain->data,
                                      m_plain->linesize) <= 0)
            return nullptr;
        m_plain->colorspace = source.colorspace;
        // GetPictureConverter gives studio-range YUV, so the range is tagged to match.
        m_plain->color_range = AVCOL_RANGE_MPEG;
        plain = m_plain;
    }
    const bool quarter = m_rotation != 180;
    // A picture stored 1920x1080 is shown 1080x1920 under a quarter turn.
    const int shownWidth = quarter ? height : width;
    const int shownHeight = quarter ? width : height;
    if (!EnsurePicture(m_turned, shownWidth, shownHeight, plain->format)) return nullptr;
    for (int plane = 0; plane < 3; ++plane) {
        // 4:2:0 chroma is half size rounded up: a luma plane 1081 wide has chroma planes 541 wide.
        const int w = plane ? (width + 1) / 2 : width;
        const int h = plane ? (height + 1) / 2 : height;
        RotatePlane(plain->data[plane], plain->linesize[plane], w, h, m_rotation, m_turned->data[plane],
                    m_turned->linesize[plane]);
    }
    m_turned->color_range = plain->color_range;
    m_turned->colorspace = plain->colorspace;
    // Primaries, transfer, times and picture marks come from the decoded picture, with the pixel
    // aspect swapped for the turn.
    m_turned->color_primaries = decoded->color_primaries;
    m_turned->color_trc = decoded->color_trc;
    m_turned->pts = decoded->pts;
    m_turned->pkt_dts = decoded->pkt_dts;
    m_turned->best_effort_timestamp = decoded->best_effort_timestamp;
    m_turned->key_frame = decoded->key_frame;
    m_turned->pict_type = decoded->pict_type;
    m_turned->repeat_pict = decoded->repeat_pict;
    m_turned->sample_aspect_ratio = RotatedSampleAspect(decoded->sample_aspect_ratio, m_rotation);
    return m_turned;
}
