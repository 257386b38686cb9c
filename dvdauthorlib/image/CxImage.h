#pragma once
// The menu code's picture: the platform raster picture plus the system's own
// additions, which work in the page's top-left-origin coordinates and with colour
// values 0x00BBGGRR (red in the low byte). Pictures here are always 24-bit.
#include "KitImage.h"

class wxImage;

class CxImage : public KitImage {
public:
    using KitImage::KitImage;
    CxImage() = default;
    CxImage(const CxImage& source, bool copyPixels = true, bool copySelection = true, bool copyAlpha = true)
        : KitImage(source, copyPixels, copySelection, copyAlpha) {}
    CxImage& operator=(const CxImage& source) = default;

    // The format for a file extension (without the point), compared without regard to
    // case; 0 for null, empty or unknown.
    static int FindType(const char* extension);
    // The format for the text after the last "." of `path`; 0 when there is none.
    static int FindFileType(const char* path);

    // Every pixel takes `colour`.
    void FillSolid(uint32_t colour);
    // The pixels of columns left..right-1 and rows top..bottom-1 (top-left origin)
    // take `colour`. The rectangle is clipped to the picture: negative left or top
    // count as 0, negative or too large right or bottom as the picture's edge, and a
    // rectangle wholly outside fills nothing.
    void FillSolid(uint32_t colour, const KitRect& rect);
    // With `equal`, every pixel equal to `from` becomes `to`; without, every pixel that
    // differs from `from` does.
    void ReplaceClr(uint32_t from, uint32_t to, bool equal);
    // The same within rows top..bottom counted from the bottom row and columns
    // left..right, both edges included, clipped to the picture.
    void ReplaceClr(uint32_t from, uint32_t to, const KitRect& rect, bool equal);
    // Mix (see KitImage) with `source`'s top-left corner at (x, y) of this picture,
    // top-left origin. Always true.
    bool MixNormal(const KitImage& source, int operation, long x, long y, bool mixAlpha);
    // This picture resampled to the rectangle's size and mixed (KIT_MIX_OVER) into
    // `destination` at the rectangle's top-left corner; nothing for an empty size.
    void StretchImage(CxImage* destination, const KitRect& rect);
};

// A new 24-bit picture of the toolkit image, colours kept; null when the image is
// invalid or too large. The caller owns it.
CxImage* wxImage2CxImage(const wxImage* image);
// A new toolkit image of the picture, colours kept; null for an invalid picture. The
// caller owns it.
wxImage* CxImage2wxImage(const CxImage* picture);
