#pragma once
// The start-up steps that come before the main window: settings, first-run language
// choice, language tables, application information and the skin manager. Main thread.
#include <vector>

#include <wx/string.h>

// The language a first run writes into config.ini: "Chinese(Simplified)", "Japanese" or
// "Deutsch" for those system languages, else "English" - and "English" whenever the
// chosen language has no file among `available`, so no one starts with empty texts.
wxString ChooseStartLanguage(int wxSystemLanguage, const std::vector<wxString>& available);
// The system's language as a toolkit language number (wxLANGUAGE_UNKNOWN when none is
// set): the toolkit's answer, else the first language the environment asks for.
int SystemLanguage();

// Creates g_pref from `exePath`, makes the first-run language choice, loads g_language,
// fills the application information and creates g_skinMgr. On failure returns false with
// a message for the user in *error.
bool RunStartup(const char* exePath, wxString* error);

// The message telling the user that the skin's layout cannot be used and the default
// skin's values stand in (a language text naming the skin and the reason); empty when the
// skin's own layout is in use. Needs g_skinInfo (made with the main window).
wxString UnusableSkinMessage();

class CMainDialog;
// The start-up steps from the main window on: creates the main window (id 131, captioned
// with the product title), g_MainDC on it, shows it, and then removes the build folders
// that ended runs left in the temporary folder; once the window is up, an unusable skin
// is told. Needs RunStartup first.
CMainDialog* OpenMainWindow();
