// Choosing the file format for decoding, encoding and saving.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "KitImage.h"
#include "KitImageCodecs.h"

// Sides are bounded before the product, so the product is at most 2^30 and does not overflow. The
// area limit equals 32768 × 1024: 32768 × 1024 passes, while 32768 × 1025 is refused.
bool KitSizeAllowed(long width, long height) {
    return width > 0 && height > 0 && width <= kKitMaxSide && height <= kKitMaxSide &&
           width * height <= kKitMaxPixels;
}

// Destroying first means no old picture survives a call. A decoder may create the picture before
// failing, so a failure destroys again. The default message covers unknown types.
bool KitImage::Decode(const uint8_t* data, size_t size, int type) {
    Destroy();
    const char* error = "unsupported picture format";
    bool decoded = false;
    if (data && size > 0) {
        switch (type) {
        case KIT_FORMAT_PNG: decoded = DecodePng(*this, data, size, &error); break;
        case KIT_FORMAT_JPG: decoded = DecodeJpeg(*this, data, size, &error); break;
        case KIT_FORMAT_BMP: decoded = DecodeBmp(*this, data, size, &error); break;
        default: break;
        }
    } else {
        error = "no picture data";
    }
    if (!decoded) {
        Destroy();
        SetLastError(error);
    }
    return decoded;
}

// Only PNG and JPEG encode; `quality` matters only for JPEG.
static bool EncodeTo(const KitImage& image, int type, int quality, std::vector<uint8_t>& out) {
    switch (type) {
    case KIT_FORMAT_PNG: return EncodePng(image, out);
    case KIT_FORMAT_JPG: return EncodeJpeg(image, quality, out);
    default: return false;
    }
}

// An empty result counts as failure. On any failure `buffer` stays null and `size` stays 0. A
// failed malloc sets no message.
bool KitImage::Encode(uint8_t*& buffer, long& size, int type) {
    buffer = nullptr;
    size = 0;
    std::vector<uint8_t> out;
    if (!EncodeTo(*this, type, m_jpegQuality, out) || out.empty()) {
        SetLastError("cannot encode the picture");
        return false;
    }
    buffer = static_cast<uint8_t*>(std::malloc(out.size()));
    if (!buffer) return false;
    std::memcpy(buffer, out.data(), out.size());
    size = static_cast<long>(out.size());
    return true;
}

void KitImage::FreeMemory(void* memory) { std::free(memory); }

bool KitImage::Save(const char* path, int type) {
    std::vector<uint8_t> out;
    if (!path || !EncodeTo(*this, type, m_jpegQuality, out)) {
        SetLastError("cannot encode the picture");
        return false;
    }
    FILE* file = std::fopen(path, "wb");
    if (!file) {
        SetLastError("cannot open the file");
        return false;
    }
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // The file is closed whatever the write did, and a failing fclose also fails the save, because
    // buffered data may only reach the file then.
    if (std::fclose(file) != 0 || !written) {
        SetLastError("cannot write the file");
        return false;
    }
    return true;
}
