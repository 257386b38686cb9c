/*
 * Copies a frame of 3-byte pixels, whose rows are pitch bytes apart, into a packed wxImage,
 * swapping each pixel's first and third bytes; empty on null pixels, a non-positive size, a pitch
 * under a row or a failed allocation.
 */
#include "PreviewFrame.h"

#include <cstdlib>

wxImage CopyPreviewFrame(const unsigned char* pixels, int pitch, int width, int height) {
    if (!pixels || width <= 0 || height <= 0 || pitch < 3 * width) return wxImage();
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    auto* copy = static_cast<unsigned char*>(std::malloc(rowBytes * height));
    if (!copy) return wxImage();
    for (int y = 0; y < height; ++y) {
        // Bytes past 3 * width in each source row are skipped.
        const unsigned char* from = pixels + static_cast<size_t>(y) * pitch;
        unsigned char* to = copy + y * rowBytes;
        for (int x = 0; x < width; ++x, from += 3, to += 3) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
    // The image frees the copy with free().
    return wxImage(width, height, copy, false);
}
