// The window's language-dependent texts and the two ways the language changes while the
// window is open: the Language menu and the preferences (EVT_LANGUAGE_CHANGED).
#include "MainDialog.h"

#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/stattext.h>

#include "AButton.h"
#include "AboutDlg.h"
#include "AppInfo.h"
#include "AppPref.h"
#include "Language.h"

static wxString Text(unsigned long number) { return g_language ? g_language->GetString(number) : wxString(); }

namespace {
struct ItemText {
    int id;
    unsigned long text;
};
const ItemText kMenuItemTexts[] = {
    {ID_MENU_ADD_FILE, 30021},    {ID_MENU_ADD_FOLDER, 30022}, {ID_MENU_UP, 30023},
    {ID_MENU_DOWN, 30024},        {ID_MENU_REMOVE, 30025},     {ID_MENU_CLEAR, 30026},
    {ID_MENU_SELECT_ALL, 30027},  {ID_MENU_INVERT, 30028},     {ID_MENU_BURN, 30029},
    {ID_MENU_BURN_ISO, 30047},    {ID_MENU_BURN_FOLDER, 30048}, {ID_MENU_LANGUAGE, 30030},
    {ID_MENU_HELP, 30038},        {ID_MENU_FEEDBACK, 30041},   {wxID_PREFERENCES, CMainDialog::PREFERENCES_TEXT},
    {wxID_EXIT, CMainDialog::QUIT_TEXT},
};
const unsigned long kMenuTitles[] = {30049, 30042, 30043, 30044, 30038};
const unsigned long kColumnHeaders[] = {30050, 30051, 30052, 30053, 30054};
}  // namespace

wxString CMainDialog::AboutItemText() {
    return Text(CAboutDlg::CAPTION_TEXT) + " " + (g_pref ? g_pref->GetAppInfo()->productTitle : wxString(PRODUCT_TITLE));
}

void CMainDialog::SetFontsFromIni(wxString languageName) {
    m_staticPlayText->SetLabel(Text(30162));
    m_staticMenu->SetLabel(Text(30017));
    m_staticDvdName->SetLabel(Text(30011));
    m_staticDst->SetLabel(Text(30010));
    m_buttonMenuEdit->SetLabel(Text(30131));
    m_buttonTemplate->SetLabel(Text(30132));

    // The last two destination entries are always the folder and image-file choices.
    wxArrayString entries = m_destinationEntries;
    int selected = -1;
    if (entries.size() > 1) {
        selected = m_comboDst->GetSelection();
        entries.RemoveAt(entries.size() - 2, 2);
    }
    entries.Add(Text(30015));
    entries.Add(Text(30016));
    m_destinationEntries = entries;
    m_comboDst->Clear();
    m_comboDst->Append(m_destinationEntries);
    if (selected >= 0 && selected < static_cast<int>(m_destinationEntries.size()))
        m_comboDst->SetSelection(selected);
    else
        m_comboDst->SetSelection(wxNOT_FOUND);

    for (int column = 1; column <= 5; ++column) m_titleList->SetColumnText(column, Text(kColumnHeaders[column - 1]));

    for (size_t position = 0; position < sizeof kMenuTitles / sizeof kMenuTitles[0]; ++position)
        m_menuBar->SetMenuLabel(position, Text(kMenuTitles[position]));
    for (const ItemText& item : kMenuItemTexts)
        if (m_menuBar->FindItem(item.id)) m_menuBar->SetLabel(item.id, Text(item.text));
    if (m_menuBar->FindItem(wxID_ABOUT)) m_menuBar->SetLabel(wxID_ABOUT, AboutItemText());

    if (g_language) {
        for (size_t i = 0; i < g_language->m_languages.size(); ++i) {
            const int id = ID_LANGUAGE_FIRST_ITEM + static_cast<int>(i);
            if (m_menuBar->FindItem(id)) m_menuBar->Check(id, g_language->GetLanguageString(i) == languageName);
        }
    }
    Refresh(true);
}

void CMainDialog::OnChangelang(wxCusterEvent&) {
    SetFontsFromIni(g_pref ? g_pref->GetString("language", "DVDConfig", wxEmptyString) : wxString());
    ReSetCortlPos();
}

void CMainDialog::OnLanguageSelection(wxCommandEvent& event) {
    wxMenuItem* item = m_menuBar->GetMenu(3)->FindItem(event.GetId());
    if (!item || !g_language) return;
    const wxString name = item->GetItemLabelText();
    g_language->SetLanguage(name);
    if (g_pref) g_pref->PutString("Language", g_language->GetLanguage(), "DVDConfig");
    InitAppInfo(AppInfoLanguageCode(g_language->GetLanguage()));
    SetFontsFromIni(name);
    ReSetCortlPos();
}
