/*
 * Builds a window outline by scanning a picture row by row for runs of one key colour. Each run is
 * subtracted, as a one-pixel-high rectangle, from a full window rectangle. VarnRegionErase does
 * the scan and hands each run to a callback, and StaticRegionCBack is the callback that edits the
 * wxRegion passed as `user`.
 */
#include "WindowShape.h"

#include <algorithm>
#include <cstdio>

int VarnRegionErase(const unsigned char* pixels, int width, int height, const unsigned char* key,
                    RegionRunCallback callback, void* user) {
    if (!pixels || width <= 0 || height == 0 || !key || !callback) {
        fputs("\ninvalid parameters.\n", stderr);
        return -1;
    }
    for (int row = 0; row < height; ++row) {
        const unsigned char* p = pixels + static_cast<size_t>(row) * width * 3;
        int runStart = -1;
        // The loop goes one column past the row so that a run reaching the right edge is still
        // closed and reported: with width 4 and key pixels in columns 2 and 3, the callback gets
        // [2, 4).
        for (int column = 0; column <= width; ++column) {
            const bool isKey = column < width && p[column * 3] == key[0] && p[column * 3 + 1] == key[1] &&
                               p[column * 3 + 2] == key[2];
            if (runStart < 0 && isKey) {
                runStart = column;
            } else if (runStart >= 0 && !isKey) {
                if (callback(user, runStart, column, row) != 0) {
                    fputs("\ncall pfcnAction failed.\n", stderr);
                    fputs("\ncall StaticRegionErase failed.\n", stderr);
                    return -1;
                }
                runStart = -1;
            }
        }
    }
    return 0;
}

int StaticRegionCBack(void* user, int start, int end, int row) {
    static_cast<wxRegion*>(user)->Subtract(wxRect(start, row, end - start, 1));
    return 0;
}

wxRegion MakeOutline(const wxImage& picture, int width, int height) {
    wxRegion region(0, 0, width, height);
    if (width <= 0 || height <= 0 || !picture.IsOk()) return region;
    const int w = std::min(width, picture.GetWidth());
    const int h = std::min(height, picture.GetHeight());
    // The cut copy is w pixels wide, so its rows lie w x 3 bytes apart as VarnRegionErase expects;
    // window pixels beyond the picture stay in the region.
    const wxImage part = picture.GetSubImage(wxRect(0, 0, w, h));
    static const unsigned char key[3] = {255, 0, 255};
    VarnRegionErase(part.GetData(), w, h, key, StaticRegionCBack, &region);
    return region;
}
