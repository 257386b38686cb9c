#pragma once
// Skins: the current skin folder (g_skinMgr) and the reader of its layout file
// "skin.ini", or its per-language variant such as "skin_DE.ini" (g_skinInfo).
// Main thread. Nothing is cached: every read parses the file anew, so a language change
// takes effect on the next read.
#include <vector>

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

class CSkinInfo {
public:
    explicit CSkinInfo(const wxString& folder);
    virtual ~CSkinInfo();

    // When the folder exists: stores it and returns whether [Main] Name is set.
    // Otherwise returns false and changes nothing.
    bool Load(const wxString& folder);
    wxString GetName();
    // The key's whole-number value in `section` ("Main" when empty), else `def`.
    int GetInt(const wxString& key, int def, const wxString& section);

    wxString m_skinFolder;  // windows build their picture paths from it
    bool m_loaded = false;

private:
    wxString LayoutFile() const;
};

extern CSkinMgr* g_skinMgr;
extern CSkinInfo* g_skinInfo;
