// The text effect base, the plain variant and the drawing helpers.
#include "EffectText.h"

#include <wx/dc.h>
#include <wx/font.h>

#include <cstdlib>
#include <cstring>

wxDC* g_MainDC = nullptr;

wxDC* HelpGetMainDC() { return g_MainDC; }

void FillSolidRect(wxDC* dc, const wxRect* rect, uint32_t colour) {
    if (!dc || !rect) return;
    const wxColour solid(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    dc->SetBrush(wxBrush(solid, wxBRUSHSTYLE_SOLID));
    dc->SetPen(wxPen(solid, 1, wxPENSTYLE_SOLID));
    dc->DrawRectangle(rect->x, rect->y, rect->width, rect->height);
}

CEffectText::CEffectText(const char* text)
    : m_font(new wxFont(12, wxFONTFAMILY_SCRIPT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxString())) {
    SetText(text);
}

CEffectText::~CEffectText() {
    std::free(m_text);
    delete m_font;
}

void CEffectText::SetText(const char* text) {
    std::free(m_text);
    m_text = text ? strdup(text) : nullptr;
}

bool CEffectText::SetFontHeight(int points) {
    m_font->SetPointSize(points);
    return true;
}

bool CEffectText::SetFontName(const char* face) {
    m_font->SetFaceName(wxString::FromUTF8(face ? face : ""));
    return true;
}

void CEffectTextFrame::Draw(wxDC* dc, int /*x*/, int /*y*/, int transparent) {
    if (!dc || !m_text) return;
    if (transparent) dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc->SetFont(*m_font);
    dc->SetTextForeground(m_textColour);
    dc->DrawText(wxString::FromUTF8(m_text), 0, 0);
}
