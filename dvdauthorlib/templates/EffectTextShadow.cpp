// The drop-shadow title: measuring, drawing and rendering into a picture.
#include <wx/bitmap.h>
#include <wx/image.h>

#include <algorithm>
#include <cstdlib>

#include "CxImage.h"
#include "EffectText.h"

namespace {

// Values above 254 become 255 and negatives become 0: a step of 40 from 230 gives 255.
int ClampChannel(int value) { return value > 254 ? 255 : std::max(value, 0); }

// The same offset goes to x and y, so layers step diagonally down and right.
TitleTextLayer Layer(int offset, int red, int green, int blue) {
    TitleTextLayer layer;
    layer.x = offset;
    layer.y = offset;
    layer.red = static_cast<uint8_t>(red);
    layer.green = static_cast<uint8_t>(green);
    layer.blue = static_cast<uint8_t>(blue);
    return layer;
}

}  // namespace

CEffectTextShadow::CEffectTextShadow(const char* text) : CEffectText(text) {}

int CEffectTextShadow::GetSize(int* width, int* height, wxDC* /*dc*/) {
    int textWidth = 0;
    int textHeight = 0;
    MeasureTitleText(Style(), &textWidth, &textHeight);
    // abs lets a negative depth still enlarge the box. Text measured at 100 x 30 with depths 6 and
    // 6 gives 107 x 37.
    if (width) *width = textWidth + std::abs(m_depth) + 1;
    if (height) *height = textHeight + std::abs(m_verticalDepth) + 1;
    return true;
}

bool CEffectTextShadow::Render(TitleTextPixels* pixels) {
    std::vector<TitleTextLayer> layers;
    int red = m_shadowColour.Red();
    int green = m_shadowColour.Green();
    int blue = m_shadowColour.Blue();
    // Each layer sits one pixel further along and moves its colour by m_colourStep. For shadow
    // (0,0,255), step 20 and depth 3, the layers are (0,0,255), (20,20,255) and (40,40,255). A
    // depth of 0 or less gives no shadow layers.
    for (int layer = 0; layer < m_depth; ++layer) {
        layers.push_back(Layer(layer, red, green, blue));
        red = ClampChannel(red + m_colourStep);
        green = ClampChannel(green + m_colourStep);
        blue = ClampChannel(blue + m_colourStep);
    }
    // The text layer is pushed last, at offset m_depth.
    layers.push_back(Layer(m_depth, m_textColour.Red(), m_textColour.Green(), m_textColour.Blue()));
    int width = 0, height = 0;
    // The canvas size comes from GetSize so that it matches what callers measure.
    GetSize(&width, &height, nullptr);
    return RenderTitleText(Style(), layers, width, height, pixels);
}

void CEffectTextShadow::Draw(wxDC* dc, int /*x*/, int /*y*/, int /*transparent*/) {
    TitleTextPixels pixels;
    if (dc && Render(&pixels)) DrawPixels(dc, pixels);
}

wxBitmap* CEffectTextShadow::CreateBitmap() {
    TitleTextPixels pixels;
    if (!Render(&pixels)) return nullptr;
    // Without an alpha channel the edges can only blend with the key colour.
    wxImage image(pixels.width, pixels.height, false);
    unsigned char* rgb = image.GetData();
    const size_t count = static_cast<size_t>(pixels.width) * pixels.height;
    const uint8_t key[3] = {255, 0, 255};
    // Each channel is blended over magenta and rounded: (c*a + key*(255-a) + 127) / 255. A white
    // pixel with alpha 128 becomes (255,128,255).
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* from = pixels.rgba.data() + i * 4;
        for (int c = 0; c < 3; ++c)
            rgb[i * 3 + c] = static_cast<unsigned char>((from[c] * from[3] + key[c] * (255 - from[3]) + 127) / 255);
    }
    auto* bitmap = new wxBitmap(image, 24);
    if (!bitmap->IsOk()) {
        delete bitmap;
        return nullptr;
    }
    return bitmap;
}

CxImage* CEffectTextShadow::CreateImage() {
    TitleTextPixels pixels;
    if (!Render(&pixels)) return nullptr;
    return ToPicture(pixels);
}
