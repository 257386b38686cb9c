#pragma once
// The installed menu templates as the template panel and the menu editor list them: row 0
// is "no menu", then every "*.menu" entry of <MenuTplDir>/menus that has a preview, sorted
// by file name, so a row index names the same template in both windows. GUI thread.
#include <vector>

#include <wx/image.h>
#include <wx/string.h>

struct MenuTemplateEntry {
    wxString fileName;  // without folder and ".menu"
    wxString title;     // the template's own name, empty when it has none
    wxImage preview;    // full size; always valid
};

// Every template (zip archive or folder) of <menuTplDir>/menus with a readable preview, in
// sorted order; templates without one are left out. Nothing is written anywhere.
std::vector<MenuTemplateEntry> ListMenuTemplates(const wxString& menuTplDir);

// <menuTplDir>/menus/<fileName>.menu. Only the base name of `fileName` is used, so a name
// can never lead outside the templates folder.
wxString MenuTemplatePath(const wxString& menuTplDir, const wxString& fileName);

// The text between a path's last "/" and its last "." (the whole rest without a ".").
wxString MenuTemplateFileName(const wxString& path);

// <menuTplDir>/menus/000_nonemenu.jpg, the picture of the "no menu" choice.
wxString NoMenuPicturePath(const wxString& menuTplDir);

// A picture file read quietly: missing or unreadable gives an invalid image.
wxImage LoadPictureQuietly(const wxString& path);

// The folder a template preview may use for scratch files: the temporary folder's work
// folder, else the system's temporary folder; never the templates folder, which may be
// read-only.
wxString PreviewScratchFolder();

// `image` scaled to width x height; an invalid image or size gives an invalid image.
wxImage ScaledPicture(const wxImage& image, int width, int height);
