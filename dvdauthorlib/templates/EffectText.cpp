// The text effect base, the plain variant and the drawing helpers.
#include "EffectText.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>

#include <cstdlib>
#include <cstring>

#include "CxImage.h"

namespace {

constexpr uint32_t kMagenta = 0xFF00FF;  // 0x00BBGGRR and R,G,B alike

}  // namespace

wxDC* g_MainDC = nullptr;

wxDC* HelpGetMainDC() { return g_MainDC; }

void FillSolidRect(wxDC* dc, const wxRect* rect, uint32_t colour) {
    if (!dc || !rect) return;
    // The colour is 0x00BBGGRR, so the low byte is red: 0x0000FF gives pure red and 0xFF0000 pure
    // blue.
    const wxColour solid(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    dc->SetBrush(wxBrush(solid, wxBRUSHSTYLE_SOLID));
    dc->SetPen(wxPen(solid, 1, wxPENSTYLE_SOLID));
    dc->DrawRectangle(rect->x, rect->y, rect->width, rect->height);
}

CEffectText::CEffectText(const char* text) { SetText(text); }

CEffectText::~CEffectText() { std::free(m_text); }

void CEffectText::SetText(const char* text) {
    std::free(m_text);
    m_text = text ? strdup(text) : nullptr;
}

bool CEffectText::SetFontHeight(int points) {
    m_points = points;
    return true;
}

bool CEffectText::SetFontName(const char* face) {
    m_face = face ? face : "";
    return true;
}

TitleTextStyle CEffectText::Style() const {
    TitleTextStyle style;
    style.text = m_text ? m_text : "";
    style.face = m_face;
    style.points = m_points;
    return style;
}

CxImage* CEffectText::ToPicture(const TitleTextPixels& pixels) {
    // A 24-bit picture; its alpha is a separate channel added next, and failing either step gives
    // null.
    auto* picture = new CxImage(pixels.width, pixels.height, 24, 0);
    if (!picture->IsValid() || !picture->AlphaCreate()) {
        delete picture;
        return nullptr;
    }
    const RGBQUAD key = CxImage::RGBtoRGBQUAD(kMagenta);
    for (int y = 0; y < pixels.height; ++y) {
        const long row = pixels.height - 1 - y;  // the picture's rows run bottom-up
        // The source rows run top-down, 4 bytes per pixel in R, G, B, A order.
        const uint8_t* from = pixels.rgba.data() + static_cast<size_t>(y) * pixels.width * 4;
        for (int x = 0; x < pixels.width; ++x, from += 4) {
            // A fully transparent pixel takes the key colour so that it matches SetTransColor.
            // Other pixels are reordered into RGBQUAD's blue, green, red order.
            const RGBQUAD colour = from[3] == 0 ? key : RGBQUAD{from[2], from[1], from[0], 0};
            picture->SetPixelColor(x, row, colour);
            // Alpha is copied for every pixel, including keyed ones (alpha 0), so partly covered
            // edge pixels blend.
            picture->AlphaSet(x, row, from[3]);
        }
    }
    picture->SetTransIndex(0);
    picture->SetTransColor(key);
    return picture;
}

void CEffectText::DrawPixels(wxDC* dc, const TitleTextPixels& pixels) {
    // An empty rendering draws nothing rather than creating a zero-sized image.
    if (!dc || pixels.width <= 0 || pixels.height <= 0) return;
    // Passing false skips clearing; the loop below writes every pixel and every alpha byte.
    wxImage image(pixels.width, pixels.height, false);
    image.InitAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    const size_t count = static_cast<size_t>(pixels.width) * pixels.height;
    for (size_t i = 0; i < count; ++i) {
        // The first three bytes of each RGBA pixel go to wxImage's RGB plane; alpha goes into its
        // separate plane.
        std::memcpy(rgb + i * 3, pixels.rgba.data() + i * 4, 3);
        alpha[i] = pixels.rgba[i * 4 + 3];
    }
    // The bitmap is drawn at the context's origin whatever x and y were passed; true makes its
    // transparency blend with the context.
    dc->DrawBitmap(wxBitmap(image), 0, 0, true);
}

void CEffectTextFrame::Draw(wxDC* dc, int /*x*/, int /*y*/, int /*transparent*/) {
    // With no text nothing is drawn.
    if (!dc || !m_text) return;
    const TitleTextStyle style = Style();
    int width = 0, height = 0;
    MeasureTitleText(style, &width, &height);
    TitleTextLayer layer;
    layer.red = m_textColour.Red();
    layer.green = m_textColour.Green();
    layer.blue = m_textColour.Blue();
    TitleTextPixels pixels;
    // One layer in the text colour, on a canvas exactly the measured text size; if rendering
    // fails, nothing is drawn.
    if (RenderTitleText(style, {layer}, width, height, &pixels)) DrawPixels(dc, pixels);
}
