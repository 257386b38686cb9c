// The language files that ship beside the application: each one holds exactly the texts
// English has, is valid UTF-8, and keeps every printf conversion and line break of the
// English text in the same order, so a translated format takes the same arguments.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Language.h"
#include "test_bundle.h"

namespace {

// The names GetLanguageString must give, in this order; Read also loads each of these from
// resources/lang.
const char* const kShipped[] = {"Chinese(Simplified)", "Deutsch", "English", "Japanese"};

std::string LangDir() { return SourceDir() + "/resources/lang"; }

// An entry's key ("S7536", "DD860410", "M1": table marker and the number as written) and
// its text as it stands in the file, escapes untranslated.
using Entries = std::map<std::string, std::string>;

// One file read as text. It holds the raw bytes for the UTF-8 check, the entries by key, each key
// seen again, and the name=value lines that have no '#'.
struct LanguageFile {
    std::string bytes;
    Entries entries;
    std::vector<std::string> duplicates;
    std::map<std::string, std::string> header;
};

// Lines end at '\n', with a trailing '\r' dropped. A line with no '#' counts as a header line if
// it has '='. Otherwise the line needs two different '#' and two quotes, or it is skipped. The
// number lies between the first and last '#', and the text between the first and last quote, so
// quotes inside the text stay. M and D numbers keep their letter and get it again in front (MM1,
// DD860410); others get S.
LanguageFile Read(const std::string& name) {
    LanguageFile file;
    file.bytes = ReadWholeFile(LangDir() + "/" + name + ".lang");
    size_t start = 0;
    while (start < file.bytes.size()) {
        size_t end = file.bytes.find('\n', start);
        if (end == std::string::npos) end = file.bytes.size();
        std::string line = file.bytes.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find('#');
        if (first == std::string::npos) {
            const size_t eq = line.find('=');
            if (eq != std::string::npos) file.header[line.substr(0, eq)] = line.substr(eq + 1);
            continue;
        }
        const size_t last = line.rfind('#');
        const size_t open = line.find('"');
        const size_t close = line.rfind('"');
        if (last == first || open == std::string::npos || close == open) continue;
        std::string number = line.substr(first + 1, last - first - 1);
        const char marker = number[0] == 'M' || number[0] == 'D' ? number[0] : 'S';
        const std::string key = marker + number;
        // A repeated key is recorded, and the later text replaces the earlier one.
        if (file.entries.count(key)) file.duplicates.push_back(key);
        file.entries[key] = line.substr(open + 1, close - open - 1);
    }
    return file;
}

// The printf conversions of a format in order ("%d", "%s", "%lu"...), "%%" left out.
std::vector<std::string> Conversions(const std::string& text) {
    std::vector<std::string> found;
    // From each '%', the loop skips flag, width, precision and length characters; the next
    // character is the conversion. A '%' there, or a '%' at the very end, adds nothing, so
    // "%5.2lf%%" gives just "%5.2lf".
    for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at)) {
        size_t end = at + 1;
        while (end < text.size() && std::string("0123456789.-+ #lhz").find(text[end]) != std::string::npos) ++end;
        if (end < text.size() && text[end] != '%') found.push_back(text.substr(at, end - at + 1));
        at = end + 1;
    }
    return found;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    // Matches are counted without overlap, searching on from the end of each one.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

}  // namespace

TEST(ShippedLanguages, AllFourAreListedInOrder) {
    QMBLanguage lang;
    lang.Init(wxString::FromUTF8(SourceDir() + "/resources"), "English");
    ASSERT_EQ(std::size(kShipped), lang.m_languages.size());
    for (size_t i = 0; i < std::size(kShipped); ++i) EXPECT_EQ(kShipped[i], lang.GetLanguageString(i));
}

TEST(ShippedLanguages, EachHoldsExactlyTheEnglishTextsWithTheSameConversionsAndBreaks) {
    const LanguageFile english = Read("English");
    // The floor on English entries catches Read finding almost nothing, which would let the checks
    // below pass on near-empty sets.
    ASSERT_GT(english.entries.size(), 100u);
    for (const char* name : kShipped) {
        SCOPED_TRACE(name);
        LanguageFile file = Read(name);
        // FromUTF8 returns an empty string for bytes that are not valid UTF-8.
        EXPECT_FALSE(wxString::FromUTF8(file.bytes.data(), file.bytes.size()).empty()) << "not valid UTF-8";
        EXPECT_EQ("65001", file.header["CODEPAGE"]);
        EXPECT_TRUE(file.header.count("LANGUAGE") && file.header.count("SUBLANG") && file.header.count("LANGCODE"));
        EXPECT_TRUE(file.duplicates.empty()) << "first duplicate: " << (file.duplicates.empty() ? "" : file.duplicates[0]);
        // Every English key must exist with non-empty text, the same ordered conversions, and the
        // same counts of /n and /t. The loop after this one checks the other direction.
        for (const auto& [key, text] : english.entries) {
            const auto found = file.entries.find(key);
            if (found == file.entries.end()) {
                ADD_FAILURE() << key << " is missing";
                continue;
            }
            const std::string& translated = found->second;
            EXPECT_FALSE(translated.empty()) << key;
            EXPECT_EQ(Conversions(text), Conversions(translated)) << key << ": " << translated;
            EXPECT_EQ(Count(text, "/n"), Count(translated, "/n")) << key << ": " << translated;
            EXPECT_EQ(Count(text, "/t"), Count(translated, "/t")) << key << ": " << translated;
        }
        for (const auto& entry : file.entries)
            EXPECT_TRUE(english.entries.count(entry.first)) << entry.first << " is not in English.lang";
    }
}

TEST(ShippedLanguages, EachLoadsUnderItsOwnNameWithEveryText) {
    const LanguageFile english = Read("English");
    QMBLanguage lang;
    lang.Init(wxString::FromUTF8(SourceDir() + "/resources"), "English");
    for (const char* name : kShipped) {
        SCOPED_TRACE(name);
        lang.SetLanguage(name);
        EXPECT_EQ(name, lang.GetLanguage());
        for (const auto& entry : english.entries) {
            const char table = entry.first[0];
            // The first letter picks the table. S keys drop one character, and M and D keys drop
            // two, leaving the hexadecimal number: DD860410 gives 0x860410. D entries go to
            // GetDialogString, the rest to GetString.
            const unsigned long number = std::stoul(entry.first.substr(table == 'S' ? 1 : 2), nullptr, 16);
            const wxString text = table == 'D' ? lang.GetDialogString(number) : lang.GetString(number);
            EXPECT_FALSE(text.empty()) << entry.first;
        }
    }
}
