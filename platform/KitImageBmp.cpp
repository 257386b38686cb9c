// Reading Windows bitmaps: uncompressed 1, 4, 8, 24 and 32 bits per pixel, with the
// old (12-byte) or any later info header. Every offset is checked against the data.
#include <cstring>

#include "KitImageCodecs.h"

namespace {

// Reads `bytes` little-endian bytes at `at`, taking the highest byte first into the shift, so 0x36
// 0x00 0x00 0x00 gives 54. Callers must already know that the bytes lie inside the data.
uint32_t Le(const uint8_t* at, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | at[i];
    return value;
}

// Compression codes from the info header. Bitfields are accepted only with 32 bits, and those
// pixels are still read as B,G,R bytes; no masks are read.
constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionBitfields = 3;

}  // namespace

bool DecodeBmp(KitImage& image, const uint8_t* data, size_t size, const char** error) {
    *error = "not a readable BMP";
    // Twenty-six bytes cover the 14-byte file header plus the 12-byte old info header, so the
    // fixed fields read below lie inside the data and `size - 14` cannot wrap.
    if (!data || size < 26 || data[0] != 'B' || data[1] != 'M') return false;
    const uint32_t pixelOffset = Le(data + 10, 4);
    const uint32_t headerSize = Le(data + 14, 4);
    if (headerSize < 12 || headerSize > size - 14) return false;
    const uint8_t* header = data + 14;
    long width;
    long height;
    uint32_t bits;
    uint32_t compression = kCompressionNone;
    uint32_t colours = 0;
    int paletteEntrySize = 4;
    // Old header: unsigned 16-bit width, signed 16-bit height, and palette entries of three bytes
    // instead of four.
    if (headerSize == 12) {
        width = static_cast<long>(Le(header + 4, 2));
        height = static_cast<long>(static_cast<int16_t>(Le(header + 6, 2)));
        bits = Le(header + 10, 2);
        paletteEntrySize = 3;
    } else {
        if (headerSize < 40) return false;
        width = static_cast<long>(static_cast<int32_t>(Le(header + 4, 4)));
        height = static_cast<long>(static_cast<int32_t>(Le(header + 8, 4)));
        bits = Le(header + 14, 2);
        compression = Le(header + 16, 4);
        colours = Le(header + 32, 4);
    }
    // A negative height marks rows stored top-down. A height of -100 gives 100 rows, and the first
    // stored row becomes picture row 99.
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (compression != kCompressionNone && !(compression == kCompressionBitfields && bits == 32)) {
        *error = "compressed BMP not supported";
        return false;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
    if (!KitSizeAllowed(width, height)) {
        *error = "BMP picture too large or empty";
        return false;
    }

    RGBQUAD palette[256] = {};
    if (bits <= 8) {
        const uint32_t most = 1u << bits;
        // A count of zero, or one above what the bits can index, means a full palette, so 8 bits
        // with 0 colours read 256 entries. Entries past the count stay black from the zeroed
        // array.
        if (colours == 0 || colours > most) colours = most;
        const size_t paletteAt = 14 + headerSize;
        if (paletteAt + static_cast<size_t>(colours) * paletteEntrySize > size) return false;
        for (uint32_t i = 0; i < colours; ++i) {
            const uint8_t* entry = data + paletteAt + i * paletteEntrySize;
            palette[i] = {entry[0], entry[1], entry[2], 0};
        }
    }
    // Stored rows are padded to whole 32-bit words. Width 5 at 4 bits gives (20 + 31) / 32 * 4 = 4
    // bytes.
    const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    // The offset is checked first so that `size - pixelOffset` cannot wrap.
    if (pixelOffset > size || stride * static_cast<size_t>(height) > size - pixelOffset) {
        *error = "truncated BMP";
        return false;
    }
    if (!image.Create(width, height)) return false;
    for (long y = 0; y < height; ++y) {
        const uint8_t* in = data + pixelOffset + stride * static_cast<size_t>(y);
        uint8_t* out = image.GetBits(topDown ? height - 1 - y : y);
        for (long x = 0; x < width; ++x) {
            RGBQUAD colour;
            if (bits == 24 || bits == 32) {
                const uint8_t* pixel = in + x * (bits / 8);
                colour = {pixel[0], pixel[1], pixel[2], 0};
            } else {
                const size_t bit = static_cast<size_t>(x) * bits;
                // Packed pixels come most significant bits first. At 4 bits, x = 3 is bit 12, so
                // shift = 8 - 4 - 4 = 0, the low nibble of byte 1. The index is always below 256,
                // so an index past the palette's count reads black.
                const unsigned shift = 8 - bits - static_cast<unsigned>(bit % 8);
                const unsigned index = (in[bit / 8] >> shift) & ((1u << bits) - 1);
                colour = palette[index];
            }
            out[x * 3] = colour.rgbBlue;
            out[x * 3 + 1] = colour.rgbGreen;
            out[x * 3 + 2] = colour.rgbRed;
        }
    }
    *error = "";
    return true;
}
