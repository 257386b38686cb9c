#pragma once
// Running the menu editor for the main window. GUI thread.
#include <wx/bitmap.h>
#include <wx/string.h>

#include "MenuChoices.h"

class wxWindow;

// Opens the menu editor over `parent` with `choices`, the template panel's selected row
// (-1 for none) preselected. On OK the edited choices are taken into `choices` and the
// editor's 227 x 171 result picture into *resultPicture (when not null), and true is
// returned; any other end leaves both untouched and returns false.
bool EditMenuChoices(wxWindow* parent, int selectedTemplate, MenuChoices& choices, wxBitmap* resultPicture);

// The editor's results taken in as the main window takes them: the template, or the
// "no menu" picture's path without one; music, colour and background paths only while
// their option is on; the title text always.
void TakeMenuEditResults(const MenuChoices& result, const wxString& menuTplDir, MenuChoices& choices);
