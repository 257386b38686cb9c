/*
 * Fills the product's naming texts from the [LinkStuff] section of g_pref's settings, each empty
 * when missing, and adds the fixed title. The record is then handed to g_pref, which keeps its own
 * copy. Nothing happens while g_pref is null.
 */
#include "AppInfo.h"

#include "AppPref.h"

const char* const PRODUCT_TITLE = "Dorvo Mavelin";

unsigned int AppInfoLanguageCode(const wxString& languageName) {
    const wxString lower = languageName.Lower();
    // Matched by case-insensitive prefix, so "Chinese (Traditional)" gives 2; any other name, an
    // empty one too, gives 0.
    if (lower.StartsWith("chinese")) return 2;
    if (lower.StartsWith("japanese")) return 1;
    if (lower.StartsWith("deutsch")) return 3;
    return 0;
}

void InitAppInfo(unsigned int /*languageCode*/) {
    if (!g_pref) return;
    const wxString section = "LinkStuff";
    _AppInfo info;
    info.companyLongName = g_pref->GetString("CompanyLongName", section, wxEmptyString);
    info.companyUrl = g_pref->GetString("CompanyUrl", section, wxEmptyString);
    info.supportEmail = g_pref->GetString("SupportEMail", section, wxEmptyString);
    info.feedbackPage = g_pref->GetString("FeedBack", section, wxEmptyString);
    info.copyright = g_pref->GetString("CopyRight", section, wxEmptyString);
    info.productVersion = g_pref->GetString("ProductVersion", section, wxEmptyString);
    info.helpPage = g_pref->GetString("HtmlHelp", section, wxEmptyString);
    info.productTitle = PRODUCT_TITLE;
    g_pref->SetAppInfo(&info);
}
