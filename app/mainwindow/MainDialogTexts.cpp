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
#include "MainDialogTexts.h"

// Pairs a menu command id with the number of its text.
static wxString Text(unsigned long number) { return LangText(number); }

namespace {
struct ItemText {
    int id;
    unsigned long text;
};
const ItemText kMenuItemTexts[] = {
    {ID_MENU_ADD_FILE, MainText::ADD_FILES},
    {ID_MENU_ADD_FOLDER, MainText::ADD_FOLDER},
    {ID_MENU_UP, MainText::MOVE_UP},
    {ID_MENU_DOWN, MainText::MOVE_DOWN},
    {ID_MENU_REMOVE, MainText::REMOVE},
    {ID_MENU_CLEAR, MainText::REMOVE_ALL},
    {ID_MENU_SELECT_ALL, MainText::SELECT_ALL},
    {ID_MENU_INVERT, MainText::INVERT_SELECTION},
    {ID_MENU_BURN, MainText::BURN},
    {ID_MENU_BURN_ISO, MainText::BURN_IMAGE},
    {ID_MENU_BURN_FOLDER, MainText::BURN_FOLDER},
    {ID_MENU_LANGUAGE, MainText::LANGUAGE},
    {ID_MENU_HELP, MainText::HELP},
    {ID_MENU_FEEDBACK, MainText::FEEDBACK},
    {wxID_PREFERENCES, CMainDialog::PREFERENCES_TEXT},
    {wxID_EXIT, CMainDialog::QUIT_TEXT},
};
// Entry i labels the menu at position i of the bar, so this order has to follow the bar's own.
const unsigned long kMenuTitles[] = {MainText::FILE_MENU, MainText::EDIT, MainText::BURN_MENU, MainText::OPTIONS_MENU,
                                     MainText::HELP};
}  // namespace

// The About caption, a space, then the product title from the preferences' app info, or
// PRODUCT_TITLE when there are no preferences.
wxString CMainDialog::AboutItemText() {
    return Text(CAboutDlg::CAPTION_TEXT) + " " + (g_pref ? g_pref->GetAppInfo()->productTitle : wxString(PRODUCT_TITLE));
}

// Relabels every language-dependent control in the current language; languageName only decides
// which language item is ticked.
void CMainDialog::SetFontsFromIni(wxString languageName) {
    m_staticPlayText->SetLabel(Text(MainText::PREVIEW));
    m_staticMenu->SetLabel(Text(MainText::MENU));
    m_staticDvdName->SetLabel(Text(MainText::DVD_NAME));
    m_staticDst->SetLabel(Text(MainText::DESTINATION));
    m_buttonMenuEdit->SetLabel(Text(MainText::EDIT_MENU));
    m_buttonTemplate->SetLabel(Text(MainText::TEMPLATES));

    // The last two destination entries are always the folder and image-file choices.
    wxArrayString entries = m_destinationEntries;
    // With fewer than two entries the selection stays -1 and nothing is removed, so the list ends
    // with no selection. Example: [D:, Folder, Image] with 2 selected loses its last two, gains
    // the new two and gets 2 back.
    int selected = -1;
    if (entries.size() > 1) {
        selected = m_comboDst->GetSelection();
        entries.RemoveAt(entries.size() - 2, 2);
    }
    entries.Add(Text(MainText::FOLDER_ENTRY));
    entries.Add(Text(MainText::IMAGE_ENTRY));
    m_destinationEntries = entries;
    m_comboDst->Clear();
    m_comboDst->Append(m_destinationEntries);
    if (selected >= 0 && selected < static_cast<int>(m_destinationEntries.size()))
        m_comboDst->SetSelection(selected);
    else
        m_comboDst->SetSelection(wxNOT_FOUND);

    // Column 0 keeps its empty header; columns 1 to 5 take COLUMNS[0] to COLUMNS[4].
    for (int column = 1; column <= 5; ++column) m_titleList->SetColumnText(column, Text(MainText::COLUMNS[column - 1]));

    for (size_t position = 0; position < sizeof kMenuTitles / sizeof kMenuTitles[0]; ++position)
        m_menuBar->SetMenuLabel(position, Text(kMenuTitles[position]));
    // Only ids this bar holds are relabelled.
    for (const ItemText& item : kMenuItemTexts)
        if (m_menuBar->FindItem(item.id)) m_menuBar->SetLabel(item.id, Text(item.text));
    if (m_menuBar->FindItem(wxID_ABOUT)) m_menuBar->SetLabel(wxID_ABOUT, AboutItemText());

    if (g_language) {
        // Language items have consecutive ids from ID_LANGUAGE_FIRST_ITEM in m_languages' order;
        // each is set, so only a matching name stays ticked.
        for (size_t i = 0; i < g_language->m_languages.size(); ++i) {
            const int id = ID_LANGUAGE_FIRST_ITEM + static_cast<int>(i);
            if (m_menuBar->FindItem(id)) m_menuBar->Check(id, g_language->GetLanguageString(i) == languageName);
        }
    }
    Refresh(true);
}

// The name stored under DVDConfig decides the ticked item; ReSetCortlPos runs after the
// relabelling, on the new texts.
void CMainDialog::OnChangelang(wxCusterEvent&) {
    SetFontsFromIni(g_pref ? g_pref->GetString("language", "DVDConfig", wxEmptyString) : wxString());
    ReSetCortlPos();
}

void CMainDialog::OnLanguageSelection(wxCommandEvent& event) {
    // Index 3 is the Options menu by kMenuTitles' order; wxMenu::FindItem also searches submenus.
    // The item's label is the language name.
    wxMenuItem* item = m_menuBar->GetMenu(3)->FindItem(event.GetId());
    if (!item || !g_language) return;
    const wxString name = item->GetItemLabelText();
    g_language->SetLanguage(name);
    // Stores the name g_language reports, not the label; InitAppInfo runs before the relabelling
    // so the About label is built after it.
    if (g_pref) g_pref->PutString("Language", g_language->GetLanguage(), "DVDConfig");
    InitAppInfo(AppInfoLanguageCode(g_language->GetLanguage()));
    SetFontsFromIni(name);
    ReSetCortlPos();
}
