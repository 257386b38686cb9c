#include "PreferencesSettings.h"

#include <algorithm>
#include <cstdlib>

#include "SettingWords.h"

long LeadingInteger(const wxString& text) { return std::strtol(text.utf8_str(), nullptr, 10); }

wxString QualityWord(int index) { return index >= 0 && index < 3 ? kQualityWords[index] : kQualityWords[0]; }

int QualityIndex(const wxString& stored) { return std::max(0, WordPosition(kQualityWords, stored)); }

wxArrayString MenuSecondsChoices() {
    wxArrayString choices;
    for (int seconds = 20; seconds >= 0; --seconds) choices.Add(wxString::Format("%d", seconds));
    return choices;
}

int ChapterMinutesStart(const wxString& stored) {
    long minutes = 0;
    if (!stored.Strip(wxString::both).ToLong(&minutes) || minutes < 1 || minutes > 120) return 1;
    return static_cast<int>(minutes);
}
