#include "DialogSkin.h"

#include <wx/window.h>

#include "Language.h"
#include "Skin.h"

int SkinSection::Int(const wxString& key, int def) const {
    return g_skinInfo ? g_skinInfo->GetInt(key, def, m_section) : def;
}

wxRect SkinSection::Rect(const wxString& stem, int left, int top, int width, int height) const {
    return wxRect(Int(stem + "_Left", left), Int(stem + "_Top", top), Int(stem + "_Width", width),
                  Int(stem + "_Height", height));
}

wxPoint SkinSection::Position(const wxString& stem, int left, int top) const {
    return wxPoint(Int(stem + "_Left", left), Int(stem + "_Top", top));
}

wxFont SkinSection::Font(const wxString& prefix, int sizeDefault, bool readUnderline) const {
    int points = Int(prefix + "FontSize", sizeDefault) / 7;
    // A skin that gives no usable size keeps the toolkit's size rather than an invisible font.
    if (points <= 0) points = wxNORMAL_FONT->GetPointSize();
    const int weight = Int(prefix + "FontWeight", 0);
    const wxFontWeight fontWeight =
        weight > 600 ? wxFONTWEIGHT_BOLD : weight < 350 ? wxFONTWEIGHT_LIGHT : wxFONTWEIGHT_NORMAL;
    const wxFontStyle style = Int(prefix + "FontItatic", 0) != 0 ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL;
    const bool underlined = readUnderline && Int(prefix + "FontUnderline", 0) != 0;
    return wxFont(points, wxFONTFAMILY_DEFAULT, style, fontWeight, underlined);
}

wxString SkinPicturePath(const wxString& name) {
    return g_skinInfo ? g_skinInfo->m_skinFolder + "/" + name : wxString();
}

wxString LangText(int number) { return g_language ? g_language->GetString(number) : wxString(); }

void SetClientSizeOnce(wxWindow* window, const wxSize& size) {
    if (window->GetClientSize() != size) window->SetClientSize(size);
}
