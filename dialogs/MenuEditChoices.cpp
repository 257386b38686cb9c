// The menu editor's exchange with its caller: loading the caller's choices and handing
// the edited ones back.
#include <wx/checkbox.h>
#include <wx/listbase.h>
#include <wx/textctrl.h>

#include "AppPref.h"
#include "Language.h"
#include "MenuEditDialog.h"
#include "MenuEditSession.h"
#include "MenuTemplateCatalog.h"
#include "VarnListCtrl.h"

// Copies each option into m_choices, and into its control, only when that option is on, so an
// option that is off keeps whatever value the dialog already held.
void CMenuEditDialog::SetMenus(bool templateChosen, wxString templatePath, bool musicOn, wxString musicPath,
                               wxString titleText, bool customColourOn, uint32_t colour, bool customBackgroundOn,
                               wxString backgroundPath) {
    m_choices.templateChosen = templateChosen;
    // Row 0 is the "no menu" row. With a template the row is -1 until its file name matches, so an
    // unknown template selects nothing here.
    int row = 0;
    if (templateChosen) {
        m_choices.templatePath = templatePath;
        const wxString fileName = MenuTemplateFileName(templatePath);
        row = -1;
        for (int i = 0; i < GetRowCount() && row < 0; ++i)
            if (m_fileNames[i] == fileName) row = i;
    }
    if (row >= 0) {
        // The list reports the selection at once: the row's own path and preview follow.
        wxListItem item;
        item.SetId(row);
        item.SetMask(wxLIST_MASK_STATE);
        item.SetState(wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        item.SetStateMask(wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        m_list->SetItem(item);
    }
    m_choices.musicOn = musicOn;
    if (musicOn) {
        m_checkMusic->SetValue(true);
        m_choices.musicPath = musicPath;
        m_textMusic->ChangeValue(musicPath);
    }
    // With the colour off, the colour value already in m_choices is kept; only the flag changes.
    m_choices.titleColourOn = customColourOn;
    if (customColourOn) m_choices.titleColour = colour;
    m_choices.backgroundOn = customBackgroundOn;
    if (customBackgroundOn) {
        m_checkPicture->SetValue(true);
        m_choices.backgroundPath = backgroundPath;
        m_textPicture->ChangeValue(backgroundPath);
    }
    // Redraws after the colour and background are in m_choices; the selection's own refresh ran
    // before they were set.
    RefreshMenuPreview();
    // Without a template the given title text is ignored, and m_choices keeps its own.
    if (!m_choices.templateChosen) return;
    m_choices.titleText = titleText;
    // Setting the field draws the title into both pictures through its change handler.
    if (!titleText.empty()) m_textTopic->SetValue(titleText);
}

void CMenuEditDialog::SetMenus(const MenuChoices& c) {
    SetMenus(c.templateChosen, c.templatePath, c.musicOn, c.musicPath, c.titleText, c.titleColourOn, c.titleColour,
             c.backgroundOn, c.backgroundPath);
}

// The paths of options that are off keep the caller's old values. With no template, the path
// becomes the no-menu picture's path under menuTplDir.
void TakeMenuEditResults(const MenuChoices& result, const wxString& menuTplDir, MenuChoices& choices) {
    choices.templateChosen = result.templateChosen;
    choices.templatePath = result.templateChosen ? result.templatePath : NoMenuPicturePath(menuTplDir);
    choices.musicOn = result.musicOn;
    if (result.musicOn) choices.musicPath = result.musicPath;
    choices.titleText = result.titleText;
    choices.titleColourOn = result.titleColourOn;
    if (result.titleColourOn) choices.titleColour = result.titleColour;
    choices.backgroundOn = result.backgroundOn;
    if (result.backgroundOn) choices.backgroundPath = result.backgroundPath;
}

// Runs the editor modally on the caller's choices. A cancel or the close box returns false and
// leaves both choices and resultPicture untouched.
bool EditMenuChoices(wxWindow* parent, int selectedTemplate, MenuChoices& choices, wxBitmap* resultPicture) {
    const wxString title = LangText(30158);
    CMenuEditDialog editor(parent, wxID_ANY, title, wxPoint(20, 20), wxSize(50, 50), wxDEFAULT_DIALOG_STYLE,
                           selectedTemplate);
    editor.SetMenus(choices);
    if (editor.ShowModal() != wxID_OK) return false;
    // Without preferences the template folder is empty, so the no-menu path is built from an empty
    // folder.
    TakeMenuEditResults(editor.GetChoices(), g_pref ? g_pref->GetAppMenuTplDir() : wxString(), choices);
    if (resultPicture) *resultPicture = editor.GetResultPicture();
    return true;
}
