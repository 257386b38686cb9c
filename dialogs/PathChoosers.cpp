/*
 * Keeps the folder and file choosers as replaceable function-local statics, each starting as a
 * modal toolkit dialog. Set swaps in a new chooser and hands back the old one. ChooseFolder and
 * ChooseFile call whichever chooser is current, so a test's chooser answers in place of the user.
 */
#include "PathChoosers.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>

#include "Replaceable.h"

namespace {

bool ToolkitFolderChooser(wxWindow* parent, const wxString& prompt, long style, wxString* path) {
    wxDirDialog dialog(parent, prompt, wxEmptyString, style);
    // On cancel, *path is left unchanged and false is returned.
    if (dialog.ShowModal() != wxID_OK) return false;
    *path = dialog.GetPath();
    return true;
}

bool ToolkitFileChooser(wxWindow* parent, const wxString& message, const wxString& wildcard, wxString* path) {
    // The file must already exist; the dialog starts with no folder and no file name.
    wxFileDialog dialog(parent, message, wxEmptyString, wxEmptyString, wildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return false;
    *path = dialog.GetPath();
    return true;
}

Replaceable<FolderChooser>& CurrentFolderChooser() {
    // The static is built on first use, with the toolkit chooser as its starting value.
    static Replaceable<FolderChooser> chooser(ToolkitFolderChooser);
    return chooser;
}

Replaceable<FileChooser>& CurrentFileChooser() {
    static Replaceable<FileChooser> chooser(ToolkitFileChooser);
    return chooser;
}

}  // namespace

FolderChooser SetFolderChooser(FolderChooser chooser) { return CurrentFolderChooser().Set(std::move(chooser)); }

FileChooser SetFileChooser(FileChooser chooser) { return CurrentFileChooser().Set(std::move(chooser)); }

bool ChooseFolder(wxWindow* parent, const wxString& prompt, long style, wxString* path) {
    return (*CurrentFolderChooser())(parent, prompt, style, path);
}

bool ChooseFile(wxWindow* parent, const wxString& message, const wxString& wildcard, wxString* path) {
    return (*CurrentFileChooser())(parent, message, wildcard, path);
}
