// Every text of the main window comes from the language file and changes at once when the
// user picks another language, from the Language menu or from the preferences; the choice
// is stored in config.ini.
#include <map>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/stattext.h>

#include "AButton.h"
#include "PreferencesDialog.h"
#include "main_window_fixture.h"
#include "noise_bytes.h"

namespace {

const unsigned long kNumbers[] = {30010, 30011, 30015, 30016, 30017, 30021, 30022, 30023, 30024, 30025, 30026,
                                  30027, 30028, 30029, 30030, 30038, 30041, 30042, 30043, 30044, 30047, 30048,
                                  30049, 30050, 30051, 30052, 30053, 30054, 30131, 30132, 30162, 30157,
                                  CMainDialog::PREFERENCES_TEXT, CMainDialog::QUIT_TEXT};

// A language file whose text for number N is "<prefix>N".
std::string LanguageFile(const std::string& prefix) {
    std::string text = "CODEPAGE=65001\nLANGUAGE=9\nSUBLANG=1\nLANGCODE=\nREVISION=1\n";
    for (unsigned long n : kNumbers) text += wxString::Format("#%lX# \"%s%lu\"\n", n, prefix, n).utf8_string();
    return text;
}

// Every language-dependent text of the window, by the number it should show.
std::vector<std::pair<unsigned long, wxString>> WindowTexts(CMainDialog* window) {
    const MainDialogDriver ui(window);
    wxMenuBar* bar = window->GetMenuBar();
    std::vector<std::pair<unsigned long, wxString>> texts = {
        {30010, ui.Control<wxStaticText>(ID_STATIC_DST)->GetLabel()},
        {30011, ui.Control<wxStaticText>(ID_STATIC_DVD_NAME)->GetLabel()},
        {30017, ui.Control<wxStaticText>(ID_STATIC_MENU)->GetLabel()},
        {30162, ui.PreviewCaption()->GetLabel()},
        {30131, ui.Button(ID_BUTTON_MENU_EDIT)->GetLabel()},
        {30132, ui.Button(ID_BUTTON_TEMPLATE)->GetLabel()},
        {30015, ui.DestinationList()->GetString(ui.DestinationList()->GetCount() - 2)},
        {30016, ui.DestinationList()->GetString(ui.DestinationList()->GetCount() - 1)},
    };
    const unsigned long headers[] = {30050, 30051, 30052, 30053, 30054};
    for (int column = 1; column <= 5; ++column)
        texts.emplace_back(headers[column - 1], ui.TitleList()->GetColumnText(column));
    const unsigned long titles[] = {30049, 30042, 30043, 30044, 30038};
    for (size_t position = 0; position < 5; ++position)
        texts.emplace_back(titles[position], bar->GetMenuLabelText(position));
    const std::pair<int, unsigned long> items[] = {
        {ID_MENU_ADD_FILE, 30021}, {ID_MENU_ADD_FOLDER, 30022}, {ID_MENU_UP, 30023}, {ID_MENU_DOWN, 30024},
        {ID_MENU_REMOVE, 30025}, {ID_MENU_CLEAR, 30026}, {ID_MENU_SELECT_ALL, 30027}, {ID_MENU_INVERT, 30028},
        {ID_MENU_BURN, 30029}, {ID_MENU_BURN_ISO, 30047}, {ID_MENU_BURN_FOLDER, 30048}, {ID_MENU_LANGUAGE, 30030},
        {ID_MENU_HELP, 30038}, {ID_MENU_FEEDBACK, 30041}, {wxID_PREFERENCES, CMainDialog::PREFERENCES_TEXT},
        {wxID_EXIT, CMainDialog::QUIT_TEXT}};
    for (const auto& item : items) texts.emplace_back(item.second, bar->GetLabel(item.first));
    // "About <product>": the About box's caption word, then the product title.
    wxString about;
    if (!bar->GetLabel(wxID_ABOUT).EndsWith(" Dorvo Mavelin", &about)) about = "(no product title)";
    texts.emplace_back(30157, about);
    return texts;
}

// The Language menu's command for `name`: its items follow the sorted list of languages.
int LanguageItem(const wxString& name) {
    for (size_t i = 0; i < g_language->m_languages.size(); ++i)
        if (g_language->GetLanguageString(i) == name) return ID_LANGUAGE_FIRST_ITEM + static_cast<int>(i);
    ADD_FAILURE() << name << " is not listed";
    return ID_LANGUAGE_FIRST_ITEM;
}

void PickFromMenu(CMainDialog* window, const wxString& name) { MainDialogDriver(window).Menu(LanguageItem(name)); }

// Chooses `name` in a preferences dialog over the window, as the user does, and lets the
// window handle what the dialog announces.
void PickFromPreferences(CMainDialog* window, const wxString& name) {
    CPreferencesDialog dialog(window, wxID_ANY, g_language->GetString(CPreferencesDialog::TITLE_TEXT));
    auto* choice = dynamic_cast<wxChoice*>(dialog.FindWindow(CPreferencesDialog::ID_LANGUAGE));
    ASSERT_NE(nullptr, choice);
    ASSERT_TRUE(choice->SetStringSelection(name)) << name;
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(choice->GetSelection());
    event.SetString(name);
    choice->GetEventHandler()->ProcessEvent(event);
    wxTheApp->ProcessPendingEvents();
}

// What a shipped language file says for each number, read apart from the window's tables.
std::map<unsigned long, wxString> ShippedTexts(const TestBundle& bundle, const wxString& name) {
    QMBLanguage lang;
    lang.Init(wxString::FromUTF8(bundle.resourcesDir()), name);
    std::map<unsigned long, wxString> texts;
    for (unsigned long n : kNumbers) texts[n] = lang.GetString(n);
    return texts;
}

const char* const kShipped[] = {"Chinese(Simplified)", "Deutsch", "Japanese"};

}  // namespace

class LanguageSwitch : public MainWindowTest, public testing::WithParamInterface<bool> {};

// Each shipped language, picked and then left for English again, shows its own text in
// every place of the window, and the check marks and the stored choice follow.
TEST_P(LanguageSwitch, EveryShippedLanguageRelabelsTheWholeWindowAndBack) {
    const bool fromPreferences = GetParam();
    auto pick = [&](CMainDialog* window, const wxString& name) {
        if (fromPreferences)
            PickFromPreferences(window, name);
        else
            PickFromMenu(window, name);
    };
    CMainDialog* window = Open();
    const auto english = ShippedTexts(bundle, "English");
    wxMenuBar* bar = window->GetMenuBar();
    for (const char* name : kShipped) {
        SCOPED_TRACE(name);
        const auto shipped = ShippedTexts(bundle, name);
        pick(window, name);
        EXPECT_EQ(name, g_language->GetLanguage());
        EXPECT_EQ(name, g_pref->GetString("language", "DVDConfig", ""));
        for (const auto& [number, text] : WindowTexts(window)) {
            EXPECT_EQ(shipped.at(number), text) << number;
            EXPECT_NE(english.at(number), text) << number << " still shows the English text";
        }
        EXPECT_TRUE(bar->IsChecked(LanguageItem(name)));
        EXPECT_FALSE(bar->IsChecked(LanguageItem("English")));

        pick(window, "English");
        EXPECT_EQ("English", g_pref->GetString("language", "DVDConfig", ""));
        for (const auto& [number, text] : WindowTexts(window)) EXPECT_EQ(english.at(number), text) << number;
        EXPECT_TRUE(bar->IsChecked(LanguageItem("English")));
        EXPECT_FALSE(bar->IsChecked(LanguageItem(name)));
    }
}

INSTANTIATE_TEST_SUITE_P(MainWindow, LanguageSwitch, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "FromPreferences" : "FromLanguageMenu");
                         });

TEST_F(MainWindowTest, TheLanguageMenuChangesEveryTextAtOnceAndStoresTheChoice) {
    bundle.writeLanguage("Testish", LanguageFile("T-"));
    CMainDialog* window = Open();
    const MainDialogDriver ui(window);
    for (const auto& [number, text] : WindowTexts(window))
        EXPECT_EQ(g_language->GetString(number), text) << number << " before the change";

    PickFromMenu(window, "Testish");
    for (const auto& [number, text] : WindowTexts(window))
        EXPECT_EQ(wxString::Format("T-%lu", number), text) << number;
    EXPECT_EQ("Testish", g_pref->GetString("language", "DVDConfig", ""));
    EXPECT_NE(std::string::npos, ReadWholeFile(bundle.configPath()).find("=Testish"));
    wxMenuBar* bar = window->GetMenuBar();
    EXPECT_TRUE(bar->IsChecked(LanguageItem("Testish")));
    EXPECT_FALSE(bar->IsChecked(LanguageItem("English")));
    EXPECT_EQ(3u, ui.DestinationList()->GetCount()) << "the destination list keeps its shape";

    // The preferences load a language themselves and then tell the window.
    g_pref->PutString("language", "English", "DVDConfig");
    g_language->SetLanguage("English");
    wxCusterEvent changed(wxEVT_COMMAND_CUSTEREVENT, EVT_LANGUAGE_CHANGED);
    window->GetEventHandler()->ProcessEvent(changed);
    for (const auto& [number, text] : WindowTexts(window)) EXPECT_EQ(g_language->GetString(number), text) << number;
    EXPECT_TRUE(bar->IsChecked(LanguageItem("English")));
    EXPECT_FALSE(bar->IsChecked(LanguageItem("Testish")));
}

// A partial translation, one with empty texts and a damaged file of random bytes: the
// window still opens (no toolkit assertion over an empty menu item) and every text the
// file lacks is the English one.
TEST_F(MainWindowTest, ATranslationLackingTextsOpensTheWindowInEnglishWhereItHasNone) {
    std::string half = "CODEPAGE=65001\nLANGUAGE=9\n";
    for (size_t i = 0; i < sizeof kNumbers / sizeof kNumbers[0]; i += 2)
        half += wxString::Format("#%lX# \"H-%lu\"\n", kNumbers[i], kNumbers[i]).utf8_string();
    for (size_t i = 1; i < sizeof kNumbers / sizeof kNumbers[0]; i += 4)
        half += wxString::Format("#%lX# \"\"\n", kNumbers[i]).utf8_string();
    const std::string noise = NoiseBytes(8192);
    QMBLanguage english;
    english.Init(wxString::FromUTF8(bundle.resourcesDir()), "English");
    struct Case {
        const char* name;
        std::string file;
        bool ownEveryOther;  // the file's own text for the even positions of kNumbers
    } cases[] = {{"Halfish", half, true}, {"Noise", noise, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bundle.writeLanguage(c.name, c.file);
        bundle.writeConfig("[DVDConfig]\nlanguage=" + std::string(c.name) + "\ntemp=" + work.path() + "\n");
        CMainDialog* window = Open();
        ASSERT_TRUE(window->IsShown());
        for (const auto& [number, text] : WindowTexts(window)) {
            size_t position = 0;
            while (kNumbers[position] != number) ++position;
            const bool own = c.ownEveryOther && position % 2 == 0;
            EXPECT_EQ(own ? wxString::Format("H-%lu", number) : english.GetString(number), text) << number;
            EXPECT_FALSE(text.empty()) << number;
        }
        TearDown();
    }
}

struct DamageCase {
    const char* name;
    const char* damaged;
    const char* chosen;
    const char* shown;  // the language whose texts the window shows; null: any non-empty text
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class DamagedLanguageFile : public MainWindowTest, public testing::WithParamInterface<DamageCase> {};

// Random bytes in place of a language file, English (which every other language falls
// back to) or the chosen one: the window opens all the same, no menu item or control is
// left without a text (one that no file gives shows its number), and standard error names
// the damaged file once, however often the language is loaded.
TEST_P(DamagedLanguageFile, IsNamedOnceAndLeavesNoTextEmpty) {
    const DamageCase& c = GetParam();
    std::map<unsigned long, wxString> shown;
    if (c.shown) shown = ShippedTexts(bundle, c.shown);
    const std::string path = bundle.langDir() + "/" + c.damaged + ".lang";
    WriteWholeFile(path, NoiseBytes(8192));
    bundle.writeConfig("[DVDConfig]\nlanguage=" + std::string(c.chosen) + "\ntemp=" + work.path() + "\n");
    testing::internal::CaptureStderr();
    CMainDialog* window = Open();
    // The user switches to the other language and back.
    PickFromMenu(window, c.chosen == std::string("English") ? "Deutsch" : "English");
    PickFromMenu(window, c.chosen);
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(window->IsShown());
    for (const auto& [number, text] : WindowTexts(window)) {
        EXPECT_FALSE(text.empty()) << number;
        if (c.shown) {
            EXPECT_EQ(shown.at(number), text) << number;
        }
    }
    wxMenuBar* bar = window->GetMenuBar();
    for (size_t position = 0; position < bar->GetMenuCount(); ++position) {
        for (wxMenuItem* item : bar->GetMenu(position)->GetMenuItems()) {
            if (item->IsSeparator()) continue;
            EXPECT_FALSE(item->GetItemLabelText().empty()) << item->GetId();
        }
    }
    size_t named = 0;
    for (size_t at = errors.find(path); at != std::string::npos; at = errors.find(path, at + 1)) ++named;
    EXPECT_EQ(1u, named) << errors;
}

INSTANTIATE_TEST_SUITE_P(MainWindow, DamagedLanguageFile,
                         testing::Values(DamageCase{"English", "English", "English", nullptr},
                                         DamageCase{"EnglishBehindDeutsch", "English", "Deutsch", "Deutsch"},
                                         DamageCase{"Deutsch", "Deutsch", "Deutsch", "English"}),
                         [](const testing::TestParamInfo<DamageCase>& i) { return std::string(i.param.name); });
