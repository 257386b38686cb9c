#pragma once
// The folder and file choosers the dialogs ask the user with. They are process-wide
// settings so that tests can answer them: the toolkit's native choosers cannot be driven
// without a user. Main thread only.
#include <functional>

#include <wx/string.h>

class wxWindow;

// Shows a folder chooser over `parent`; true with the confirmed folder in *path, false
// when the user left it without confirming. `style` is the toolkit's folder-chooser style.
using FolderChooser = std::function<bool(wxWindow* parent, const wxString& prompt, long style, wxString* path)>;
// Shows a file chooser for opening one file; true with the confirmed file in *path.
using FileChooser =
    std::function<bool(wxWindow* parent, const wxString& message, const wxString& wildcard, wxString* path)>;

// Replace the chooser and return the previous one; an empty function restores the
// toolkit's chooser.
FolderChooser SetFolderChooser(FolderChooser chooser);
FileChooser SetFileChooser(FileChooser chooser);

bool ChooseFolder(wxWindow* parent, const wxString& prompt, long style, wxString* path);
bool ChooseFile(wxWindow* parent, const wxString& message, const wxString& wildcard, wxString* path);
