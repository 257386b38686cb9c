#pragma once
// Menu title text rendered into a small picture. The shadow variant draws a stepped drop
// shadow under the text; the picture's pixels carry an alpha channel, so the text's
// smoothed edges blend with whatever lies behind them on the page. Pixels no glyph
// touched are fully transparent and magenta (255,0,255), which is also declared the
// picture's transparent colour for callers that test the key.
//
// Threads: the objects are short-lived and used by one thread. Text is laid out and
// drawn with cairo and pango only (TitleTextRenderer.h), never with toolkit objects, so
// GetSize and CreateImage may run on any thread without the GUI lock, and a main thread
// that waits for the generation thread can never block a title. Draw and CreateBitmap
// hand out toolkit objects and belong to the main thread.
#include <wx/colour.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TitleTextRenderer.h"

class CxImage;
class wxBitmap;
class wxDC;
class wxRect;

// The main window's drawing context, set by the start-up code and never freed. Titles
// are no longer measured on it (a toolkit context may only be used on the main thread);
// it stays for the windows that draw with it.
extern wxDC* g_MainDC;
wxDC* HelpGetMainDC();

// Fills the rectangle with `colour` (0x00BBGGRR) through a solid brush and a solid
// one-pixel pen, which stay selected into `dc`.
void FillSolidRect(wxDC* dc, const wxRect* rect, uint32_t colour);

class CEffectText {
public:
    // `text` is copied; null leaves no text. The font is 12 points of the script face
    // (the face the toolkit gives its script family).
    explicit CEffectText(const char* text);
    virtual ~CEffectText();
    CEffectText(const CEffectText&) = delete;
    CEffectText& operator=(const CEffectText&) = delete;

    // Draws the rendering into `dc` with its top-left corner at the context's origin,
    // blending with what the context holds. Main thread only.
    virtual void Draw(wxDC* dc, int x, int y, int transparent) = 0;
    // The rendering's size; `dc` is not used. True when measured.
    virtual int GetSize(int* width, int* height, wxDC* dc) = 0;
    // A new 24-bit bitmap of the rendering over magenta, owned by the caller; null on
    // failure. Main thread only.
    virtual wxBitmap* CreateBitmap() = 0;
    // A new picture of the rendering with its alpha channel, owned by the caller; null
    // on failure. Any thread.
    virtual CxImage* CreateImage() = 0;

    // The text is UTF-8. Null leaves no text.
    void SetText(const char* text);
    const char* GetText() const { return m_text; }
    bool SetFontHeight(int points);
    // An empty or null face goes back to the script face.
    bool SetFontName(const char* face);
    void SetTextColour(const wxColour& colour) { m_textColour = colour; }
    const wxColour& GetTextColour() const { return m_textColour; }

protected:
    // The style the renderer gets for this text.
    TitleTextStyle Style() const;
    // A picture of the rendering with its alpha channel, magenta where nothing was
    // drawn (see CreateImage); null when it cannot be made.
    static CxImage* ToPicture(const TitleTextPixels& pixels);
    // The rendering as a toolkit bitmap (alpha kept) drawn into `dc`. Main thread only.
    static void DrawPixels(wxDC* dc, const TitleTextPixels& pixels);

    char* m_text = nullptr;
    std::string m_face;
    int m_points = 12;
    wxColour m_textColour{255, 255, 255};
    wxColour m_secondColour{0, 0, 0};
};

class CEffectTextShadow : public CEffectText {
public:
    explicit CEffectTextShadow(const char* text);

    // Layers 0..depth-1 in the shadow colour, stepping by the colour step, at (i, i);
    // then the text at (depth, depth). `x` and `y` are not used.
    void Draw(wxDC* dc, int x, int y, int transparent) override;
    // The text's extent plus |depth| + 1 across and |vertical depth| + 1 down.
    int GetSize(int* width, int* height, wxDC* dc) override;
    wxBitmap* CreateBitmap() override;
    // Alpha-blended edges; magenta is its transparent colour (transparent index 0).
    CxImage* CreateImage() override;

    void SetShadowColour(const wxColour& colour) { m_shadowColour = colour; }
    void SetColourStep(int step) { m_colourStep = step; }
    void SetDepth(int depth, int verticalDepth) {
        m_depth = depth;
        m_verticalDepth = verticalDepth;
    }

private:
    // False when the rendering cannot be made.
    bool Render(TitleTextPixels* pixels);

    wxColour m_shadowColour{0, 0, 255};
    int m_colourStep = 0;
    int m_depth = 6;
    int m_verticalDepth = 6;
};

// Draws the text in the text colour at (0, 0) and nothing else. Unused by the system.
class CEffectTextFrame : public CEffectText {
public:
    using CEffectText::CEffectText;
    void Draw(wxDC* dc, int x, int y, int transparent) override;
    int GetSize(int*, int*, wxDC*) override { return 0; }
    wxBitmap* CreateBitmap() override { return nullptr; }
    CxImage* CreateImage() override { return nullptr; }
};
