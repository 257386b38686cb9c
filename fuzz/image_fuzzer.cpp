// The imaging kit's decoders: any bytes give a valid picture or an invalid one, and a
// decoded picture can be worked on and encoded again. The first byte picks the format
// (PNG, JPEG or BMP); the rest is the file.
#include <cstdint>

#include "CxImage.h"
#include "fuzz_support.h"

namespace {

constexpr int kFormats[] = {KIT_FORMAT_PNG, KIT_FORMAT_JPG, KIT_FORMAT_BMP};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int format = kFormats[data[0] % 3];
    CxImage picture(data + 1, size - 1, format);
    if (!picture.IsValid()) {
        if (picture.GetWidth() < 0 || picture.GetHeight() < 0) __builtin_trap();
        return 0;
    }
    // Keep the follow-up work small: the decoders are what is fuzzed.
    if (picture.GetWidth() * picture.GetHeight() > 256 * 256) return 0;
    picture.GetPixelColor(0, 0);
    picture.AlphaCreate();
    CxImage small(64, 48, 24, 0);
    small.MixNormal(picture, KIT_MIX_OVER, -3, 5, true);
    picture.StretchImage(&small, KitRect{4, 4, 60, 40});

    uint8_t* encoded = nullptr;
    long encodedSize = 0;
    if (!picture.Encode(encoded, encodedSize, KIT_FORMAT_PNG)) __builtin_trap();
    // What we encode we must decode again, at the same size.
    CxImage again(encoded, static_cast<size_t>(encodedSize), KIT_FORMAT_PNG);
    KitImage::FreeMemory(encoded);
    if (!again.IsValid() || again.GetWidth() != picture.GetWidth() || again.GetHeight() != picture.GetHeight())
        __builtin_trap();
    return 0;
}
