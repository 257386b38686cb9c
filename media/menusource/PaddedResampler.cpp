/*
 * Keeps one swscale context that scales a whole input picture to the inner rectangle's size in YUV
 * 4:2:0. At Scale, it offsets the output plane pointers to the rectangle's top-left corner and
 * passes the output's own line sizes, so sws_scale writes only inside the rectangle. Init must
 * succeed before Scale does anything.
 */
#include "PaddedResampler.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include "MenuPictureSource.h"

PaddedResampler::~PaddedResampler() { sws_freeContext(m_context); }

bool PaddedResampler::Init(int outWidth, int outHeight, int inWidth, int inHeight, int inFormat, int top, int bottom,
                           int left, int right) {
    // The earlier context is freed first, so a failed Init leaves the resampler not Ready.
    sws_freeContext(m_context);
    m_context = nullptr;
    // Example: output 720x576 with left 40, right 360, top 100, bottom 236 gives a 320x240
    // rectangle.
    const int width = outWidth - left - right;
    const int height = outHeight - top - bottom;
    if (width <= 0 || height <= 0 || left < 0 || top < 0 || inWidth <= 0 || inHeight <= 0 || left + width > outWidth ||
        top + height > outHeight)
        return false;
    m_context = sws_getContext(inWidth, inHeight, static_cast<AVPixelFormat>(inFormat), width, height,
                               AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    m_inHeight = inHeight;
    m_top = top;
    m_left = left;
    return m_context != nullptr;
}

bool PaddedResampler::Scale(const unsigned char* const in[], const int inLinesize[], YuvPicture* out) const {
    if (!m_context || !out) return false;
    unsigned char* dst[4] = {
        out->data[0] + m_top * out->linesize[0] + m_left,
        out->data[1] + (m_top / 2) * out->linesize[1] + m_left / 2,
        out->data[2] + (m_top / 2) * out->linesize[2] + m_left / 2,
        nullptr,
    };
    int dstLinesize[4] = {out->linesize[0], out->linesize[1], out->linesize[2], 0};
    return sws_scale(m_context, in, inLinesize, 0, m_inHeight, dst, dstLinesize) > 0;
}
