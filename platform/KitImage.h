#pragma once
// Our own small raster picture, standing in for the imaging kit the menu code was
// written against, with exactly the operations that code uses.
//
// Layout callers rely on: 24-bit colour, rows stored bottom-up (row 0 is the bottom
// row), each row GetEffWidth() bytes, pixels in blue, green, red byte order. An
// optional 8-bit alpha channel (same row order, one byte per pixel), a transparent
// index and a transparent colour. Pictures are never paletted: paletted files are
// expanded on decoding and their transparency becomes alpha.
//
// Decoding accepts arbitrary bytes: a damaged or hostile file gives an invalid picture
// (IsValid() false, GetLastError() says why), never a crash or an exit, and pictures
// above kKitMaxPixels are refused before their pixels are allocated.
//
// A picture is used by one thread at a time.
#include <cstddef>
#include <cstdint>
#include <vector>

// File formats; the numbers are the ones stored and passed around by the menu code.
enum KitFormat {
    KIT_FORMAT_UNKNOWN = 0,
    KIT_FORMAT_BMP = 1,
    KIT_FORMAT_GIF = 2,
    KIT_FORMAT_JPG = 3,
    KIT_FORMAT_PNG = 4,
};

// The one mix operation the menu code uses: transparent source pixels keep the
// destination, alpha blends, opaque pixels replace.
constexpr int KIT_MIX_OVER = 9;

// Largest picture decoded or created (about 96 MB of colour).
constexpr long kKitMaxPixels = 32L << 20;
constexpr long kKitMaxSide = 32768;

struct RGBQUAD {
    uint8_t rgbBlue;
    uint8_t rgbGreen;
    uint8_t rgbRed;
    uint8_t rgbReserved;
};

// A rectangle; right and bottom are exclusive unless an operation says otherwise.
struct KitRect {
    long left;
    long top;
    long right;
    long bottom;
};

class KitImage {
public:
    KitImage() = default;
    // A picture of that size with 24-bit colour whatever `bpp` asks; pixels are zero.
    KitImage(long width, long height, int bpp = 24, int type = 0);
    // A picture decoded from file bytes of format `type` (see Decode).
    KitImage(const uint8_t* data, size_t size, int type);
    // A copy: with `copyPixels` false the pixels are zero; with `copyAlpha` false there
    // is no alpha channel. There is no selection; `copySelection` is accepted for the
    // callers' sake.
    KitImage(const KitImage& source, bool copyPixels = true, bool copySelection = true,
             bool copyAlpha = true);
    KitImage& operator=(const KitImage& source);
    virtual ~KitImage() = default;

    bool Create(long width, long height, int bpp = 24, int type = 0);
    void Destroy();
    // Decodes PNG, JPEG or BMP bytes. False (and an invalid picture) for any other type,
    // damaged data or a picture that is too large.
    bool Decode(const uint8_t* data, size_t size, int type);
    // Rows of `effWidth` bytes of 24-bit B,G,R pixels; the array's first row becomes the
    // bottom row unless `flipVertical`. Only 24 bits per pixel are accepted.
    bool CreateFromArray(const uint8_t* bits, long width, long height, int bpp, long effWidth,
                         bool flipVertical);

    bool IsValid() const { return !m_pixels.empty(); }
    long GetWidth() const { return m_width; }
    long GetHeight() const { return m_height; }
    int GetBpp() const { return IsValid() ? 24 : 0; }
    long GetEffWidth() const { return m_width * 3; }
    // Row `row` counted from the bottom; null outside the picture.
    uint8_t* GetBits(long row = 0);
    const uint8_t* GetBits(long row = 0) const;
    const char* GetLastError() const { return m_lastError; }

    // Pixel access in the picture's own bottom-up coordinates; outside reads black.
    RGBQUAD GetPixelColor(long x, long y) const;
    void SetPixelColor(long x, long y, RGBQUAD colour);

    // Transparency: with an index of 0 or more, pixels equal to the transparent colour
    // count as transparent when this picture is mixed into another; -1 switches it off.
    long GetTransIndex() const { return m_transIndex; }
    void SetTransIndex(long index) { m_transIndex = index; }
    RGBQUAD GetTransColor() const { return m_transColor; }
    void SetTransColor(RGBQUAD colour) { m_transColor = colour; }
    // A colour value 0x00BBGGRR (red in the low byte) as a pixel.
    static RGBQUAD RGBtoRGBQUAD(uint32_t colour);
    bool IsTransparent(long x, long y) const;

    // Alpha: AlphaCreate makes a fully opaque channel when there is none.
    bool AlphaCreate();
    void AlphaDelete() { m_alpha.clear(); }
    bool AlphaIsValid() const { return !m_alpha.empty(); }
    void AlphaSet(uint8_t level);
    void AlphaSet(long x, long y, uint8_t level);
    uint8_t AlphaGet(long x, long y) const;
    uint8_t* AlphaGetPointer(long x = 0, long y = 0);
    // The picture's global alpha level (255 unless set), scaling its alpha when mixed.
    void AlphaSetMax(uint8_t level) { m_alphaMax = level; }
    uint8_t AlphaGetMax() const { return m_alphaMax; }

    // Mixes `source` into this picture with KIT_MIX_OVER (other operations do nothing):
    // destination pixel (x, y) takes source pixel (x + xOffset, y + yOffset), both in
    // bottom-up coordinates; pixels outside either picture are skipped. A source pixel
    // that is transparent keeps the destination; with a source alpha channel,
    // a = alpha * (source's alpha level + 1) / 256 blends as
    // (destination * (255 - a) + source * a) / 256 (0 keeps, 255 replaces); a source
    // without alpha replaces. The destination's alpha changes only with `mixAlpha`,
    // and then takes the larger of its own and a on every pixel that was drawn.
    void Mix(const KitImage& source, int operation, long xOffset, long yOffset, bool mixAlpha = false);

    // Nearest-pixel resampling (every mode acts as mode 1): destination pixel (j, i)
    // takes source pixel (j * width / newWidth, i * height / newHeight), bottom-up.
    // Into `destination` when given, else in place. Alpha and transparency go along.
    // False for a size of 0 or less, too large a size, or an invalid picture.
    bool Resample(long newWidth, long newHeight, int mode = 1, KitImage* destination = nullptr);

    // Sharpens the colour of the whole picture: a Gaussian blur whose radius is
    // `radius` pixels, then each channel moves away from the blur by `amount` times the
    // difference where that difference is at least `threshold`. Areas of one colour
    // stay unchanged.
    bool UnsharpMask(float radius = 5.0f, float amount = 0.5f, int threshold = 0);

    // Encodes as JPEG or PNG into a malloc'd buffer that the caller releases with
    // FreeMemory. PNG keeps the alpha channel when there is one.
    bool Encode(uint8_t*& buffer, long& size, int type);
    static void FreeMemory(void* memory);
    // Writes a JPEG or PNG file (PNG with the alpha channel when there is one).
    bool Save(const char* path, int type);
    void SetJpegQuality(int quality) { m_jpegQuality = quality; }
    int GetJpegQuality() const { return m_jpegQuality; }

protected:
    void SetLastError(const char* message) { m_lastError = message; }

private:
    long m_width = 0;
    long m_height = 0;
    std::vector<uint8_t> m_pixels;  // bottom-up B,G,R rows
    std::vector<uint8_t> m_alpha;   // bottom-up, one byte a pixel; empty when none
    long m_transIndex = -1;
    RGBQUAD m_transColor = {0, 0, 0, 0};
    uint8_t m_alphaMax = 255;
    int m_jpegQuality = 90;
    const char* m_lastError = "";
};
