#include "TextWrap.h"

#include <vector>

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/arrstr.h>
#include <wx/tokenzr.h>
#include <wx/window.h>

namespace {

// Characters of scripts written without blanks between words: a line may break after any
// of them.
bool BreaksAnywhere(wxUniChar c) {
    const unsigned long u = c.GetValue();
    return (u >= 0x2E80 && u <= 0x9FFF) ||   // CJK radicals, kana, punctuation, ideographs
           (u >= 0xAC00 && u <= 0xD7AF) ||   // Hangul syllables
           (u >= 0xF900 && u <= 0xFAFF) ||   // compatibility ideographs
           (u >= 0xFF00 && u <= 0xFFEF);     // full-width forms
}

// Punctuation that closes what comes before it and may not open a line.
bool ClosesLine(wxUniChar c) {
    static const wxString closing = wxString::FromUTF8("、。，．：；！？）」』】〉》〕”’・ー…,.:;!?)]}%");
    return closing.Find(c) != wxNOT_FOUND;
}

// Punctuation that opens what comes after it and may not end a line.
bool OpensLine(wxUniChar c) {
    static const wxString opening = wxString::FromUTF8("（「『【〈《〔“‘([{");
    return opening.Find(c) != wxNOT_FOUND;
}

// The pieces a line may break between: a word with the blanks after it, or one character
// of a blank-less script, each with the closing punctuation that follows it.
std::vector<wxString> Pieces(const wxString& line) {
    std::vector<wxString> pieces;
    wxString piece;
    for (size_t i = 0; i < line.length(); ++i) {
        const wxUniChar c = line[i];
        const bool next = i + 1 < line.length();
        piece += c;
        if (next && ClosesLine(line[i + 1])) continue;
        const bool breaksAfter =
            c == ' ' ? !(next && line[i + 1] == ' ')
                     : !OpensLine(c) && (BreaksAnywhere(c) || (next && BreaksAnywhere(line[i + 1])));
        if (breaksAfter) {
            pieces.push_back(piece);
            piece.clear();
        }
    }
    if (!piece.empty()) pieces.push_back(piece);
    return pieces;
}

}  // namespace

wxString WrapText(const wxString& text, int width, const std::function<int(const wxString&)>& textWidth) {
    wxString wrapped;
    const wxArrayString lines = wxStringTokenize(text, "\n", wxTOKEN_RET_EMPTY_ALL);
    for (size_t n = 0; n < lines.size(); ++n) {
        if (n > 0) wrapped += '\n';
        wxString current;
        for (const wxString& piece : Pieces(lines[n])) {
            wxString candidate = current + piece;
            if (current.empty() || textWidth(candidate.Strip(wxString::trailing)) <= width) {
                current = candidate;
            } else {
                wrapped += current.Strip(wxString::trailing) + '\n';
                current = piece;
            }
            // A piece wider than the whole width is broken between its characters.
            while (textWidth(current.Strip(wxString::trailing)) > width && current.length() > 1) {
                size_t fits = 1;
                while (fits + 1 < current.length() && textWidth(current.Left(fits + 1)) <= width) ++fits;
                wrapped += current.Left(fits) + '\n';
                current = current.Mid(fits);
            }
        }
        wrapped += current.Strip(wxString::trailing);
    }
    return wrapped;
}

wxString WrapText(const wxString& text, int width, wxDC& dc) {
    return WrapText(text, width, [&dc](const wxString& piece) { return dc.GetTextExtent(piece).x; });
}

wxString WrapText(const wxString& text, int width, wxWindow* window) {
    wxClientDC dc(window);
    dc.SetFont(window->GetFont());
    return WrapText(text, width, dc);
}

wxString WrapToFit(const wxString& text, const wxSize& box, const std::function<int(const wxString&)>& textWidth,
                   const std::function<int(const wxString&)>& lineHeight, bool* whole) {
    wxArrayString kept;
    int used = 0;
    *whole = true;
    bool cutInside = false;  // the last line kept stops short of the end of its own line
    for (const wxString& paragraph : wxStringTokenize(text, "\n", wxTOKEN_RET_EMPTY_ALL)) {
        wxArrayString lines = wxStringTokenize(WrapText(paragraph, box.x, textWidth), "\n", wxTOKEN_RET_EMPTY_ALL);
        if (lines.empty()) lines.push_back(wxString());
        for (size_t i = 0; i < lines.size() && *whole; ++i) {
            used += lineHeight(lines[i]);
            if (!kept.empty() && used > box.y) {
                *whole = false;
                cutInside = i > 0;
            } else {
                kept.push_back(lines[i]);
            }
        }
        if (!*whole) break;
    }
    if (cutInside) {
        // The mark that the line goes on stays within the width too.
        static const wxString more = wxString::FromUTF8("…");
        wxString& last = kept.back();
        while (!last.empty() && textWidth(last + more) > box.x) last.RemoveLast();
        last = last.Strip(wxString::trailing) + more;
    }
    return wxJoin(kept, '\n', '\0');
}

wxString WrapToFit(const wxString& text, wxWindow* label, bool* whole) {
    wxClientDC dc(label);
    dc.SetFont(label->GetFont());
    // An empty line is as high as any other.
    return WrapToFit(
        text, label->GetSize(), [&dc](const wxString& piece) { return dc.GetTextExtent(piece).x; },
        [&dc](const wxString& line) { return dc.GetTextExtent(line.empty() ? wxString("W") : line).y; }, whole);
}

wxSize DrawnTextSize(wxWindow* label) {
    wxClientDC dc(label);
    dc.SetFont(label->GetFont());
    return dc.GetMultiLineTextExtent(label->GetLabel());
}
