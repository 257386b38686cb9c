/*
 * Chooses a menu picture source from a file's extension. Also computes the right and bottom pads
 * that place a picture in the output, using the given width, the given height, or the source's
 * proportions.
 */
#include "MenuSourceOpen.h"

#include <cctype>
#include <cstring>
#include <string>

#include "MenuPictureSource.h"

char* strlwr(char* text) {
    // The cast to unsigned char keeps tolower defined for bytes above 127; a null text is returned
    // unchanged.
    for (char* p = text; p && *p; ++p) *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return text;
}

void PlacementPads(int W, int H, int left, int top, int width, int height, int sourceWidth, int sourceHeight,
                   int* right, int* bottom) {
    if (width > 0 && height > 0) {
        *right = W - left - width;
        *bottom = H - top - height;
    } else if (width > 0) {
        *right = W - left - width;
        *bottom = sourceWidth > 0 ? static_cast<int>((H - top) - static_cast<double>(width) * sourceHeight / sourceWidth)
                                  : 0;
    } else if (height > 0) {
        *bottom = H - top - height;
        *right = sourceHeight > 0 ? static_cast<int>((W - left) - static_cast<double>(height) * sourceWidth / sourceHeight)
                                  : 0;
    } else {
        *right = 0;
        *bottom = 0;
    }
}

av_input_s* video_input_open_file(const char* path) {
    if (!path) return nullptr;
    const std::string p(path);
    const size_t dot = p.rfind('.');
    const size_t slash = p.rfind('/');
    std::string extension;
    // A dot counts only when it comes after the last slash, so "dir.v/movie" has no extension and
    // is opened as a video.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        extension = p.substr(dot + 1);
        strlwr(&extension[0]);
    }
    if (extension == "jpg" || extension == "jpeg") return OpenStillFile(path);
    if (extension == "bmp" || extension == "png" || extension == "gif") return nullptr;
    return OpenVideoFile(path);
}
