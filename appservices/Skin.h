#pragma once
// Skins: the current skin folder (g_skinMgr) and the reader of its layout file
// "skin.ini", or its per-language variant such as "skin_DE.ini" (g_skinInfo).
// Main thread. Every read sees the layout file as it is then: a language change or an
// edited file takes effect on the next read. The parsed file is kept while its bytes stay
// the same, so a window that reads its layout key by key parses it once.
#include <memory>
#include <vector>

#include <wx/font.h>
#include <wx/string.h>

class CSkinItem;
using SkinItemArray = std::vector<CSkinItem*>;

class CSkinMgr {
public:
    CSkinMgr();
    virtual ~CSkinMgr();
    // Makes `folder` the current skin. Returns true (no registered item refuses).
    bool LoadSkin(const wxString& folder);

    wxString m_currentSkin;
    SkinItemArray m_items;
};

constexpr int kSkinValueLimit = 10000;
// The largest width or height a usable skin may give, in pixels (beyond any screen).
constexpr int kSkinSizeLimit = 8192;
// The largest font a skin may ask for, in points.
constexpr int kSkinMaxFontPoints = 72;
constexpr int kSkinMinFontPoints = 6;

class CSkinInfo {
public:
    explicit CSkinInfo(const wxString& folder);
    virtual ~CSkinInfo();

    // When the folder exists: stores it and returns whether its layout file sets [Main] Name.
    // Otherwise returns false and changes nothing. A folder whose layout file cannot be
    // used (none, or a width or height below 0 or above kSkinSizeLimit) is still taken,
    // but its values are the built-in default skin's (UsesDefaultLayout).
    bool Load(const wxString& folder);
    // Whether the values come from the default skin because the folder's layout file
    // cannot be used, and why ("skin.ini is missing", "MainDialog_Width=-5").
    bool UsesDefaultLayout() const { return m_defaultLayout; }
    const wxString& LayoutProblem() const { return m_layoutProblem; }
    wxString GetName();
    // The key's whole-number value in `section` ("Main" when empty), else `def`. Skin
    // values are sizes, positions and font sizes: a value beyond kSkinValueLimit either
    // way is held at the limit, so a damaged skin cannot ask the toolkit for absurd sizes.
    int GetInt(const wxString& key, int def, const wxString& section);

    wxString m_skinFolder;  // windows build their picture paths from it
    bool m_loaded = false;

private:
    struct ParsedLayout;
    wxString LayoutFile() const;
    // Why the layout file cannot be used; empty when it can.
    wxString FindLayoutProblem() const;
    bool ReadValue(const wxString& section, const wxString& key, wxString* value);

    std::unique_ptr<ParsedLayout> m_parsed;
    bool m_defaultLayout = false;
    wxString m_layoutProblem;
};

// The one font builder of the main window and every skinned dialog: the keys
// `prefix`FontSize, FontItatic, FontWeight and FontUnderline of `section` of g_skinInfo.
// The size key divided by 7 in points: the toolkit's normal size when that gives nothing,
// otherwise kept within kSkinMinFontPoints..kSkinMaxFontPoints, so no window measures a
// character 0 pixels wide. Italic and underlined when their keys are not 0 (underline only
// when `readUnderline`), bold above weight 600, light below 350. Missing keys take
// `defaultSize` and 0; without a skin every key takes its default.
wxFont SkinFont(const wxString& section, const wxString& prefix, int defaultSize, bool readUnderline = true);

extern CSkinMgr* g_skinMgr;
extern CSkinInfo* g_skinInfo;
