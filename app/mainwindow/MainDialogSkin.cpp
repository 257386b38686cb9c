/*
 * Reads section "Main" of the current skin through g_skinInfo and loads the skin's pictures.
 * SkinKey gives one integer or its default, ControlRect and TitleBarRect build a rectangle from
 * four keys of one stem, and the picture helpers load any format without messages and fit a
 * picture to a fixed size.
 */
#include "MainDialogSkin.h"

#include <wx/log.h>

#include "Skin.h"

namespace {

// For the stem "Slider" with kEndings this reads Slider_Left, Slider_Top, Slider_Width and
// Slider_Height, and each missing key takes its own default.
wxRect SkinRect(const wxString& stem, const char* const endings[4], const int defaults[4]) {
    return wxRect(SkinKey(stem + endings[0], defaults[0]), SkinKey(stem + endings[1], defaults[1]),
                  SkinKey(stem + endings[2], defaults[2]), SkinKey(stem + endings[3], defaults[3]));
}

const char* const kEndings[4] = {"_Left", "_Top", "_Width", "_Height"};
const char* const kLowerEndings[4] = {"_left", "_top", "_width", "_higth"};
const int kControlDefaults[4] = {0, 0, 420, 306};
const int kTitleBarDefaults[4] = {300, 365, 365, 365};

}  // namespace

// Without g_skinInfo every key gives its default.
int SkinKey(const wxString& key, int def) { return g_skinInfo ? g_skinInfo->GetInt(key, def, "Main") : def; }

wxRect ControlRect(const wxString& stem) { return SkinRect(stem, kEndings, kControlDefaults); }

wxRect TitleBarRect(const wxString& stem) { return SkinRect(stem, kLowerEndings, kTitleBarDefaults); }

wxImage LoadAnyImage(const wxString& path) {
    wxImage picture;
    if (path.empty()) return picture;
    // Silences the toolkit's log while loading, so a missing or broken file only gives an invalid
    // picture.
    wxLogNull quiet;
    if (!picture.LoadFile(path, wxBITMAP_TYPE_ANY)) return wxImage();
    return picture;
}

wxImage LoadSkinImage(const wxString& name) { return LoadAnyImage(SkinPicturePath(name)); }

wxBitmap FittedBitmap(const wxImage& picture, int width, int height) {
    // A white picture of the asked size.
    if (!picture.IsOk() || picture.GetWidth() <= 0 || picture.GetHeight() <= 0) {
        wxImage blank(width, height);
        blank.SetRGB(wxRect(0, 0, width, height), 255, 255, 255);
        return wxBitmap(blank);
    }
    if (picture.GetWidth() == width && picture.GetHeight() == height) return wxBitmap(picture);
    return wxBitmap(picture.Scale(width, height, wxIMAGE_QUALITY_HIGH));
}
