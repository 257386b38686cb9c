#pragma once
// The preferences: three pages (General, Video, Menu) chosen with three image tabs. Every
// control writes its [DVDConfig] key of config.ini the moment the user changes it; there
// is nothing to confirm or undo, and the close box (wxID_CANCEL) is the only way out.
// A language change relabels the dialog and posts EVT_LANGUAGE_CHANGED to the parent; a
// quality change posts EVT_QUALITY_CHANGED. A value config.ini does not take is reported
// and the control goes back to the stored value, so a build uses what the dialog shows.
// Main thread.
#include <vector>

#include <wx/dialog.h>
#include <wx/font.h>

class AButton;
class wxCheckBox;
class wxChoice;
class wxRadioBox;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticText;
class wxTextCtrl;

class CPreferencesDialog : public wxDialog {
public:
    enum Page { kGeneral = 0, kVideo = 1, kMenu = 2 };
    enum Id {
        ID_QUALITY = 10081,
        ID_DELETE_TEMP = 10084,
        ID_SKIP_MENU = 10085,
        ID_ADD_CHAPTERS = 10086,
        ID_THUMBNAILS = 10087,
        ID_TAB_GENERAL = 10088,
        ID_TAB_VIDEO = 10089,
        ID_TAB_MENU = 10090,
        ID_CHANGE_FOLDER = 10091,
        ID_LANGUAGE = 10092,
        ID_TV_STANDARD = 10094,
        ID_ASPECT = 10095,
        ID_RESIZE = 10096,
        ID_CHAPTER_MINUTES = 10097,
        ID_MENU_SECONDS = 10098,
        ID_TEMP_FOLDER = 10099,
    };
    static constexpr int TITLE_TEXT = 30150;  // also the General tab's label
    static constexpr int VIDEO_TAB_TEXT = 30151;
    static constexpr int MENU_TAB_TEXT = 30152;
    static constexpr int NOT_SAVED_TEXT = 30304;  // a setting config.ini did not take

    CPreferencesDialog() { Init(); }
    CPreferencesDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                       long style = wxDEFAULT_DIALOG_STYLE);
    void Init();
    // False, leaving the dialog without controls, when the toolkit refuses the window.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);

    // Creates every control from the skin and config.ini and shows the General page; the
    // language choice is made only once and kept across a language change.
    void Init_Contorl();
    void LoadButtons(AButton* button, const wxString& normal, const wxString& hover, const wxString& down,
                     const wxString& disabled);

    int CurrentPage() const { return m_page; }
    // The controls of a page, shown only while that page is (the tabs always show).
    std::vector<wxWindow*> PageControls(int page) const;

    // Handlers (public so that the main window's tests and ours can drive them).
    void OnPaint(wxPaintEvent& event);
    void ShowGeneral(wxCommandEvent& event);
    void ShowSet(wxCommandEvent& event);
    void ShowMenu(wxCommandEvent& event);
    void OnSelectTmp(wxCommandEvent& event);
    void SelectLang(wxCommandEvent& event);
    void SetFormat(wxCommandEvent& event);
    void SetRation(wxCommandEvent& event);
    void SetMethod(wxCommandEvent& event);
    void SetcapterMibutes(wxSpinEvent& event);
    void SetVideotime(wxCommandEvent& event);
    void DeleteTemp(wxCommandEvent& event);
    void SkipMenu(wxCommandEvent& event);
    void AddChapter(wxCommandEvent& event);
    void Miniature(wxCommandEvent& event);
    void QMax(wxCommandEvent& event);

private:
    void ShowPage(int page);
    void DestroyControlsButLanguage();
    // Stores the [DVDConfig] key; when config.ini does not take it, tells the user and
    // returns false (the caller then shows the stored value again).
    bool Write(const char* key, const wxString& value);
    void WriteChoice(const char* key, wxChoice* choice);
    void WriteCheck(const char* key, wxCheckBox* box);
    void PostToParent(int code);

    // Members in the order the dialog keeps them.
    wxRadioBox* m_quality = nullptr;
    wxCheckBox* m_deleteTemp = nullptr;
    wxCheckBox* m_skipMenu = nullptr;
    wxCheckBox* m_addChapters = nullptr;
    wxCheckBox* m_thumbnails = nullptr;
    AButton* m_tabGeneral = nullptr;
    AButton* m_tabVideo = nullptr;
    AButton* m_tabMenu = nullptr;
    AButton* m_changeFolder = nullptr;
    wxChoice* m_language = nullptr;
    wxChoice* m_tvStandard = nullptr;
    wxChoice* m_aspect = nullptr;
    wxChoice* m_resize = nullptr;
    wxSpinCtrl* m_chapterMinutes = nullptr;
    wxChoice* m_menuSeconds = nullptr;
    wxStaticText* m_languageLabel = nullptr;
    wxStaticText* m_tempLabel = nullptr;
    wxStaticText* m_tvStandardLabel = nullptr;
    wxStaticText* m_aspectLabel = nullptr;
    wxStaticText* m_resizeLabel = nullptr;
    wxStaticText* m_chapterLabel = nullptr;
    wxStaticText* m_chapterUnitLabel = nullptr;
    wxStaticText* m_menuSecondsLabel = nullptr;
    wxStaticText* m_menuSecondsUnitLabel = nullptr;
    wxTextCtrl* m_tempFolder = nullptr;
    int m_page = kGeneral;

    wxDECLARE_CLASS(CPreferencesDialog);
    wxDECLARE_EVENT_TABLE();
};
