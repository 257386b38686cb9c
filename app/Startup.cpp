#include "Startup.h"

#include <algorithm>

#include <wx/image.h>
#include <wx/intl.h>
#include <wx/uilocale.h>

#include <wx/dcclient.h>

#include "AppInfo.h"
#include "AppPref.h"
#include "Language.h"
#include "DVDCopyConfig.h"
#include "EffectText.h"
#include "MainDialog.h"
#include "MessageBox.h"
#include "Skin.h"
#include "UserFolders.h"

wxString ChooseStartLanguage(int lang, const std::vector<wxString>& available) {
    // Judged by the language's code, so every regional variant counts ("ja_JP" as much as
    // "ja"); Chinese counts only in its simplified script.
    const wxLanguageInfo* info = lang > wxLANGUAGE_UNKNOWN ? wxLocale::GetLanguageInfo(lang) : nullptr;
    const wxString code = info ? info->CanonicalName : wxString();
    wxString chosen = "English";
    if (code == "zh" || code.StartsWith("zh_CN") || code.StartsWith("zh_SG") || code.StartsWith("zh_Hans"))
        chosen = "Chinese(Simplified)";
    else if (code == "ja" || code.StartsWith("ja_"))
        chosen = "Japanese";
    else if (code == "de" || code.StartsWith("de_"))
        chosen = "Deutsch";
    if (std::find(available.begin(), available.end(), chosen) == available.end()) chosen = "English";
    return chosen;
}

int SystemLanguage() {
    const int lang = wxLocale::GetSystemLanguage();
    if (lang != wxLANGUAGE_UNKNOWN && lang != wxLANGUAGE_DEFAULT) return lang;
    // The toolkit names the system's language only when that locale is installed; the
    // language the user asked for in the environment is still the one to start in.
    for (const wxString& tag : wxUILocale::GetPreferredUILanguages())
        if (const wxLanguageInfo* info = wxUILocale::FindLanguageInfo(tag)) return info->Language;
    return wxLANGUAGE_UNKNOWN;
}

static const wxString SETTINGS = "DVDConfig";

bool RunStartup(const char* exePath, wxString* error) {
    // The toolkit always has its BMP handler, and a second start-up in one process (tests)
    // finds the others too: a handler is added only where its type has none.
    auto add = [](wxImageHandler* handler) {
        if (wxImage::FindHandler(handler->GetType()))
            delete handler;
        else
            wxImage::AddHandler(handler);
    };
    add(new wxPNGHandler);
    add(new wxJPEGHandler);
    add(new wxICOHandler);
    add(new wxGIFHandler);
    add(new wxBMPHandler);

    g_pref = new CAppPref(exePath);
    wxString language = g_pref->GetString("language", SETTINGS, wxEmptyString);
    if (!g_pref->RunFolderMade()) {
        *error = "The work folder for this run cannot be made in " + wxString::FromUTF8(RuntimeParentFolder());
        return false;
    }
    if (!g_pref->WorkFileNamesFit()) {
        *error = "The application folder path is too long: " + g_pref->GetAppDir();
        return false;
    }
    if (language.Left(9).Lower() == "undifined") {
        QMBLanguage probe;
        probe.Init(g_pref->GetAppLangDir(), wxEmptyString);
        g_pref->PutString("language", ChooseStartLanguage(SystemLanguage(), probe.m_languages),
                          SETTINGS);
        delete g_pref;
        g_pref = new CAppPref(exePath);
        language = g_pref->GetString("language", SETTINGS, wxEmptyString);
    }

    g_language = new QMBLanguage;
    g_language->Init(g_pref->GetAppLangDir(), language);
    language = g_language->GetLanguage();
    InitAppInfo(AppInfoLanguageCode(language));

    g_skinMgr = new CSkinMgr;
    return true;
}

wxString UnusableSkinMessage() {
    if (!g_skinInfo || !g_skinInfo->UsesDefaultLayout()) return wxString();
    constexpr unsigned long kUnusableSkinText = 30306;
    return LangFormatList(LangText(kUnusableSkinText), {g_skinInfo->m_skinFolder, g_skinInfo->LayoutProblem()});
}

CMainDialog* OpenMainWindow() {
    auto* window = new CMainDialog(nullptr, ID_MAIN_DIALOG, g_pref->GetAppInfo()->productTitle, wxDefaultPosition,
                                   wxSize(60, 6), CMainDialog::kSkinnedFrameStyle);
    g_MainDC = new wxClientDC(window);
    window->Show(true);
    // What runs of ours that were killed on the way left in the temporary folder goes.
    CDVDCopyConfig::g_config.SweepEndedBuilds();
    const wxString skinMessage = UnusableSkinMessage();
    if (!skinMessage.empty())
        window->CallAfter([window, skinMessage] { varn_ShowMessageBox(window, skinMessage, wxEmptyString, wxOK); });
    return window;
}
