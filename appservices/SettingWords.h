#pragma once
// The words config.ini stores for two of the build's settings ([DVDConfig]), in the order
// the windows offer them; that order is also the one of the build's values they stand for.
#include <cstddef>

#include <wx/arrstr.h>
#include <wx/string.h>

// "videoquality": VIDEO_QUALITY_HIGH, _MEDIUM, _LOW.
inline constexpr const char* kQualityWords[] = {"High", "Medium", "Low"};
// "resizemethod", and the label of a title's row in the title list: how its picture is
// fitted, VIDEO_ZOOM_LETTERBOX, _PAN_SCAN, _RESIZE.
inline constexpr const char* kFitWords[] = {"Letterbox", "Pan and Scan", "Full Screen"};

// The position of `word` in `words` (exact match); -1 when it is none of them.
template <size_t N>
int WordPosition(const char* const (&words)[N], const wxString& word) {
    for (size_t i = 0; i < N; ++i)
        if (word == words[i]) return static_cast<int>(i);
    return -1;
}

template <size_t N>
wxArrayString WordList(const char* const (&words)[N]) {
    wxArrayString list;
    for (const char* word : words) list.Add(word);
    return list;
}
