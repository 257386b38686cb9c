// The system's additions to the raster picture.
#include "CxImage.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

namespace {

// Pairs an extension with its format number; several extensions share a number, as "jpeg" and
// "jpg" both give 3.
struct ExtensionType {
    const char* extension;
    int type;
};

// Searched in this order; formats without a decoder here still have their numbers.
const ExtensionType kImageTypes[] = {
    {"bmp", 1},  {"jpeg", 3}, {"jpg", 3},  {"gif", 2},  {"png", 4},  {"ico", 5},  {"tiff", 6},
    {"tif", 6},  {"tga", 7},  {"pcx", 8},  {"wbmp", 9}, {"wmf", 10}, {"emf", 10}, {"jp2", 11},
    {"j2k", 11}, {"jpc", 12}, {"j2c", 12}, {"pgx", 13}, {"ras", 15}, {"pnm", 14}, {"pgm", 14},
    {"ppm", 14},
};

}  // namespace

// A linear scan that returns the first row matching without regard to case, so "PNG" gives 4; no
// extension appears twice, so the order only affects speed.
int CxImage::FindType(const char* extension) {
    if (!extension || !*extension) return 0;
    for (const ExtensionType& row : kImageTypes) {
        if (strcasecmp(row.extension, extension) == 0) return row.type;
    }
    return 0;
}

// The last '.' in the whole path is taken, even one in a folder name: "photo.JPG" gives 3, while
// "name." and "/a.b/file" give 0.
int CxImage::FindFileType(const char* path) {
    if (!path) return 0;
    const char* point = std::strrchr(path, '.');
    if (!point || !point[1]) return 0;
    return FindType(point + 1);
}

void CxImage::FillSolid(uint32_t colour) {
    FillSolid(colour, KitRect{0, 0, GetWidth(), GetHeight()});
}

// Rows are flipped with height-1-y because storage is bottom-up while the rectangle is top-left;
// on a 720×480 picture, {-5,10,800,20} fills columns 0..719 of rows 10..19, stored rows 469 down
// to 460, three bytes B,G,R per pixel.
void CxImage::FillSolid(uint32_t colour, const KitRect& rect) {
    if (!IsValid()) return;
    const long width = GetWidth();
    const long height = GetHeight();
    const long left = std::max(0L, rect.left);
    const long top = std::max(0L, rect.top);
    const long right = (rect.right < 0 || rect.right > width) ? width : rect.right;
    const long bottom = (rect.bottom < 0 || rect.bottom > height) ? height : rect.bottom;
    const RGBQUAD pixel = RGBtoRGBQUAD(colour);
    for (long y = top; y < bottom; ++y) {
        uint8_t* row = GetBits(height - 1 - y);
        for (long x = left; x < right; ++x) {
            row[x * 3] = pixel.rgbBlue;
            row[x * 3 + 1] = pixel.rgbGreen;
            row[x * 3 + 2] = pixel.rgbRed;
        }
    }
}

// The whole-picture rectangle is inclusive, so it ends at width-1 and height-1.
void CxImage::ReplaceClr(uint32_t from, uint32_t to, bool equal) {
    ReplaceClr(from, to, KitRect{0, 0, GetWidth() - 1, GetHeight() - 1}, equal);
}

void CxImage::ReplaceClr(uint32_t from, uint32_t to, const KitRect& rect, bool equal) {
    if (!IsValid()) return;
    const RGBQUAD match = RGBtoRGBQUAD(from);
    const RGBQUAD with = RGBtoRGBQUAD(to);
    const long left = std::max(0L, rect.left);
    const long right = std::min(GetWidth() - 1, rect.right);
    const long first = std::max(0L, rect.top);
    const long last = std::min(GetHeight() - 1, rect.bottom);
    for (long y = first; y <= last; ++y) {
        uint8_t* row = GetBits(y);
        for (long x = left; x <= right; ++x) {
            uint8_t* pixel = row + x * 3;
            const bool same =
                pixel[0] == match.rgbBlue && pixel[1] == match.rgbGreen && pixel[2] == match.rgbRed;
            // With equal true only matching pixels get past this test, with false only differing
            // ones, which lets ColourAndSave recolour everything drawn over the key colour.
            if (same != equal) continue;
            pixel[0] = with.rgbBlue;
            pixel[1] = with.rgbGreen;
            pixel[2] = with.rgbRed;
        }
    }
}

bool CxImage::MixNormal(const KitImage& source, int operation, long x, long y, bool mixAlpha) {
    // Converts top-left placement into Mix's offsets: x is negated and y becomes y plus the
    // source's height minus this picture's, so a 100-row source at y=10 on a 480-row picture gives
    // -370.
    Mix(source, operation, -x, y + source.GetHeight() - GetHeight(), mixAlpha);
    return true;
}

void CxImage::StretchImage(CxImage* destination, const KitRect& rect) {
    if (!destination) return;
    KitImage stretched;
    // A failed Resample returns before anything is mixed; the Mix below applies MixNormal's offset
    // conversion at (rect.left, rect.top).
    if (!Resample(rect.right - rect.left, rect.bottom - rect.top, 1, &stretched)) return;
    destination->Mix(stretched, KIT_MIX_OVER, -rect.left,
                     rect.top + stretched.GetHeight() - destination->GetHeight(), false);
}
