#pragma once
// The file formats of the raster picture; used by KitImage's Decode, Encode and Save.
// Decoders fill `image` (valid only when they return true) and set *error on failure.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "KitImage.h"

bool DecodePng(KitImage& image, const uint8_t* data, size_t size, const char** error);
bool DecodeJpeg(KitImage& image, const uint8_t* data, size_t size, const char** error);
bool DecodeBmp(KitImage& image, const uint8_t* data, size_t size, const char** error);

bool EncodePng(const KitImage& image, std::vector<uint8_t>& out);
bool EncodeJpeg(const KitImage& image, int quality, std::vector<uint8_t>& out);

// True when a picture of that size may be created (see kKitMaxPixels).
bool KitSizeAllowed(long width, long height);
