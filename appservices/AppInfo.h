#pragma once
// The texts that name and describe the product in windows, from [LinkStuff].
#include <wx/string.h>

struct _AppInfo {
    wxString companyLongName;  // [LinkStuff] CompanyLongName
    wxString companyUrl;       // [LinkStuff] CompanyUrl
    wxString productTitle;     // always "Dorvo Mavelin"
    wxString supportEmail;     // [LinkStuff] SupportEMail
    wxString feedbackPage;     // [LinkStuff] FeedBack
    wxString copyright;        // [LinkStuff] CopyRight
    wxString productVersion;   // [LinkStuff] ProductVersion
    wxString helpPage;         // [LinkStuff] HtmlHelp, relative to Contents/Resources
};

extern const char* const PRODUCT_TITLE;  // "Dorvo Mavelin"

// Fills a fresh record from [LinkStuff] of g_pref's config.ini and stores it in g_pref.
// `languageCode` (0 English, 1 Japanese, 2 Chinese, 3 Deutsch) does not change what is
// filled. Main thread.
void InitAppInfo(unsigned int languageCode);

// The code InitAppInfo's callers pass for a language name.
unsigned int AppInfoLanguageCode(const wxString& languageName);
