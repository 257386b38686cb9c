#include "Language.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "AppPref.h"
#include "PlainFile.h"
#include "TextConversion.h"

QMBLanguage* g_language = nullptr;

const char* const QMBLanguage::CODEPAGETAG = "CODEPAGE=";
const char* const QMBLanguage::LANGTAG = "LANGUAGE=";
const char* const QMBLanguage::SUBLANGTAG = "SUBLANG=";
const char* const QMBLanguage::LANGCODETAG = "LANGCODE=";
const char* const QMBLanguage::REVISIONTAG = "REVISION=";
const char* const QMBLanguage::DEFAULT_LANG_SELECTION = "english";
const char* const QMBLanguage::m_strLangFileExt = ".lang";

QMBLanguage::QMBLanguage() = default;
QMBLanguage::~QMBLanguage() = default;

int QMBLanguage::Init(const wxString& baseFolder, const wxString& name) {
    m_baseFolder = baseFolder;
    m_languages.clear();
    SearchLanguageFiles();
    return SetLanguage(name);
}

void QMBLanguage::SearchLanguageFiles() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::path(m_baseFolder.utf8_string()) / "lang";
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        const std::string ext = m_strLangFileExt;
        if (file.size() < ext.size() || file.compare(file.size() - ext.size(), ext.size(), ext) != 0) continue;
        m_languages.push_back(LocalToWx(file.substr(0, file.size() - ext.size()).c_str()));
    }
    std::sort(m_languages.begin(), m_languages.end(),
              [](const wxString& a, const wxString& b) { return a.utf8_string() < b.utf8_string(); });
}

int QMBLanguage::SetLanguage(const wxString& name) {
    m_menuTable.clear();
    m_stringTable.clear();
    m_dialogTable.clear();
    m_englishStrings.clear();
    m_englishDialogs.clear();
    m_language = DEFAULT_LANG_SELECTION;
    if (std::find(m_languages.begin(), m_languages.end(), name) != m_languages.end()) m_language = name;
    // A partial or damaged translation must not leave a text blank (an empty menu item
    // even stops the toolkit): English, always shipped, stands in text by text. It is
    // read first so that the chosen file's own tags (its language code) are the ones kept.
    const wxString english = EnglishFileName();
    if (!name.IsSameAs(english, false) && ParseLanguageFile(english)) {
        m_englishStrings.swap(m_stringTable);
        m_englishDialogs.swap(m_dialogTable);
        m_menuTable.clear();
        m_langCode.clear();
    }
    // Without its file a language would leave every text of the program blank: English
    // stands in for it.
    if (!ParseLanguageFile(name)) ParseLanguageFile(english);
    return 1;
}

wxString QMBLanguage::EnglishFileName() const {
    for (const wxString& listed : m_languages)
        if (listed.IsSameAs(DEFAULT_LANG_SELECTION, false)) return listed;
    return "English";
}

// Says once per process that the language file at `path` is damaged: it is loaded again
// at every change of language (English behind each other one), and a repeated line would
// bury the one that matters. Main thread only, as loading is.
static void ReportDamagedFile(const std::string& path, const char* why) {
    static std::set<std::string> reported;
    if (!reported.insert(path).second) return;
    std::fprintf(stderr, "\nthe language file %s is damaged: %s.\n", path.c_str(), why);
}

bool QMBLanguage::ParseLanguageFile(const wxString& name) {
    // A name is a file name, never a path: "/" would reach outside the "lang" folder.
    if (name.Contains("/")) return false;
    const std::string path = (m_baseFolder + "/lang/" + name + m_strLangFileExt).utf8_string();
    if (!UsableAsPlainFile(path)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t entriesBefore = m_menuTable.size() + m_stringTable.size() + m_dialogTable.size();
    ParseLanguageText(bytes);
    // What it does hold is still used; the user learns why texts are missing.
    if (!platform::IsValidUTF8(bytes.data(), bytes.size()))
        ReportDamagedFile(path, "it is not UTF-8 text");
    else if (m_menuTable.size() + m_stringTable.size() + m_dialogTable.size() == entriesBefore)
        ReportDamagedFile(path, "it holds no texts");
    return true;
}

void QMBLanguage::ParseLanguageText(const std::string& bytes) {
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = bytes.size();
        ParseLine(LocalToWx(bytes.substr(pos, end - pos).c_str()));
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ++end;
        pos = end + 1;
    }
}

void QMBLanguage::TranslateTab(wxString& text) {
    text.Replace("/t", "\t");
    text.Replace("/n", "\n");
    text.Replace("/r", "\r");
}

static int LeadingNumber(const wxString& text) { return std::atoi(text.utf8_str()); }

void QMBLanguage::ParseLine(const wxString& rawLine) {
    wxString line = rawLine;
    TranslateTab(line);
    const int first = line.Find('#');
    if (first == wxNOT_FOUND) {
        if (line.StartsWith(CODEPAGETAG))
            m_codePage = LeadingNumber(line.Mid(strlen(CODEPAGETAG)));
        else if (line.StartsWith(LANGTAG))
            m_languageNumber = LeadingNumber(line.Mid(strlen(LANGTAG)));
        else if (line.StartsWith(SUBLANGTAG))
            m_subLanguage = LeadingNumber(line.Mid(strlen(SUBLANGTAG)));
        else if (line.StartsWith(LANGCODETAG))
            m_langCode = line.Mid(strlen(LANGCODETAG));
        return;
    }
    const int last = line.Find('#', true);
    ElementArray* table = &m_stringTable;
    int numberStart = first + 1;
    if (line.Find('M') == first + 1) {
        table = &m_menuTable;
        numberStart = first + 2;
    } else if (line.Find('D') == first + 1) {
        table = &m_dialogTable;
        numberStart = first + 2;
    }
    if (last < 3) return;
    const int firstQuote = line.Find('"');
    const int lastQuote = line.Find('"', true);
    if (firstQuote == wxNOT_FOUND || lastQuote < 3) return;

    unsigned long number = 0;
    const wxString field = numberStart < last ? line.Mid(numberStart, last - numberStart) : wxString();
    if (sscanf(field.utf8_str(), "%lx", &number) != 1) return;

    CLangElement element;
    element.number = static_cast<uint32_t>(number);
    element.text = firstQuote == lastQuote ? line.Mid(firstQuote + 1)
                                           : line.Mid(firstQuote + 1, lastQuote - firstQuote - 1);
    table->push_back(element);
}

// The first non-empty text of the number in the chosen table, else in the English one.
static wxString Lookup(const ElementArray& table, const ElementArray& english, unsigned long number) {
    for (const ElementArray* from : {&table, &english})
        for (const CLangElement& e : *from)
            if (e.number == number && !e.text.empty()) return e.text;
    return wxString();
}

wxString QMBLanguage::GetString(unsigned long number) const {
    return Lookup(m_stringTable, m_englishStrings, number);
}
wxString QMBLanguage::GetDialogString(unsigned long number) const {
    return Lookup(m_dialogTable, m_englishDialogs, number);
}

wxString QMBLanguage::GetLanguageString(unsigned long index) const {
    return index < m_languages.size() ? m_languages[index] : wxString();
}

wxString QMBLanguage::GetLangFilename(const QMBLanguage* language, const wxString& fileName, bool) {
    if (!language || language->m_langCode.empty()) return fileName;
    const int dot = fileName.Find('.', true);
    if (dot == wxNOT_FOUND) return fileName + "_" + language->m_langCode;
    return fileName.Left(dot) + "_" + language->m_langCode + fileName.Mid(dot);
}

wxString LangFormatList(const wxString& format, const std::vector<wxString>& arguments) {
    wxString out;
    size_t next = 0;
    for (size_t i = 0; i < format.length(); ++i) {
        if (format[i] == '%' && i + 1 < format.length()) {
            const wxUniChar c = format[i + 1];
            if (c == '%') {
                out += '%';
                ++i;
                continue;
            }
            if ((c == 's' || c == 'd') && next < arguments.size()) {
                out += arguments[next++];
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

wxString LangFormat(const wxString& format, const wxString& argument) { return LangFormatList(format, {argument}); }

wxString LangFormat(const wxString& format, long argument) {
    return LangFormatList(format, {wxString::Format("%ld", argument)});
}

// A text that no language file gives (a damaged or incomplete file, English too) still
// shows something: its number, as the code names it. An empty text would leave a control
// blank, and the toolkit refuses a menu item without one.
wxString LangText(unsigned long number) {
    if (!g_language) return wxString();
    const wxString text = g_language->GetString(number);
    return text.empty() ? wxString::Format("%lu", number) : text;
}

wxString LangDialogText(unsigned long number) {
    if (!g_language) return wxString();
    const wxString text = g_language->GetDialogString(number);
    return text.empty() ? wxString::Format("0x%lX", number) : text;
}
