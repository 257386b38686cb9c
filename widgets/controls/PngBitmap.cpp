/*
 * Loads PNG skin pictures without logging and gives sizes of pictures that may be invalid;
 * LoadSkinPicture builds its path from the global skin folder and hands it to LoadPngBitmap.
 */
#include "PngBitmap.h"

#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/log.h>

#include "Skin.h"

wxBitmap LoadPngBitmap(const wxString& path) {
    wxLogNull quiet;  // a missing skin picture draws nothing and opens no error box
    if (path.empty()) return wxBitmap();
    // Registers the PNG handler on first use, so callers need not.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_PNG) || !image.IsOk()) return wxBitmap();
    return wxBitmap(image);
}

wxBitmap LoadSkinPicture(const wxString& name) {
    if (!g_skinInfo || g_skinInfo->m_skinFolder.empty()) return wxBitmap();
    return LoadPngBitmap(g_skinInfo->m_skinFolder + "/" + name);
}

int BitmapWidth(const wxBitmap& bitmap) { return bitmap.IsOk() ? bitmap.GetWidth() : 0; }

int BitmapHeight(const wxBitmap& bitmap) { return bitmap.IsOk() ? bitmap.GetHeight() : 0; }
