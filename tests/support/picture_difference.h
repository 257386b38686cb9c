#pragma once
// A coarse likeness of two pictures: both scaled down to a small common size, the mean of
// the absolute differences of their red, green and blue values (0: alike, 255: opposite).
// Scaling down leaves the layout and colours and drops what encoders and scalers change.
#include <cstdlib>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/image.h>

inline double MeanAbsDifference(const wxImage& a, const wxImage& b, int width = 64, int height = 48) {
    if (!a.IsOk() || !b.IsOk()) return 255;
    const wxImage small_a = a.Scale(width, height, wxIMAGE_QUALITY_BOX_AVERAGE);
    const wxImage small_b = b.Scale(width, height, wxIMAGE_QUALITY_BOX_AVERAGE);
    const unsigned char* pa = small_a.GetData();
    const unsigned char* pb = small_b.GetData();
    long sum = 0;
    for (int i = 0; i < width * height * 3; ++i) sum += std::abs(pa[i] - pb[i]);
    return static_cast<double>(sum) / (width * height * 3);
}

// The same, leaving out boxes given in `a`'s own pixels (where the pictures are known to
// differ, e.g. the places a menu fills with its titles' pictures).
inline double MeanAbsDifferenceOutside(const wxImage& a, const wxImage& b, const std::vector<wxRect>& left_out,
                                       int width = 90, int height = 60) {
    if (!a.IsOk() || !b.IsOk()) return 255;
    const wxImage small_a = a.Scale(width, height, wxIMAGE_QUALITY_BOX_AVERAGE);
    const wxImage small_b = b.Scale(width, height, wxIMAGE_QUALITY_BOX_AVERAGE);
    const double sx = static_cast<double>(width) / a.GetWidth(), sy = static_cast<double>(height) / a.GetHeight();
    long sum = 0, counted = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool inside = false;
            for (const wxRect& box : left_out)
                inside |= x + 1 > box.x * sx && x < (box.x + box.width) * sx && y + 1 > box.y * sy &&
                          y < (box.y + box.height) * sy;
            if (inside) continue;
            for (int c = 0; c < 3; ++c) sum += std::abs(small_a.GetData()[(y * width + x) * 3 + c] -
                                                        small_b.GetData()[(y * width + x) * 3 + c]);
            counted += 3;
        }
    return counted ? static_cast<double>(sum) / counted : 255;
}
