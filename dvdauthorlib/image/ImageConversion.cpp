// Conversions between toolkit images (rows top-down, R,G,B) and raster pictures
// (rows bottom-up, B,G,R). Both keep colours as they are.
#include <wx/image.h>

#include <cstdlib>
#include <cstring>

#include "CxImage.h"

// Toolkit row y goes to stored row height-1-y with R and B swapped; the input pointer runs
// straight through the toolkit's packed RGB data, while output rows are reached through GetBits.
CxImage* wxImage2CxImage(const wxImage* image) {
    if (!image || !image->IsOk()) return nullptr;
    const long width = image->GetWidth();
    const long height = image->GetHeight();
    CxImage* picture = new CxImage(width, height, 24, 0);
    if (!picture->IsValid()) {
        delete picture;
        return nullptr;
    }
    const unsigned char* in = image->GetData();
    for (long y = 0; y < height; ++y) {
        uint8_t* out = picture->GetBits(height - 1 - y);
        for (long x = 0; x < width; ++x, in += 3) {
            out[x * 3] = in[2];
            out[x * 3 + 1] = in[1];
            out[x * 3 + 2] = in[0];
        }
    }
    return picture;
}

wxImage* CxImage2wxImage(const CxImage* picture) {
    if (!picture || !picture->IsValid()) return nullptr;
    const long width = picture->GetWidth();
    const long height = picture->GetHeight();
    // Three bytes per pixel, so only colour is copied; the size is computed in long before the
    // cast.
    unsigned char* data = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(width * height * 3)));
    if (!data) return nullptr;
    unsigned char* out = data;
    for (long y = 0; y < height; ++y) {
        // Reading stored row height-1-y first turns the bottom-up storage into top-down rows,
        // bytes reordered to R,G,B.
        const uint8_t* in = picture->GetBits(height - 1 - y);
        for (long x = 0; x < width; ++x, out += 3) {
            out[0] = in[x * 3 + 2];
            out[1] = in[x * 3 + 1];
            out[2] = in[x * 3];
        }
    }
    // The image takes the malloc'd buffer over and frees it.
    return new wxImage(static_cast<int>(width), static_cast<int>(height), data, false);
}
