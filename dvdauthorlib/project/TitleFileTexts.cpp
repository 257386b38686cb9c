/*
 * Derives the title list's text fields from a title's path and its file's modification time. Each
 * function reads only the path and writes one field.
 */
#include "TitleFileTexts.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include <wx/filefn.h>
#include <wx/log.h>

#include "TitleFile.h"

void TitleFileSetDisplayName(TitleFile* title) {
    const char* path = title->path.c_str();
    const char* slash = std::strrchr(path, '/');
    const char* dot = std::strrchr(path, '.');
    const char* start = slash ? slash + 1 : path;
    std::string name(start);
    // A dot before the start of the name lies in a folder. In /a.b/clip the dot comes before
    // "clip", so nothing is cut.
    if (dot && dot >= start) name.resize(dot - start);
    title->displayName = name.c_str();
}

void TitleFileSetType(TitleFile* title) {
    const char* dot = std::strrchr(title->path.c_str(), '.');
    if (!dot) return;
    std::string type(dot + 1);
    // A path ending in "." gives an empty string, whose terminating null ends the loop at once.
    TitleTextToUpper(&type[0]);
    title->type = type.c_str();
}

void TitleFileSetCreateTime(TitleFile* title) {
    time_t when;
    {
        // A file that cannot be read is an empty time text, not an error box.
        wxLogNull quiet;
        when = wxFileModificationTime(wxString::FromUTF8(title->path.c_str()));
    }
    // The toolkit answers -1 for a file it cannot read; 0 is its "unknown" too.
    if (when == 0 || when == static_cast<time_t>(-1)) return;
    struct tm t;
    // A failed conversion leaves timeText as it was.
    if (!gmtime_r(&when, &t)) return;
    char text[80];
    // tm_year counts from 1900 and tm_mon from 0, hence the additions. Minutes and seconds are
    // padded to two digits, the other fields are not.
    std::snprintf(text, sizeof text, "%d-%d-%d %d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    title->timeText = text;
}

char* TitleTextToUpper(char* text) {
    if (!text) return text;
    // The cast keeps bytes above 127 out of toupper's negative, undefined range.
    for (char* p = text; *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    return text;
}
