#pragma once
// The menu editor: the user picks a template (or no menu) and edits the menu's title text,
// title colour, music and background picture while a preview shows the first page as the
// authoring engine draws it. The caller creates it with the row its template panel has
// selected, hands in its choices (SetMenus), runs it modally and, after wxID_OK, reads
// GetChoices() and GetResultPicture(). Nothing is saved; the dialog's own project only
// renders previews. GUI thread only.
#include <wx/bitmap.h>
#include <wx/dialog.h>

#include <vector>

#include "MenuChoices.h"
#include "dvdSimpleProject.h"

class AButton;
class wxCheckBox;
class wxColourData;
class wxImageList;
class wxListEvent;
class wxStaticText;
class wxTextCtrl;
namespace VARNHOLT {
class wxVarnListCtrl;
}

class CMenuEditDialog : public wxDialog {
public:
    enum {
        ID_CHECK_MUSIC = 10054,
        ID_CHECK_PICTURE = 10055,
        ID_TEXT_MUSIC = 10056,
        ID_TEXT_PICTURE = 10057,
        ID_TEXT_TOPIC = 10058,
        ID_BUTTON_MUSIC = 10059,
        ID_BUTTON_PICTURE = 10060,
        ID_BUTTON_TOPIC = 10061,
        ID_BUTTON_OK = 10063,
        ID_BUTTON_CANCEL = 10064,
        ID_LIST_MENU = 10065,
    };
    static constexpr int RESULT_WIDTH = 227;
    static constexpr int RESULT_HEIGHT = 171;
    static constexpr int ICON_WIDTH = 93;
    static constexpr int ICON_HEIGHT = 70;
    static constexpr int TITLE_FONT_SIZE = 60;
    static const char* const MUSIC_FILTER;
    static const char* const PICTURE_FILTER;

    // `preselectedRow` is -1 or a row of the template list; it takes effect once, in the
    // first selection, which runs during construction.
    CMenuEditDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                    const wxSize& size, long style, int preselectedRow);
    ~CMenuEditDialog() override;

    // False, without controls, when the toolkit refuses the window.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                long style);

    // Loads the caller's choices; call once, before ShowModal.
    void SetMenus(bool templateChosen, wxString templatePath, bool musicOn, wxString musicPath, wxString titleText,
                  bool customColourOn, uint32_t colour, bool customBackgroundOn, wxString backgroundPath);
    void SetMenus(const MenuChoices& choices);

    const MenuChoices& GetChoices() const { return m_choices; }
    // The last preview at 227 x 171, or the "no menu" picture; invalid when neither exists.
    const wxBitmap& GetResultPicture() const { return m_resultPicture; }
    const wxBitmap& GetViewPicture() const { return m_viewPicture; }
    wxRect GetPreviewArea() const { return wxRect(m_viewLeft, m_viewTop, m_viewWidth, m_viewHeight); }
    int GetRowCount() const { return static_cast<int>(m_fileNames.size()); }
    const wxString& GetRowFileName(int row) const { return m_fileNames[row]; }
    const wxString& GetRowName(int row) const { return m_names[row]; }

    // How the editor asks for a colour and for a file: the toolkit's choosers, whose
    // answers tests cannot set, so tests put their own here. Each returns true for OK;
    // the colour asker starts from `data` and leaves the chosen colour in it.
    using ColourAsker = bool (*)(wxWindow* parent, wxColourData& data);
    using FileAsker = bool (*)(wxWindow* parent, const wxString& message, const wxString& filter, wxString* path);
    static ColourAsker s_askColour;
    static FileAsker s_askFile;
    static bool AskColourWithChooser(wxWindow* parent, wxColourData& data);
    static bool AskFileWithChooser(wxWindow* parent, const wxString& message, const wxString& filter,
                                   wxString* path);

    void EnableCtrol(bool on);
    void LoadButtons(AButton* button, const wxString& normal, const wxString& hover, const wxString& down,
                     const wxString& disabled);
    void InitWithIconItems();
    void RefreshMenuPreview();

private:
    void Init_Contorl();
    void SelectRow(int row);
    void ShowPage(wxImage* page);
    void ShowTitledPage(wxImage* page);
    wxString MenuTplDir() const;

    void OnPaint(wxPaintEvent& event);
    void OnSelect(wxListEvent& event);
    void OnTopicTextChange(wxCommandEvent& event);
    void OnSelectMusic(wxCommandEvent& event);
    void OnSelectPic(wxCommandEvent& event);
    void OnSetFont(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnCheckMusic(wxCommandEvent& event);
    void OnCheckPic(wxCommandEvent& event);
    void OnUpdateButtonMusic(wxUpdateUIEvent& event);
    void OnUpdateButtonPicture(wxUpdateUIEvent& event);

    VARNHOLT::wxVarnListCtrl* m_list = nullptr;
    wxImageList* m_imageList = nullptr;
    wxCheckBox* m_checkMusic = nullptr;
    wxCheckBox* m_checkPicture = nullptr;
    AButton* m_buttonMusic = nullptr;
    AButton* m_buttonPicture = nullptr;
    AButton* m_buttonTopic = nullptr;
    wxButton* m_buttonOk = nullptr;
    wxButton* m_buttonCancel = nullptr;
    wxStaticText* m_labelTopic = nullptr;
    wxStaticText* m_labelChooseMenu = nullptr;
    wxTextCtrl* m_textMusic = nullptr;
    wxTextCtrl* m_textPicture = nullptr;
    wxTextCtrl* m_textTopic = nullptr;
    wxBitmap m_viewPicture;
    wxBitmap m_resultPicture;
    std::vector<wxString> m_names;
    std::vector<wxString> m_fileNames;
    MenuChoices m_choices;
    dvdSimpleProject m_project;
    int m_viewLeft = 0;
    int m_viewTop = 0;
    int m_viewWidth = 0;
    int m_viewHeight = 0;
    int m_pendingRow = -1;

    wxDECLARE_CLASS(CMenuEditDialog);
    wxDECLARE_EVENT_TABLE();
};
