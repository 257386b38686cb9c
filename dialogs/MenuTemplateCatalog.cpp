/*
 * Finds the installed menu templates and builds the paths, names and pictures that the template
 * panel and the menu editor share. ListMenuTemplates sorts the "*.menu" names, turns each one into
 * a bare file name and then back into a path, and reads each template's preview and title through
 * CMenuTpl in a scratch folder.
 */
#include "MenuTemplateCatalog.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <memory>

#include "DVDCopyConfig.h"
#include "MenuTpl.h"

namespace {

// Every "*.menu" name of the folder, files and folders alike: a template may be either.
std::vector<wxString> SortedTemplateNames(const wxString& menusFolder) {
    std::vector<wxString> names;
    // wxLogNull keeps a missing or unreadable folder from raising a log message; such a folder
    // simply gives an empty list.
    wxLogNull quiet;
    wxDir dir(menusFolder);
    if (!dir.IsOpened()) return names;
    wxString name;
    for (bool more = dir.GetFirst(&name, "*.menu", wxDIR_FILES | wxDIR_DIRS); more; more = dir.GetNext(&name))
        names.push_back(name);
    // The listing's order is whatever the file system keeps; rows must not depend on it.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::vector<MenuTemplateEntry> ListMenuTemplates(const wxString& menuTplDir) {
    std::vector<MenuTemplateEntry> entries;
    const wxString scratch = PreviewScratchFolder();
    for (const wxString& name : SortedTemplateNames(menuTplDir + "/menus")) {
        const wxString fileName = MenuTemplateFileName(name);
        const wxString path = MenuTemplatePath(menuTplDir, fileName);
        // The buffer starts zero-filled, so a template that writes no title gets an empty title.
        char title[1024] = {0};
        std::unique_ptr<wxImage> picture(
            CMenuTpl::GetPreviewImage(scratch, path.utf8_str(), title, sizeof title, nullptr, 0));
        // unique_ptr frees the returned image. A null or invalid preview leaves the template out,
        // so later rows shift up by one.
        if (!picture || !picture->IsOk()) continue;
        entries.push_back({fileName, wxString::FromUTF8(title), *picture});
    }
    return entries;
}

wxString MenuTemplatePath(const wxString& menuTplDir, const wxString& fileName) {
    // Example: "sub/intro" becomes "intro", which gives <menuTplDir>/menus/intro.menu.
    const wxString base = fileName.AfterLast('/');
    return menuTplDir + "/menus/" + base + ".menu";
}

wxString MenuTemplateFileName(const wxString& path) {
    const wxString name = path.AfterLast('/');
    // Example: "a/b.c.menu" gives "b.c", and "a/intro" gives "intro".
    return name.Contains(".") ? name.BeforeLast('.') : name;
}

wxString NoMenuPicturePath(const wxString& menuTplDir) { return menuTplDir + "/menus/000_nonemenu.jpg"; }

wxImage LoadPictureQuietly(const wxString& path) {
    wxLogNull quiet;
    wxImage image;
    // The existence check means a missing file returns the empty, invalid image without trying to
    // load it.
    if (wxFileName::FileExists(path)) image.LoadFile(path, wxBITMAP_TYPE_ANY);
    return image;
}

wxString PreviewScratchFolder() {
    const wxString work = wxString::FromUTF8(CDVDCopyConfig::g_config.GetVidconvertDirectory().c_str());
    // The configured work folder is used only when it is set and exists; otherwise the system's
    // temporary folder is used.
    if (!work.empty() && wxFileName::DirExists(work)) return work;
    return wxFileName::GetTempDir();
}

wxImage ScaledPicture(const wxImage& image, int width, int height) {
    if (!image.IsOk() || width <= 0 || height <= 0) return wxImage();
    // The aspect ratio is not kept: 640 x 360 scaled to 93 x 70 is stretched to exactly 93 x 70.
    return image.Scale(width, height, wxIMAGE_QUALITY_HIGH);
}
