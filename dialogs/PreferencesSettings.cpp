/*
 * Turns [DVDConfig] texts into what the preferences dialog shows, and a quality position back into
 * its word, with pure functions. Texts that are missing, malformed or out of range fall back to a
 * fixed entry or number instead of failing.
 */
#include "PreferencesSettings.h"

#include <algorithm>
#include <cstdlib>

#include <wx/string.h>

#include "SettingWords.h"

namespace {
constexpr long kMenuSecondsLeast = 0, kMenuSecondsMost = 20;
}  // namespace

// Uses strtol in base 10, so leading blanks and a sign are read: "12abc" gives 12, and "abc" or ""
// gives 0.
long LeadingInteger(const wxString& text) { return std::strtol(text.utf8_str(), nullptr, 10); }

wxString QualityWord(int index) { return index >= 0 && index < 3 ? kQualityWords[index] : kQualityWords[0]; }

int QualityIndex(const wxString& stored) { return std::max(0, WordPosition(kQualityWords, stored)); }

wxArrayString MenuSecondsChoices() {
    wxArrayString choices;
    for (long seconds = kMenuSecondsMost; seconds >= kMenuSecondsLeast; --seconds)
        choices.Add(wxString::Format("%ld", seconds));
    return choices;
}

int MenuSecondsUsed(const wxString& stored) {
    return static_cast<int>(std::clamp(LeadingInteger(stored), kMenuSecondsLeast, kMenuSecondsMost));
}

wxString ChoiceShown(const char* key, const wxString& stored) {
    if (stored.empty() || wxString(key) != "durationseconds") return stored;
    return wxString::Format("%d", MenuSecondsUsed(stored));
}

int ChapterMinutesStart(const wxString& stored) {
    long minutes = 0;
    if (!stored.Strip(wxString::both).ToLong(&minutes) || minutes < 1 || minutes > 120) return 1;
    return static_cast<int>(minutes);
}
