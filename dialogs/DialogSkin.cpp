/*
 * Implements the lookups that the skinned dialogs share: each key is read from the global skin
 * info under this section's name, and its default is used when no skin is loaded. Rect and
 * Position build their geometry from four or two such keys under one stem.
 */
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
    return SkinFont(m_section, prefix, sizeDefault, readUnderline);
}

wxString SkinPicturePath(const wxString& name) {
    return g_skinInfo ? g_skinInfo->m_skinFolder + "/" + name : wxString();
}

// Casts to the unsigned long overload so that int text numbers reach the language table.
wxString LangText(int number) { return LangText(static_cast<unsigned long>(number)); }

void SetClientSizeOnce(wxWindow* window, const wxSize& size) {
    // Compares with the current client size first, so a size equal to it never reaches the
    // toolkit.
    if (window->GetClientSize() != size) window->SetClientSize(size);
}
