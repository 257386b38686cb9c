// Mixing, resampling and sharpening of raster pictures.
#include <algorithm>
#include <cmath>
#include <vector>

#include "KitImage.h"

void KitImage::Mix(const KitImage& source, int operation, long xOffset, long yOffset, bool mixAlpha) {
    if (operation != KIT_MIX_OVER || !IsValid() || !source.IsValid() || &source == this) return;
    // Destination columns and rows whose source pixel lies inside the source.
    const long firstX = std::max(0L, -xOffset);
    const long endX = std::min(m_width, source.m_width - xOffset);
    const long firstY = std::max(0L, -yOffset);
    const long endY = std::min(m_height, source.m_height - yOffset);
    const bool sourceAlpha = source.AlphaIsValid();
    const bool keepAlpha = mixAlpha && AlphaIsValid();
    const int level = source.m_alphaMax + 1;
    for (long y = firstY; y < endY; ++y) {
        const long sy = y + yOffset;
        uint8_t* out = GetBits(y);
        const uint8_t* in = source.GetBits(sy);
        for (long x = firstX; x < endX; ++x) {
            const long sx = x + xOffset;
            if (source.IsTransparent(sx, sy)) continue;
            const uint8_t* from = in + sx * 3;
            uint8_t* to = out + x * 3;
            int a = 255;
            if (sourceAlpha) a = source.m_alpha[static_cast<size_t>(sy * source.m_width + sx)] * level / 256;
            if (a == 0) continue;
            if (a == 255) {
                to[0] = from[0];
                to[1] = from[1];
                to[2] = from[2];
            } else {
                for (int c = 0; c < 3; ++c) to[c] = static_cast<uint8_t>((to[c] * (255 - a) + from[c] * a) / 256);
            }
            if (keepAlpha) {
                uint8_t& alpha = m_alpha[static_cast<size_t>(y * m_width + x)];
                alpha = static_cast<uint8_t>(std::max<int>(alpha, a));
            }
        }
    }
}

bool KitImage::Resample(long newWidth, long newHeight, int /*mode*/, KitImage* destination) {
    if (!IsValid() || newWidth <= 0 || newHeight <= 0) return false;
    KitImage result;
    if (!result.Create(newWidth, newHeight)) return false;
    if (AlphaIsValid()) result.AlphaCreate();
    std::vector<long> columns(static_cast<size_t>(newWidth));
    for (long j = 0; j < newWidth; ++j) columns[static_cast<size_t>(j)] = j * m_width / newWidth;
    for (long i = 0; i < newHeight; ++i) {
        const long sy = i * m_height / newHeight;
        const uint8_t* in = GetBits(sy);
        uint8_t* out = result.GetBits(i);
        for (long j = 0; j < newWidth; ++j) {
            const long sx = columns[static_cast<size_t>(j)];
            std::copy(in + sx * 3, in + sx * 3 + 3, out + j * 3);
            if (AlphaIsValid()) {
                result.m_alpha[static_cast<size_t>(i * newWidth + j)] =
                    m_alpha[static_cast<size_t>(sy * m_width + sx)];
            }
        }
    }
    result.m_transIndex = m_transIndex;
    result.m_transColor = m_transColor;
    result.m_alphaMax = m_alphaMax;
    result.m_jpegQuality = m_jpegQuality;
    *(destination ? destination : this) = result;
    return true;
}

namespace {

std::vector<float> GaussianKernel(float radius) {
    const int half = std::max(1, static_cast<int>(std::ceil(radius)));
    const float sigma = std::max(0.5f, radius / 2.0f);
    std::vector<float> kernel(static_cast<size_t>(2 * half + 1));
    float sum = 0.0f;
    for (int i = -half; i <= half; ++i) {
        const float weight = std::exp(-(i * i) / (2.0f * sigma * sigma));
        kernel[static_cast<size_t>(i + half)] = weight;
        sum += weight;
    }
    for (float& weight : kernel) weight /= sum;
    return kernel;
}

// One row blurred along itself, with its edge pixels repeated outward (`padded` is
// scratch space). The row is padded once and weighted copies summed, which keeps the
// inner loop a straight run over memory.
void BlurAlongRow(const uint8_t* row, float* target, long width, const std::vector<float>& kernel,
                  std::vector<float>& padded) {
    const long half = static_cast<long>(kernel.size() / 2);
    const long rowFloats = width * 3;
    padded.resize(static_cast<size_t>((width + 2 * half) * 3));
    for (long x = -half; x < width + half; ++x) {
        const uint8_t* pixel = row + std::clamp(x, 0L, width - 1) * 3;
        std::copy(pixel, pixel + 3, &padded[static_cast<size_t>((x + half) * 3)]);
    }
    std::fill(target, target + rowFloats, 0.0f);
    for (long k = 0; k <= 2 * half; ++k) {
        const float weight = kernel[static_cast<size_t>(k)];
        const float* source = &padded[static_cast<size_t>(k * 3)];
        for (long i = 0; i < rowFloats; ++i) target[i] += source[i] * weight;
    }
}

}  // namespace

// The blur runs down the picture a row at a time: only the rows blurred along that the
// blur across still needs are kept (a window of the kernel's height), rather than whole
// float copies of the picture. Menu pages sharpen their subpicture layers once per button,
// and whole copies cost tens of megabytes of fresh memory each time.
bool KitImage::UnsharpMask(float radius, float amount, int threshold) {
    if (!IsValid()) return false;
    const std::vector<float> kernel = GaussianKernel(radius);
    const long half = static_cast<long>(kernel.size() / 2);
    const long window = 2 * half + 1;
    const long rowFloats = m_width * 3;
    std::vector<float> along(static_cast<size_t>(window * rowFloats));
    std::vector<float> blurred(static_cast<size_t>(rowFloats));
    std::vector<float> padded;
    auto alongRow = [&](long row) { return &along[static_cast<size_t>((row % window) * rowFloats)]; };
    // A row is blurred along before the sharpening changes it, and stays in the window
    // until the last row that reaches it across has been done.
    long ready = 0;
    for (long y = 0; y < m_height; ++y) {
        for (; ready < m_height && ready <= y + half; ++ready)
            BlurAlongRow(&m_pixels[static_cast<size_t>(ready * rowFloats)], alongRow(ready), m_width, kernel, padded);
        std::fill(blurred.begin(), blurred.end(), 0.0f);
        for (long k = -half; k <= half; ++k) {
            const float weight = kernel[static_cast<size_t>(k + half)];
            const float* source = alongRow(std::clamp(y + k, 0L, m_height - 1));
            for (long i = 0; i < rowFloats; ++i) blurred[static_cast<size_t>(i)] += source[i] * weight;
        }
        uint8_t* pixels = &m_pixels[static_cast<size_t>(y * rowFloats)];
        for (long i = 0; i < rowFloats; ++i) {
            const float original = pixels[i];
            const float difference = original - std::round(blurred[static_cast<size_t>(i)]);
            if (std::fabs(difference) < threshold) continue;
            const float value = std::round(original + amount * difference);
            pixels[i] = static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
        }
    }
    return true;
}
