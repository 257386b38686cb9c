#include "Skin.h"

#include <algorithm>
#include <mutex>

#include <wx/fileconf.h>
#include <wx/filefn.h>

#include "ConfigFile.h"

#include "Language.h"

extern const char* const kDefaultSkinLayout;  // the shipped Default/skin.ini, built in

CSkinMgr* g_skinMgr = nullptr;
CSkinInfo* g_skinInfo = nullptr;

CSkinMgr::CSkinMgr() = default;
CSkinMgr::~CSkinMgr() = default;

bool CSkinMgr::LoadSkin(const wxString& folder) {
    m_currentSkin = folder;
    return true;
}

// The layout file last read: its path, its bytes and what they parse to.
struct CSkinInfo::ParsedLayout {
    std::mutex lock;
    bool filled = false;
    wxString path;
    std::string bytes;
    std::unique_ptr<wxFileConfig> config;
};

CSkinInfo::CSkinInfo(const wxString& folder) : m_parsed(std::make_unique<ParsedLayout>()) { Load(folder); }
CSkinInfo::~CSkinInfo() = default;

bool CSkinInfo::Load(const wxString& folder) {
    if (!wxDirExists(folder)) return false;
    m_skinFolder = folder;
    m_defaultLayout = false;
    m_loaded = !GetName().empty();
    // A window laid out from no sizes, or absurd ones, is only a menu bar: the default
    // skin's values stand in for the whole layout, and the start-up tells the user why.
    m_layoutProblem = FindLayoutProblem();
    m_defaultLayout = !m_layoutProblem.empty();
    return m_loaded;
}

namespace {

// Widths and heights by the names skins give them ("..._Width", "..._heigth",
// "ProgressDlgW", "WaitDlgSizeH").
bool IsSizeKey(const wxString& key) {
    const wxString lower = key.Lower();
    for (const char* word : {"width", "height", "heigth", "higth"})
        if (lower.Contains(word)) return true;
    for (const char* end : {"dlgw", "dlgh", "sizew", "sizeh", "btnw", "btnh"})
        if (lower.EndsWith(end)) return true;
    return false;
}

}  // namespace

wxString CSkinInfo::FindLayoutProblem() const {
    const wxString file = LayoutFile();
    const std::string bytes = ReadConfigBytes(file);
    if (bytes.empty()) return file.AfterLast('/') + " is missing or empty";
    std::unique_ptr<wxFileConfig> config = ParseConfigBytes(bytes);
    wxString group;
    long groupCookie = 0;
    for (bool more = config->GetFirstGroup(group, groupCookie); more; more = config->GetNextGroup(group, groupCookie)) {
        config->SetPath("/" + group);
        wxString key;
        long cookie = 0;
        for (bool entry = config->GetFirstEntry(key, cookie); entry; entry = config->GetNextEntry(key, cookie)) {
            long number = 0;
            wxString value = config->Read(key, wxString());
            value.Trim(true).Trim(false);
            if (IsSizeKey(key) && value.ToLong(&number) && (number < 0 || number > kSkinSizeLimit))
                return "[" + group + "] " + key + "=" + value;
        }
        config->SetPath("/");
    }
    return wxString();
}

wxString CSkinInfo::LayoutFile() const {
    const wxString plain = m_skinFolder + "/skin.ini";
    if (g_language) {
        const wxString variant = QMBLanguage::GetLangFilename(g_language, plain);
        if (variant != plain && wxFileExists(variant)) return variant;
    }
    return plain;
}

bool CSkinInfo::ReadValue(const wxString& section, const wxString& key, wxString* value) {
    const wxString file = m_defaultLayout ? wxString("(built-in default skin)") : LayoutFile();
    // Reading the bytes costs little next to parsing them, and unlike a file's times it
    // cannot miss a change.
    std::string bytes = m_defaultLayout ? std::string(kDefaultSkinLayout) : ReadConfigBytes(file);
    std::lock_guard<std::mutex> hold(m_parsed->lock);
    ParsedLayout& parsed = *m_parsed;
    if (!parsed.filled || parsed.path != file || parsed.bytes != bytes) {
        parsed.config = ParseConfigBytes(bytes);
        parsed.path = file;
        parsed.bytes = std::move(bytes);
        parsed.filled = true;
    }
    parsed.config->SetPath("/" + (section.empty() ? wxString("Main") : section));
    return parsed.config->Read(key, value);
}

wxString CSkinInfo::GetName() {
    wxString name;
    return ReadValue("Main", "Name", &name) ? name : wxString();
}

int CSkinInfo::GetInt(const wxString& key, int def, const wxString& section) {
    wxString value;
    const bool found = ReadValue(section, key, &value);
    long number = 0;
    value.Trim(true).Trim(false);
    if (!found || !value.ToLong(&number)) return def;
    return static_cast<int>(std::clamp<long>(number, -kSkinValueLimit, kSkinValueLimit));
}

wxFont SkinFont(const wxString& section, const wxString& prefix, int defaultSize, bool readUnderline) {
    auto key = [&](const char* name, int def) {
        return g_skinInfo ? g_skinInfo->GetInt(prefix + name, def, section) : def;
    };
    int points = key("FontSize", defaultSize) / 7;
    if (points <= 0) points = wxNORMAL_FONT->GetPointSize();
    // A damaged skin must not ask for a font the toolkit refuses (it asserts), nor for one
    // so small that a character measures 0 pixels and a layout divides by it.
    points = std::clamp(points, kSkinMinFontPoints, kSkinMaxFontPoints);
    const int weight = key("FontWeight", 0);
    const wxFontWeight fontWeight = weight > 600   ? wxFONTWEIGHT_BOLD
                                    : weight < 350 ? wxFONTWEIGHT_LIGHT
                                                   : wxFONTWEIGHT_NORMAL;
    const wxFontStyle style = key("FontItatic", 0) != 0 ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL;
    const bool underlined = readUnderline && key("FontUnderline", 0) != 0;
    return wxFont(points, wxFONTFAMILY_DEFAULT, style, fontWeight, underlined);
}
