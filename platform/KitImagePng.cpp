// PNG reading and writing through libpng's simplified interface, which reports
// every failure as a result (no long jumps reach our code).
#include <png.h>

#include <cstring>

#include "KitImageCodecs.h"

// The simplified interface needs a zeroed png_image with its version set before reading begins.
bool DecodePng(KitImage& image, const uint8_t* data, size_t size, const char** error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        *error = "not a readable PNG";
        return false;
    }
    // The size is checked from the header alone, before any pixel memory is allocated. The begun
    // read is released here.
    if (!KitSizeAllowed(static_cast<long>(png.width), static_cast<long>(png.height))) {
        png_image_free(&png);
        *error = "PNG picture too large";
        return false;
    }
    // Palette transparency and tRNS colours arrive as alpha too.
    const bool hasAlpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Asking for BGR or BGRA has libpng convert grey, palette and 16-bit files into 8-bit channels
    // in the picture's own byte order.
    png.format = hasAlpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    const long width = static_cast<long>(png.width);
    const long height = static_cast<long>(png.height);
    const int channels = hasAlpha ? 4 : 3;
    // A row stride of 0 in the finish call means rows are packed at width × channels bytes, top
    // row first as PNG stores them.
    std::vector<uint8_t> rows(static_cast<size_t>(width * height * channels));
    if (!png_image_finish_read(&png, nullptr, rows.data(), 0, nullptr)) {
        png_image_free(&png);
        *error = "damaged PNG";
        return false;
    }
    if (!image.Create(width, height)) {
        *error = "PNG picture too large";
        return false;
    }
    if (hasAlpha) image.AlphaCreate();
    for (long y = 0; y < height; ++y) {
        // The buffer's top-down row y becomes bottom-up picture row height - 1 - y, so buffer row
        // 0 becomes the top row.
        const long row = height - 1 - y;
        const uint8_t* in = rows.data() + y * width * channels;
        uint8_t* out = image.GetBits(row);
        uint8_t* alpha = hasAlpha ? image.AlphaGetPointer(0, row) : nullptr;
        for (long x = 0; x < width; ++x, in += channels) {
            out[x * 3] = in[0];
            out[x * 3 + 1] = in[1];
            out[x * 3 + 2] = in[2];
            if (alpha) alpha[x] = in[3];
        }
    }
    return true;
}

bool EncodePng(const KitImage& image, std::vector<uint8_t>& out) {
    if (!image.IsValid()) return false;
    const bool hasAlpha = image.AlphaIsValid();
    const long width = image.GetWidth();
    const long height = image.GetHeight();
    const int channels = hasAlpha ? 4 : 3;
    // The bottom-up picture is flattened into packed top-down rows, adding an alpha byte per pixel
    // when the picture has an alpha channel.
    std::vector<uint8_t> rows(static_cast<size_t>(width * height * channels));
    for (long y = 0; y < height; ++y) {
        const long row = height - 1 - y;
        const uint8_t* in = image.GetBits(row);
        uint8_t* target = rows.data() + y * width * channels;
        for (long x = 0; x < width; ++x, target += channels) {
            target[0] = in[x * 3];
            target[1] = in[x * 3 + 1];
            target[2] = in[x * 3 + 2];
            if (hasAlpha) target[3] = image.AlphaGet(x, row);
        }
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = hasAlpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    png_alloc_size_t size = 0;
    // The first call, with no buffer, only reports the size needed. The second writes the file
    // bytes and sets `size` to the bytes actually written, which trims `out`.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, rows.data(), 0, nullptr)) return false;
    out.resize(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, rows.data(), 0, nullptr)) return false;
    out.resize(size);
    return true;
}
