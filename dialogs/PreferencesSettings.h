#pragma once
// How the preferences dialog reads and writes its settings texts. Pure functions.
#include <wx/arrstr.h>
#include <wx/string.h>

// The whole number at the start of the text, as C's atoi reads it; 0 when there is none.
long LeadingInteger(const wxString& text);

// "videoquality" is written by position whatever the labels say: "High", "Medium", "Low".
wxString QualityWord(int index);
// The position of the stored word (exact match); 0 when it matches none.
int QualityIndex(const wxString& stored);

// The menu-duration choices: "20" down to "0".
wxArrayString MenuSecondsChoices();
// The motion-menu length a build uses for the stored text: its leading number kept
// within the choices (0 to 20), so a length written by hand cannot break the menu.
int MenuSecondsUsed(const wxString& stored);
// The entry a choice shows for the stored text of its [DVDConfig] key: the text itself,
// but for "durationseconds" the length a build uses (none when nothing is stored).
wxString ChoiceShown(const char* key, const wxString& stored);

// The number the chapter-interval field starts from: the stored number within 1..120,
// else 1.
int ChapterMinutesStart(const wxString& stored);
