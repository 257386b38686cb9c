/*
 * Runs the three-page preferences dialog. Each handler stores its one [DVDConfig] key through
 * Write. When the store fails, the handler puts the control back to the stored value, read with
 * Stored and mapped by ChoiceShown, LeadingInteger, ChapterMinutesStart or QualityIndex. ShowPage
 * switches tabs, visible controls, title and client size, and records m_page, which OnPaint reads
 * to pick its separator lines. A language change tears down every control except the language
 * choice, rebuilds them and tells the parent.
 */
#include "PreferencesDialog.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/dirdlg.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "AButton.h"
#include "AppInfo.h"
#include "AppPref.h"
#include "CusterEvent.h"
#include "DialogSkin.h"
#include "Language.h"
#include "MessageBox.h"
#include "PathChoosers.h"
#include "PngBitmap.h"
#include "PreferencesSettings.h"
#include "TempFolderCheck.h"

namespace {

const SkinSection kSkin("Preferences");

// With no settings object, or when the key is absent, the result is an empty string.
wxString Stored(const char* key) { return g_pref ? g_pref->GetString(key, "DVDConfig", wxString()) : wxString(); }


// Skin key names of the two end points of one separator line.
struct Line {
    const char* x1;
    const char* y1;
    const char* x2;
    const char* y2;
};
// The General page has one separator line and the Video page has three; the Menu page has none.
const Line kGeneralLines[] = {{"General_Line_x1", "General_Line_y1", "General_Line_x2", "General_Line_y2"}};
const Line kVideoLines[] = {{"Video_Line_x1_1", "Video_Line_y1_1", "Video_Line_x1_2", "Video_Line_y1_2"},
                            {"Video_Line_x2_1", "Video_Line_y2_1", "Video_Line_x2_2", "Video_Line_y2_2"},
                            {"Video_Line_x3_1", "Video_Line_y3_1", "Video_Line_x3_2", "Video_Line_y3_2"}};

}  // namespace

wxIMPLEMENT_CLASS(CPreferencesDialog, wxDialog);

wxBEGIN_EVENT_TABLE(CPreferencesDialog, wxDialog)
    EVT_PAINT(CPreferencesDialog::OnPaint)
    EVT_BUTTON(CPreferencesDialog::ID_TAB_GENERAL, CPreferencesDialog::ShowGeneral)
    EVT_BUTTON(CPreferencesDialog::ID_TAB_VIDEO, CPreferencesDialog::ShowSet)
    EVT_BUTTON(CPreferencesDialog::ID_TAB_MENU, CPreferencesDialog::ShowMenu)
    EVT_BUTTON(CPreferencesDialog::ID_CHANGE_FOLDER, CPreferencesDialog::OnSelectTmp)
    EVT_CHOICE(CPreferencesDialog::ID_LANGUAGE, CPreferencesDialog::SelectLang)
    EVT_CHOICE(CPreferencesDialog::ID_TV_STANDARD, CPreferencesDialog::SetFormat)
    EVT_CHOICE(CPreferencesDialog::ID_ASPECT, CPreferencesDialog::SetRation)
    EVT_CHOICE(CPreferencesDialog::ID_RESIZE, CPreferencesDialog::SetMethod)
    EVT_SPINCTRL(CPreferencesDialog::ID_CHAPTER_MINUTES, CPreferencesDialog::SetcapterMibutes)
    EVT_CHOICE(CPreferencesDialog::ID_MENU_SECONDS, CPreferencesDialog::SetVideotime)
    EVT_CHECKBOX(CPreferencesDialog::ID_DELETE_TEMP, CPreferencesDialog::DeleteTemp)
    EVT_CHECKBOX(CPreferencesDialog::ID_SKIP_MENU, CPreferencesDialog::SkipMenu)
    EVT_CHECKBOX(CPreferencesDialog::ID_ADD_CHAPTERS, CPreferencesDialog::AddChapter)
    EVT_CHECKBOX(CPreferencesDialog::ID_THUMBNAILS, CPreferencesDialog::Miniature)
    EVT_RADIOBOX(CPreferencesDialog::ID_QUALITY, CPreferencesDialog::QMax)
wxEND_EVENT_TABLE()

CPreferencesDialog::CPreferencesDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                       const wxSize& size, long style) {
    // Init runs before Create, so m_page and m_language are set before any control exists.
    Init();
    Create(parent, id, title, pos, size, style);
}

void CPreferencesDialog::Init() {
    m_page = kGeneral;
    m_language = nullptr;
}

bool CPreferencesDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                const wxSize& size, long style) {
    if (!wxDialog::Create(parent, id, title, pos, size, style)) return false;
    Init_Contorl();
    return true;
}

void CPreferencesDialog::ShowPage(int page) {
    AButton* tabs[] = {m_tabGeneral, m_tabVideo, m_tabMenu};
    // Indexed by page, so the order must match kGeneral, kVideo, kMenu.
    static const int titles[] = {TITLE_TEXT, VIDEO_TAB_TEXT, MENU_TAB_TEXT};
    for (int p = 0; p < 3; ++p) {
        if (p == page)
            tabs[p]->PushDown();
        else
            tabs[p]->PopUp();
    }
    // Other pages are hidden before this page is shown, so a control listed on two pages still
    // ends up shown.
    for (int p = 0; p < 3; ++p)
        if (p != page)
            for (wxWindow* control : PageControls(p)) control->Hide();
    for (wxWindow* control : PageControls(page)) control->Show();
    SetTitle(LangText(titles[page]));
    m_page = page;
    // Only the Video page takes the larger size; General and Menu share the "_1" size.
    if (page == kVideo)
        SetClientSizeOnce(this, wxSize(kSkin.Int("Preferences_Dlg_Width", 0), kSkin.Int("Preferences_Dlg_Height", 0)));
    else
        SetClientSizeOnce(this,
                          wxSize(kSkin.Int("Preferences_Dlg_Width_1", 0), kSkin.Int("Preferences_Dlg_Height_1", 0)));
    Refresh();
}

void CPreferencesDialog::ShowGeneral(wxCommandEvent&) { ShowPage(kGeneral); }
void CPreferencesDialog::ShowSet(wxCommandEvent&) { ShowPage(kVideo); }
void CPreferencesDialog::ShowMenu(wxCommandEvent&) { ShowPage(kMenu); }

void CPreferencesDialog::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    // The header is loaded on every paint. When the picture is missing, only the lines are drawn.
    const wxBitmap header = LoadPngBitmap(SkinPicturePath("setting-topbg.png"));
    if (header.IsOk()) dc.DrawBitmap(header, 0, 0, false);
    dc.SetPen(*wxLIGHT_GREY_PEN);
    const Line* lines = m_page == kGeneral ? kGeneralLines : kVideoLines;
    // For the Menu page the count is 0, so kVideoLines is picked but none of its lines is drawn.
    const size_t count = m_page == kGeneral ? 1 : m_page == kVideo ? 3 : 0;
    for (size_t i = 0; i < count; ++i)
        dc.DrawLine(kSkin.Int(lines[i].x1, 0), kSkin.Int(lines[i].y1, 0), kSkin.Int(lines[i].x2, 0),
                    kSkin.Int(lines[i].y2, 0));
}

void CPreferencesDialog::OnSelectTmp(wxCommandEvent&) {
    wxString folder;
    if (!ChooseFolder(this, "Floder", wxDD_DEFAULT_STYLE, &folder)) return;
    // An empty, relative or root folder would let the clean-up remove "temp" and "dvd"
    // where they do not belong; one we cannot write would fail every build later.
    const int refusal = CheckTempFolderChoice(std::string(folder.utf8_str()));
    // A non-zero result is a text id for the reason; the folder is then neither stored nor shown.
    if (refusal != 0) {
        wxMessageBox(MessageBoxText(LangText(refusal)), "Message", wxOK | wxCENTRE, this);
        return;
    }
    // The text box changes only after config.ini has taken the folder.
    if (Write("temp", folder)) m_tempFolder->SetValue(folder);
}

bool CPreferencesDialog::Write(const char* key, const wxString& value) {
    // With no settings object there is nowhere to store, and the value counts as stored.
    if (!g_pref || g_pref->PutString(key, value, "DVDConfig")) return true;
    // The job reads the settings file, not this dialog: the user is told, and the caller
    // shows the stored value again, so what is shown is what a build will use.
    wxMessageBox(MessageBoxText(LangText(NOT_SAVED_TEXT)), "Message", wxOK | wxCENTRE, this);
    return false;
}

void CPreferencesDialog::DestroyControlsButLanguage() {
    // The loop runs over a copy of the child list, because destroying a child removes it from
    // GetChildren().
    for (wxWindow* child : wxWindowList(GetChildren()))
        if (child != m_language) child->Destroy();
}

void CPreferencesDialog::SelectLang(wxCommandEvent&) {
    const wxString name = m_language->GetStringSelection();
    if (!Write("Language", name)) {
        // The next start would come up in the stored language: this one stays too.
        if (!m_language->SetStringSelection(g_language ? g_language->GetLanguage() : wxString()))
            m_language->SetStringSelection(Stored("Language"));
        return;
    }
    // Order matters: the language and app info are switched first, so the controls rebuilt next
    // get their labels in the new language.
    if (g_language) g_language->SetLanguage(name);
    InitAppInfo(AppInfoLanguageCode(name));
    DestroyControlsButLanguage();
    // The language choice survives and is not created again, so its selection stays as the user
    // left it.
    Init_Contorl();
    // The rebuilt dialog shows the General page; its separator lines are the ones to paint.
    m_page = kGeneral;
    SetTitle(LangText(TITLE_TEXT));
    PostToParent(EVT_LANGUAGE_CHANGED);
    Refresh();
}

void CPreferencesDialog::WriteChoice(const char* key, wxChoice* choice) {
    if (Write(key, choice->GetStringSelection())) return;
    // If the stored value maps to no entry, the choice is left with no selection.
    if (!choice->SetStringSelection(ChoiceShown(key, Stored(key)))) choice->SetSelection(wxNOT_FOUND);
}

void CPreferencesDialog::WriteCheck(const char* key, wxCheckBox* box) {
    // A stored "1" restores the tick; any value whose leading integer is not 1 leaves the box
    // unticked.
    if (!Write(key, box->GetValue() ? "1" : "0")) box->SetValue(LeadingInteger(Stored(key)) == 1);
}

void CPreferencesDialog::SetFormat(wxCommandEvent&) { WriteChoice("videoformat", m_tvStandard); }
void CPreferencesDialog::SetRation(wxCommandEvent&) { WriteChoice("aspectration", m_aspect); }
void CPreferencesDialog::SetMethod(wxCommandEvent&) { WriteChoice("resizemethod", m_resize); }
void CPreferencesDialog::SetVideotime(wxCommandEvent&) { WriteChoice("durationseconds", m_menuSeconds); }
void CPreferencesDialog::SetcapterMibutes(wxSpinEvent&) {
    // The value is stored as plain decimal, e.g. 5 minutes becomes "5".
    if (!Write("chapterminutes", wxString::Format("%d", m_chapterMinutes->GetValue())))
        m_chapterMinutes->SetValue(ChapterMinutesStart(Stored("chapterminutes")));
}
void CPreferencesDialog::DeleteTemp(wxCommandEvent&) { WriteCheck("deletetemp", m_deleteTemp); }
void CPreferencesDialog::SkipMenu(wxCommandEvent&) { WriteCheck("skipmenu", m_skipMenu); }
void CPreferencesDialog::AddChapter(wxCommandEvent&) { WriteCheck("addchapter", m_addChapters); }
void CPreferencesDialog::Miniature(wxCommandEvent&) { WriteCheck("videominiature", m_thumbnails); }

void CPreferencesDialog::QMax(wxCommandEvent&) {
    // The radio index is stored as a word and read back through QualityIndex.
    if (!Write("videoquality", QualityWord(m_quality->GetSelection()))) {
        m_quality->SetSelection(QualityIndex(Stored("videoquality")));
        return;
    }
    // The parent is told only after the new quality has been stored.
    PostToParent(EVT_QUALITY_CHANGED);
}

void CPreferencesDialog::PostToParent(int code) {
    // Without a parent there is no one to tell, so nothing is posted; the extra value is always 0.
    if (GetParent()) PostCusterEvent(GetParent(), code, 0);
}
