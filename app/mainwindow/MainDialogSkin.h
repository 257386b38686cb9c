#pragma once
// Reading the main window's skin: section "Main" of the current layout file (g_skinInfo)
// and the pictures of the skin folder. A missing key gives its default; a missing or
// broken picture gives an invalid one and opens no box. GUI thread.
#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include "DialogSkin.h"  // SkinPicturePath
#include "Skin.h"        // SkinFont

int SkinKey(const wxString& key, int def);
// A control's rectangle from its key stem with "_Left", "_Top", "_Width", "_Height"
// (defaults 0, 0, 420, 306).
wxRect ControlRect(const wxString& stem);
// The title-bar buttons' and the template list's rectangle: lower-case endings "_left",
// "_top", "_width", "_higth" (defaults 300, 365, 365, 365).
wxRect TitleBarRect(const wxString& stem);
// Any picture format the toolkit reads; invalid when missing or broken.
wxImage LoadAnyImage(const wxString& path);
wxImage LoadSkinImage(const wxString& name);
// The picture scaled to exactly width x height, or an empty picture of that size when it
// is invalid, so that an image list keeps one entry per intended picture.
wxBitmap FittedBitmap(const wxImage& picture, int width, int height);
