// The preferences dialog's controls, made from the skin's "Preferences" section and the
// values config.ini holds when the dialog is built (or rebuilt after a language change).
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AButton.h"
#include "AppPref.h"
#include "DialogSkin.h"
#include "Language.h"
#include "PreferencesDialog.h"
#include "PreferencesSettings.h"
#include "SettingWords.h"

namespace {

// Every skin lookup below, whether a rectangle, position, integer or the font, reads from this one
// section.
const SkinSection kSkin("Preferences");

// The quality choice's title and words.
constexpr unsigned long QUALITY_TEXT = 30080;
// These are listed in this order, high first, so a radio position is the same position
// QualityIndex and QualityWord use for the stored word.
constexpr unsigned long QUALITY_HIGH_TEXT = 30081;
constexpr unsigned long QUALITY_MEDIUM_TEXT = 30082;
constexpr unsigned long QUALITY_LOW_TEXT = 30083;

// Reads the key from the [DVDConfig] section with an empty default, and is empty too when there is
// no preferences object, so a missing setting reads the same as an empty one.
wxString Stored(const char* key) { return g_pref ? g_pref->GetString(key, "DVDConfig", wxString()) : wxString(); }

// A check box shows checked exactly when its stored text starts with the number 1.
bool StoredFlag(const char* key) { return LeadingInteger(Stored(key)) == 1; }

// Copies literal choice entries into a wxArrayString in the given order, which is the order the
// choice lists them.
wxArrayString Texts(std::initializer_list<const char*> texts) {
    wxArrayString list;
    for (const char* text : texts) list.Add(text);
    return list;
}

}  // namespace

void CPreferencesDialog::LoadButtons(AButton* button, const wxString& normal, const wxString& hover,
                                     const wxString& down, const wxString& disabled) {
    button->SetImages(normal, hover, down, disabled);
    button->Show();
}

// Builds every control at the place the skin names, fills it from the stored settings and ends
// with the General page showing. The language choice is the one control made only when it does not
// exist yet, so on a rebuild it keeps its list and selection. The page switching at the end needs
// every page control created first, since PageControls hands back the member pointers as they
// stand.
void CPreferencesDialog::Init_Contorl() {
    const wxFont font = kSkin.Font("Preferences_", 85);
    SetClientSizeOnce(this, wxSize(kSkin.Int("Preferences_Dlg_Width_1", 0), kSkin.Int("Preferences_Dlg_Height_1", 0)));
    CentreOnParent(wxBOTH);

    auto label = [&](const char* stem, int text) {
        // No made-up size: a size given at creation would also be the label's least size.
        const wxRect r = kSkin.Rect(stem, 0, 0, -1, -1);
        auto* control = new wxStaticText(this, wxID_ANY, LangText(text), r.GetPosition(), r.GetSize());
        control->SetFont(font);
        // The best size follows the text in the current language and the font just set, so the
        // skin's size only matters until here.
        control->SetSize(control->GetBestSize());
        return control;
    };
    // Places a check box at the skin's position, sized to its text and checked when the stored
    // text's leading number is 1: "1" and "1x" check it, while "0", "10" and "" do not.
    auto check = [&](int id, const char* stem, int text, const char* key) {
        auto* box = new wxCheckBox(this, id, LangText(text), kSkin.Position(stem));
        box->SetFont(font);
        box->SetSize(box->GetBestSize());
        box->SetValue(StoredFlag(key));
        return box;
    };
    // In a tab button the plain picture serves the normal, hover and disabled states and the
    // "_sel" picture the pressed one, so picture "s_video" loads s_video.png and s_video_sel.png.
    // Its label sits at the offsets read from "<pos>_Pos_x" and "<pos>_Pos_y", or 0 when a key is
    // missing.
    auto tab = [&](int id, const char* stem, int text, const char* pos, const wxString& picture) {
        const wxRect r = kSkin.Rect(stem);
        auto* button = new AButton(this, id, r.GetPosition(), r.GetSize(), true, nullptr);
        const wxString normal = SkinPicturePath(picture + ".png");
        LoadButtons(button, normal, normal, SkinPicturePath(picture + "_sel.png"), normal);
        button->SetLabel(LangText(text));
        button->SetFontPos(kSkin.Int(wxString(pos) + "_Pos_x", 0), kSkin.Int(wxString(pos) + "_Pos_y", 0));
        return button;
    };
    auto choice = [&](int id, const char* stem, const wxArrayString& entries, const char* key) {
        const wxRect r = kSkin.Rect(stem);
        auto* control = new wxChoice(this, id, r.GetPosition(), r.GetSize(), entries);
        // A stored text that is not listed (or none) shows no entry.
        control->SetStringSelection(ChoiceShown(key, Stored(key)));
        return control;
    };

    m_tabGeneral = tab(ID_TAB_GENERAL, "Button_Ceneral", TITLE_TEXT, "General", "s_general");
    const wxRect tempRect = kSkin.Rect("TextCtrl_Tmp");
    m_tempFolder = new wxTextCtrl(this, ID_TEMP_FOLDER, Stored("temp"), tempRect.GetPosition(), tempRect.GetSize(),
                                  wxTE_READONLY);
    m_deleteTemp = check(ID_DELETE_TEMP, "ChickBox_DelTmp", 30075, "deletetemp");
    m_tabVideo = tab(ID_TAB_VIDEO, "Button_Video", VIDEO_TAB_TEXT, "Video", "s_video");
    m_languageLabel = label("StaticText_Languagep", 30072);
    m_tempLabel = label("StaticText_Temp", 30074);
    m_tabMenu = tab(ID_TAB_MENU, "Button_Menu", MENU_TAB_TEXT, "Menu", "s_menu");
    const wxRect folderRect = kSkin.Rect("Button_Tmp");
    m_changeFolder = new AButton(this, ID_CHANGE_FOLDER, folderRect.GetPosition(), folderRect.GetSize(), true,
                                 nullptr);
    LoadButtons(m_changeFolder, SkinPicturePath("chg-dir-normal.png"), SkinPicturePath("chg-dir-hover.png"),
                SkinPicturePath("chg-dir-down.png"), SkinPicturePath("chg-dir-disable.png"));
    if (!m_language) {
        wxArrayString names;
        // The entries are the language table's names in index order, so an entry's position is
        // that language's index.
        if (g_language)
            for (unsigned long i = 0; i < g_language->m_languages.size(); ++i)
                names.Add(g_language->GetLanguageString(i));
        const wxRect r = kSkin.Rect("ComboBox_LanguageP");
        m_language = new wxChoice(this, ID_LANGUAGE, r.GetPosition(), r.GetSize(), names);
        // Nothing stored, or a name without its file, shows the language the tables hold.
        const wxString stored = Stored("Language");
        const wxString loaded = g_language ? g_language->GetLanguage() : wxString();
        // Selection order is the first entry by default, then the entry matching the loaded
        // language ignoring case, then an exact match of the stored name, and each later rule
        // wins. With no languages at all nothing is selected, and if names repeat, the last match
        // wins.
        int shown = names.empty() ? wxNOT_FOUND : 0;
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i].IsSameAs(loaded, false)) shown = static_cast<int>(i);
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == stored) shown = static_cast<int>(i);
        if (shown != wxNOT_FOUND) m_language->SetSelection(shown);
    }
    m_tvStandard = choice(ID_TV_STANDARD, "ComboBox_Format", Texts({"NTSC", "PAL"}), "videoformat");
    m_aspect = choice(ID_ASPECT, "ComboBox_Ratio", Texts({"4:3", "16:9"}), "aspectration");
    m_resize = choice(ID_RESIZE, "ComboBox_Resize", WordList(kFitWords),
                      "resizemethod");
    const wxRect spinRect = kSkin.Rect("ComboBox_ChapterTime");
    // The range is 1 to 120 minutes and the start value comes from ChapterMinutesStart: " 30 "
    // starts at 30, while "0", "200" or "30min" start at 1.
    m_chapterMinutes = new wxSpinCtrl(this, ID_CHAPTER_MINUTES, Stored("chapterminutes"), spinRect.GetPosition(),
                                      wxDefaultSize, wxSP_ARROW_KEYS, 1, 120, ChapterMinutesStart(Stored("chapterminutes")));
    // The entries run from "20" down to "0", and ChoiceShown clamps the stored number into them:
    // "45" shows "20", "-3" shows "0" and "7x" shows "7".
    m_menuSeconds = choice(ID_MENU_SECONDS, "ComboBox_VideoDuration", MenuSecondsChoices(), "durationseconds");
    m_tvStandardLabel = label("StaticText_Format", 30076);
    m_aspectLabel = label("StaticText_Ratio", 30077);
    m_resizeLabel = label("StaticText_Resize", 30078);
    m_chapterLabel = label("StaticText_EveryVideo", 30086);
    m_chapterUnitLabel = label("StaticText_MinutesVideo", 30087);
    m_menuSecondsLabel = label("StaticText_VedioDuraton", 30089);
    m_menuSecondsUnitLabel = label("StaticText_Second", 30090);
    m_skipMenu = check(ID_SKIP_MENU, "ChickBox_SkipMenu", 30084, "skipmenu");
    m_addChapters = check(ID_ADD_CHAPTERS, "ChickBox_AddCaption", 30085, "addchapter");
    m_thumbnails = check(ID_THUMBNAILS, "ChickBox_Miniature", 30088, "videominiature");
    const wxString qualities[] = {LangText(QUALITY_HIGH_TEXT), LangText(QUALITY_MEDIUM_TEXT),
                                  LangText(QUALITY_LOW_TEXT)};
    // Three entries in three columns sit in one row, and the box is sized to its best size after
    // the font is set, as the labels are.
    m_quality = new wxRadioBox(this, ID_QUALITY, LangText(QUALITY_TEXT), kSkin.Position("Radio_Quality"), wxDefaultSize,
                               3, qualities, 3, wxRA_SPECIFY_COLS);
    m_quality->SetFont(font);
    m_quality->SetSize(m_quality->GetBestSize());
    // A stored word that matches none of the quality words selects the first entry.
    m_quality->SetSelection(QualityIndex(Stored("videoquality")));

    // The dialog opens on the General page, with its tab pressed, the other two tabs raised and
    // their pages' controls hidden.
    m_tabGeneral->PushDown();
    m_tabVideo->PopUp();
    m_tabMenu->PopUp();
    for (wxWindow* control : PageControls(kVideo)) control->Hide();
    for (wxWindow* control : PageControls(kMenu)) control->Hide();
    // The kept language choice was hidden if another page showed before a rebuild.
    for (wxWindow* control : PageControls(kGeneral)) control->Show();
}

// Lists each page's controls so a page can be shown or hidden as a whole; any page number other
// than kGeneral and kVideo gets the Menu page's list.
std::vector<wxWindow*> CPreferencesDialog::PageControls(int page) const {
    switch (page) {
        case kGeneral:
            return {m_languageLabel, m_language, m_tempLabel, m_tempFolder, m_changeFolder, m_deleteTemp};
        case kVideo:
            return {m_tvStandardLabel, m_tvStandard, m_aspectLabel, m_aspect, m_resizeLabel, m_resize, m_quality,
                    m_skipMenu, m_addChapters, m_chapterMinutes, m_chapterLabel, m_chapterUnitLabel};
        default:
            return {m_thumbnails, m_menuSeconds, m_menuSecondsLabel, m_menuSecondsUnitLabel};
    }
}
