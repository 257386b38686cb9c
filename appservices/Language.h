#pragma once
// Language tables: every visible text is fetched by number from a language file
// "<base>/lang/<name>.lang" (UTF-8). Loading runs on the main thread; lookups may run on
// worker threads while no SetLanguage is under way.
#include <cstdint>
#include <string>
#include <vector>

#include <wx/object.h>
#include <wx/string.h>

struct CLangElement {
    uint32_t number = 0;
    wxString text;
};

using ElementArray = std::vector<CLangElement>;
using myStringArray = std::vector<wxString>;

class QMBLanguage : public wxObject {
public:
    static const char* const CODEPAGETAG;   // "CODEPAGE="
    static const char* const LANGTAG;       // "LANGUAGE="
    static const char* const SUBLANGTAG;    // "SUBLANG="
    static const char* const LANGCODETAG;   // "LANGCODE="
    static const char* const REVISIONTAG;   // "REVISION="
    static const char* const DEFAULT_LANG_SELECTION;  // "english"
    static const char* const m_strLangFileExt;        // ".lang"

    QMBLanguage();
    ~QMBLanguage() override;

    // Lists the language files under `baseFolder`/lang and loads `name`. Returns 1.
    int Init(const wxString& baseFolder, const wxString& name);
    // Loads `name` (always returns 1). The selected language becomes `name` when it is
    // listed, else "english". The file of `name` is loaded; when it cannot be read, the
    // English file is loaded in its place; any other language also loads English behind it.
    int SetLanguage(const wxString& name);

    // The text of a number; where the chosen file has none (or an empty one), the English
    // file's; empty only when neither has it.
    wxString GetString(unsigned long number) const;        // string table
    wxString GetDialogString(unsigned long number) const;  // dialog table
    wxString GetLanguage() const { return m_language; }
    // The index-th available language (sorted); index must be below m_languages.size().
    wxString GetLanguageString(unsigned long index) const;
    const wxString& GetLanguageCode() const { return m_langCode; }

    // "<dir>/skin.ini" with code DE gives "<dir>/skin_DE.ini"; unchanged without a code.
    static wxString GetLangFilename(const QMBLanguage* language, const wxString& fileName, bool unused = false);
    // "/t", "/n" and "/r" to tab, line feed and carriage return, in that order.
    static void TranslateTab(wxString& text);

    // False when `name` is a path or its file cannot be read. A file that is not UTF-8
    // text or holds no texts is named on standard error, once per process.
    bool ParseLanguageFile(const wxString& name);
    void SearchLanguageFiles();
    // Adds the entries of a language file's contents to the tables.
    void ParseLanguageText(const std::string& bytes);

    myStringArray m_languages;  // available languages, sorted

private:
    void ParseLine(const wxString& line);
    // The listed language whose name is "english" in any case, else "English".
    wxString EnglishFileName() const;

    wxString m_language;
    ElementArray m_menuTable;
    ElementArray m_stringTable;
    ElementArray m_dialogTable;
    // The English texts behind a language other than English (empty for English itself).
    ElementArray m_englishStrings;
    ElementArray m_englishDialogs;
    wxString m_baseFolder;
    int m_codePage = 0;
    int m_subLanguage = 0;
    int m_languageNumber = 0;
    wxString m_langCode;
};

extern QMBLanguage* g_language;

// The text `number` of g_language's string table or, where no language file gives it,
// the number itself ("30021"): never empty while there is a language, so every window
// takes its texts from here. Empty without g_language.
wxString LangText(unsigned long number);
// The same from the dialog table; a missing text shows its number as "0x860410".
wxString LangDialogText(unsigned long number);

// A language text used as a format gets only the conversion it is meant for: the first
// "%s" (or "%d") is replaced by the argument and "%%" becomes "%"; any other "%" sequence
// stays as text, so a damaged language file cannot break the program.
wxString LangFormat(const wxString& format, const wxString& argument);
wxString LangFormat(const wxString& format, long argument);
// The same for several arguments: each "%s" or "%d", in order, takes the next text; the
// numbers are formatted by the caller.
wxString LangFormatList(const wxString& format, const std::vector<wxString>& arguments);
