#pragma once
// Menu title text rendered by the toolkit into a small picture. The shadow variant
// draws a stepped drop shadow under the text on a magenta (255,0,255) background that
// is the picture's transparent colour, so only text and shadow reach a page.
//
// Threads: the objects are short-lived and used by one thread. Rendering on a thread
// other than the main thread takes the toolkit's GUI lock for the rendering, so the
// main thread must keep running its event loop meanwhile (it does while a build runs).
#include <wx/colour.h>

#include <cstdint>

class CxImage;
class wxBitmap;
class wxDC;
class wxFont;
class wxRect;

// The main window's drawing context, on which titles are measured. Set by the start-up
// code (or a test) and never freed; while it is null, titles are measured on a memory
// drawing context instead.
extern wxDC* g_MainDC;
wxDC* HelpGetMainDC();

// Fills the rectangle with `colour` (0x00BBGGRR) through a solid brush and a solid
// one-pixel pen, which stay selected into `dc`.
void FillSolidRect(wxDC* dc, const wxRect* rect, uint32_t colour);

class CEffectText {
public:
    // `text` is copied; null leaves no text. The font is 12 points, script family.
    explicit CEffectText(const char* text);
    virtual ~CEffectText();
    CEffectText(const CEffectText&) = delete;
    CEffectText& operator=(const CEffectText&) = delete;

    // Draws into `dc` relative to its origin; a nonzero `transparent` draws the text
    // without filling its background.
    virtual void Draw(wxDC* dc, int x, int y, int transparent) = 0;
    // The rendering's size measured on `dc`; true when measured.
    virtual int GetSize(int* width, int* height, wxDC* dc) = 0;
    // A new 24-bit bitmap of the rendering, owned by the caller; null on failure.
    virtual wxBitmap* CreateBitmap() = 0;
    // A new picture of the rendering, owned by the caller; null on failure.
    virtual CxImage* CreateImage() = 0;

    // The text is UTF-8. Null leaves no text.
    void SetText(const char* text);
    const char* GetText() const { return m_text; }
    bool SetFontHeight(int points);
    bool SetFontName(const char* face);
    const wxFont* GetFont() const { return m_font; }
    void SetTextColour(const wxColour& colour) { m_textColour = colour; }
    const wxColour& GetTextColour() const { return m_textColour; }

protected:
    char* m_text = nullptr;
    wxFont* m_font = nullptr;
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
    // Magenta is its transparent colour (transparent index 0).
    CxImage* CreateImage() override;

    void SetShadowColour(const wxColour& colour) { m_shadowColour = colour; }
    void SetColourStep(int step) { m_colourStep = step; }
    void SetDepth(int depth, int verticalDepth) {
        m_depth = depth;
        m_verticalDepth = verticalDepth;
    }

private:
    wxBitmap* RenderBitmap();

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
