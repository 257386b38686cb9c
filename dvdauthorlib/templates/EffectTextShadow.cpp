// The drop-shadow title: measuring, drawing and rendering into a picture.
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/thread.h>

#include <algorithm>
#include <cstdlib>

#include "CxImage.h"
#include "EffectText.h"

namespace {

constexpr uint32_t kMagenta = 0xFF00FF;  // 0x00BBGGRR and R,G,B alike

// Holds the toolkit's GUI lock on any thread but the main one, which has it already.
class GuiLockOffMainThread {
public:
    GuiLockOffMainThread() : m_locked(!wxIsMainThread()) {
        if (m_locked) wxMutexGuiEnter();
    }
    ~GuiLockOffMainThread() {
        if (m_locked) wxMutexGuiLeave();
    }
    GuiLockOffMainThread(const GuiLockOffMainThread&) = delete;
    GuiLockOffMainThread& operator=(const GuiLockOffMainThread&) = delete;

private:
    const bool m_locked;
};

int ClampChannel(int value) { return value > 254 ? 255 : std::max(value, 0); }

}  // namespace

CEffectTextShadow::CEffectTextShadow(const char* text) : CEffectText(text) {}

int CEffectTextShadow::GetSize(int* width, int* height, wxDC* dc) {
    wxCoord textWidth = 0;
    wxCoord textHeight = 0;
    // Measuring with the font as an argument leaves the shared context's own font alone.
    if (dc && m_text && dc->IsOk()) {
        dc->GetTextExtent(wxString::FromUTF8(m_text), &textWidth, &textHeight, nullptr, nullptr, m_font);
    }
    if (width) *width = textWidth + std::abs(m_depth) + 1;
    if (height) *height = textHeight + std::abs(m_verticalDepth) + 1;
    return true;
}

void CEffectTextShadow::Draw(wxDC* dc, int /*x*/, int /*y*/, int transparent) {
    if (!dc) return;
    if (transparent) dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc->SetFont(*m_font);
    const wxString text = wxString::FromUTF8(m_text ? m_text : "");
    int red = m_shadowColour.Red();
    int green = m_shadowColour.Green();
    int blue = m_shadowColour.Blue();
    for (int layer = 0; layer < m_depth; ++layer) {
        dc->SetTextForeground(wxColour(red, green, blue));
        dc->DrawText(text, layer, layer);
        red = ClampChannel(red + m_colourStep);
        green = ClampChannel(green + m_colourStep);
        blue = ClampChannel(blue + m_colourStep);
    }
    dc->SetTextForeground(m_textColour);
    dc->DrawText(text, m_depth, m_depth);
}

wxBitmap* CEffectTextShadow::RenderBitmap() {
    int width = 100;
    int height = 50;
    wxDC* measure = HelpGetMainDC();
    if (measure) {
        GetSize(&width, &height, measure);
    } else {
        wxBitmap scratch(1, 1, 24);
        wxMemoryDC memory(scratch);
        GetSize(&width, &height, &memory);
    }
    wxBitmap* bitmap = new wxBitmap(width, height, 24);
    if (!bitmap->IsOk()) {
        delete bitmap;
        return nullptr;
    }
    {
        wxMemoryDC dc(*bitmap);
        // Cairo blends a rectangle's outer pixels; clearing first leaves every pixel
        // that no glyph touches exactly magenta, the picture's transparent colour.
        dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
        dc.Clear();
        const wxRect whole(0, 0, width, height);
        FillSolidRect(&dc, &whole, kMagenta);
        Draw(&dc, 0, 0, true);
    }
    return bitmap;
}

wxBitmap* CEffectTextShadow::CreateBitmap() {
    GuiLockOffMainThread lock;
    return RenderBitmap();
}

CxImage* CEffectTextShadow::CreateImage() {
    CxImage* picture = nullptr;
    {
        GuiLockOffMainThread lock;
        wxBitmap* bitmap = RenderBitmap();
        if (!bitmap) return nullptr;
        const wxImage image = bitmap->ConvertToImage();
        delete bitmap;
        picture = wxImage2CxImage(&image);
    }
    if (!picture) return nullptr;
    picture->SetTransIndex(0);
    picture->SetTransColor(CxImage::RGBtoRGBQUAD(kMagenta));
    return picture;
}
