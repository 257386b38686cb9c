#pragma once
// What every skinned dialog reads from the current skin and the language tables. A dialog
// reads its layout one key at a time from its own section of the skin's layout file, so
// a per-language layout file takes effect as soon as the language changes. Without a
// skin (g_skinInfo null) every key takes its default; without language tables every text
// is empty. Main thread.
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class SkinSection {
public:
    explicit SkinSection(const wxString& section) : m_section(section) {}

    int Int(const wxString& key, int def) const;
    // A control's place: stem + "_Left", "_Top", "_Width", "_Height".
    wxRect Rect(const wxString& stem, int left = 0, int top = 0, int width = 420, int height = 306) const;
    wxPoint Position(const wxString& stem, int left = 0, int top = 0) const;
    // The skinned-window font of this section (SkinFont in Skin.h). Keys: prefix +
    // "FontSize", "FontItatic", "FontWeight" and, when asked, "FontUnderline".
    wxFont Font(const wxString& prefix, int sizeDefault, bool readUnderline = false) const;

    const wxString& Name() const { return m_section; }

private:
    wxString m_section;
};

class wxWindow;

// Gives the window this client size. A size equal to the current one is left alone:
// asking GTK for the size a dialog was created with leaves it 1 x 1 pixels on screen.
void SetClientSizeOnce(wxWindow* window, const wxSize& size);

// The current skin folder followed by "/" and the picture's name; empty without a skin.
wxString SkinPicturePath(const wxString& name);

// Text `number` of the string table (its number when no language file gives it); empty
// without language tables.
wxString LangText(int number);
