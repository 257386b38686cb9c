#pragma once
// Skin pictures for the widgets. GUI thread only.
#include <wx/bitmap.h>
#include <wx/string.h>

// Loads a PNG file as a bitmap without logging: a missing or broken file gives an
// invalid (!IsOk) bitmap, which callers treat as 0 x 0 and never draw or scale.
wxBitmap LoadPngBitmap(const wxString& path);

// The file `name` of the current skin folder (g_skinInfo); an invalid bitmap when no
// skin is loaded.
wxBitmap LoadSkinPicture(const wxString& name);

// Width and height of a bitmap that may be invalid (0 for an invalid one).
int BitmapWidth(const wxBitmap& bitmap);
int BitmapHeight(const wxBitmap& bitmap);
