// The raster picture itself: creation, copies, pixels, transparency and alpha.
#include "KitImage.h"

#include <cstring>

KitImage::KitImage(long width, long height, int bpp, int type) { Create(width, height, bpp, type); }

KitImage::KitImage(const uint8_t* data, size_t size, int type) { Decode(data, size, type); }

// When copyPixels is false, the pixel buffer keeps the source's size but is zeroed; the alpha
// channel is copied only when copyAlpha is set, and the selection flag is ignored.
KitImage::KitImage(const KitImage& source, bool copyPixels, bool /*copySelection*/, bool copyAlpha)
    : m_width(source.m_width),
      m_height(source.m_height),
      m_transIndex(source.m_transIndex),
      m_transColor(source.m_transColor),
      m_alphaMax(source.m_alphaMax),
      m_jpegQuality(source.m_jpegQuality) {
    if (copyPixels) m_pixels = source.m_pixels;
    else m_pixels.assign(source.m_pixels.size(), 0);
    if (copyAlpha) m_alpha = source.m_alpha;
}

KitImage& KitImage::operator=(const KitImage& source) {
    if (this != &source) {
        m_width = source.m_width;
        m_height = source.m_height;
        m_pixels = source.m_pixels;
        m_alpha = source.m_alpha;
        m_transIndex = source.m_transIndex;
        m_transColor = source.m_transColor;
        m_alphaMax = source.m_alphaMax;
        m_jpegQuality = source.m_jpegQuality;
    }
    return *this;
}

bool KitImage::Create(long width, long height, int /*bpp*/, int /*type*/) {
    // Destroy runs first, so a rejected size leaves an empty image. Pixels take three bytes each:
    // 100 x 50 gives 15000 zeroed bytes. bpp and type are ignored.
    Destroy();
    if (width <= 0 || height <= 0 || width > kKitMaxSide || height > kKitMaxSide ||
        width * height > kKitMaxPixels) {
        SetLastError("picture size out of range");
        return false;
    }
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<size_t>(width * height * 3), 0);
    return true;
}

void KitImage::Destroy() {
    m_width = 0;
    m_height = 0;
    m_pixels.clear();
    m_pixels.shrink_to_fit();
    m_alpha.clear();
    m_alpha.shrink_to_fit();
    // A negative m_transIndex turns off the colour key that IsTransparent checks.
    m_transIndex = -1;
    m_transColor = {0, 0, 0, 0};
    m_alphaMax = 255;
}

bool KitImage::CreateFromArray(const uint8_t* bits, long width, long height, int bpp, long effWidth,
                               bool flipVertical) {
    // Only 24-bit arrays are taken; effWidth is the source row stride in bytes and must hold a
    // full row, for example 32 bytes for 10 pixels padded.
    if (!bits || bpp != 24 || effWidth < width * 3) {
        Destroy();
        SetLastError("unsupported pixel array");
        return false;
    }
    if (!Create(width, height)) return false;
    for (long row = 0; row < height; ++row) {
        // With flipVertical set, source row 0 becomes the last row.
        const long target = flipVertical ? height - 1 - row : row;
        std::memcpy(GetBits(target), bits + row * effWidth, static_cast<size_t>(width * 3));
    }
    return true;
}

uint8_t* KitImage::GetBits(long row) {
    if (!IsValid() || row < 0 || row >= m_height) return nullptr;
    // Rows are GetEffWidth() bytes apart in the buffer.
    return m_pixels.data() + row * GetEffWidth();
}

const uint8_t* KitImage::GetBits(long row) const {
    if (!IsValid() || row < 0 || row >= m_height) return nullptr;
    return m_pixels.data() + row * GetEffWidth();
}

RGBQUAD KitImage::GetPixelColor(long x, long y) const {
    if (!IsValid() || x < 0 || y < 0 || x >= m_width || y >= m_height) return {0, 0, 0, 0};
    const uint8_t* pixel = GetBits(y) + x * 3;
    // Pixels are stored blue, green, red, the same order SetPixelColor writes; the alpha field is
    // 0 when the image has no alpha channel.
    const uint8_t alpha = AlphaIsValid() ? AlphaGet(x, y) : 0;
    return {pixel[0], pixel[1], pixel[2], alpha};
}

void KitImage::SetPixelColor(long x, long y, RGBQUAD colour) {
    if (!IsValid() || x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    uint8_t* pixel = GetBits(y) + x * 3;
    pixel[0] = colour.rgbBlue;
    pixel[1] = colour.rgbGreen;
    pixel[2] = colour.rgbRed;
}

RGBQUAD KitImage::RGBtoRGBQUAD(uint32_t colour) {
    return {static_cast<uint8_t>((colour >> 16) & 0xFF), static_cast<uint8_t>((colour >> 8) & 0xFF),
            static_cast<uint8_t>(colour & 0xFF), 0};
}

bool KitImage::IsTransparent(long x, long y) const {
    if (!IsValid() || x < 0 || y < 0 || x >= m_width || y >= m_height) return false;
    // The colour key applies only while m_transIndex is not negative, and all three bytes must
    // match; otherwise an alpha of 0 marks the pixel as transparent.
    if (m_transIndex >= 0) {
        const uint8_t* pixel = GetBits(y) + x * 3;
        if (pixel[0] == m_transColor.rgbBlue && pixel[1] == m_transColor.rgbGreen &&
            pixel[2] == m_transColor.rgbRed) {
            return true;
        }
    }
    return AlphaIsValid() && AlphaGet(x, y) == 0;
}

bool KitImage::AlphaCreate() {
    if (!IsValid()) return false;
    // An existing channel is kept as it is; a new one holds one byte per pixel, row by row, set
    // fully opaque at 255.
    if (m_alpha.empty()) m_alpha.assign(static_cast<size_t>(m_width * m_height), 255);
    return true;
}

void KitImage::AlphaSet(uint8_t level) {
    // Sets every pixel's alpha at once; without an alpha channel nothing happens.
    if (AlphaIsValid()) std::memset(m_alpha.data(), level, m_alpha.size());
}

void KitImage::AlphaSet(long x, long y, uint8_t level) {
    if (AlphaIsValid() && x >= 0 && y >= 0 && x < m_width && y < m_height) {
        m_alpha[static_cast<size_t>(y * m_width + x)] = level;
    }
}

uint8_t KitImage::AlphaGet(long x, long y) const {
    if (!AlphaIsValid() || x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    return m_alpha[static_cast<size_t>(y * m_width + x)];
}

uint8_t* KitImage::AlphaGetPointer(long x, long y) {
    if (!AlphaIsValid() || x < 0 || y < 0 || x >= m_width || y >= m_height) return nullptr;
    // Since the channel is stored row by row, the pixels after x on the same row follow this
    // pointer directly.
    return m_alpha.data() + y * m_width + x;
}
