// The template panel: the list of installed menu templates, the chosen template and the
// menu editor command.
#include "MainDialog.h"

#include <memory>

#include <wx/imaglist.h>
#include <wx/stattext.h>

#include "AppPref.h"
#include "MainDialogSkin.h"
#include "MenuEditSession.h"
#include "MenuTemplateCatalog.h"
#include "MenuTpl.h"
#include "VarnListCtrl.h"

namespace {
constexpr int kTemplateWidth = 80;
constexpr int kTemplateHeight = 60;
constexpr int kTitleBufferSize = 1024;

wxString TemplatesFolder() { return g_pref ? g_pref->GetAppMenuTplDir() : wxString(); }

// The template's preview picture and name; false when it gives no picture.
bool TemplatePreview(const wxString& path, wxImage* picture, wxString* name) {
    char title[kTitleBufferSize] = {};
    std::unique_ptr<wxImage> preview(
        CMenuTpl::GetPreviewImage(PreviewScratchFolder(), path.utf8_str(), title, kTitleBufferSize - 1, nullptr, 0));
    if (!preview || !preview->IsOk()) return false;
    *picture = *preview;
    *name = wxString::FromUTF8(title);
    return true;
}
}  // namespace

void CMainDialog::FillTemplateList() {
    const wxString folder = TemplatesFolder();
    m_templateImages = new wxImageList(kTemplateWidth, kTemplateHeight, false);
    // Entry 0 is the "no menu" choice; it stays even without its picture so that the
    // image list, the titles and the names keep one index per entry.
    m_templateImages->Add(FittedBitmap(LoadAnyImage(NoMenuPicturePath(folder)), kTemplateWidth, kTemplateHeight));
    m_templateList->SetImageList(m_templateImages, wxIMAGE_LIST_NORMAL);
    m_templateTitles.Clear();
    m_templateNames.Clear();
    m_templateTitles.Add(m_sNoMenuTitle);
    m_templateNames.Add(wxEmptyString);
    // The menu editor lists the same entries in the same order, so a row names the same
    // template in both.
    for (const MenuTemplateEntry& entry : ListMenuTemplates(folder)) {
        m_templateImages->Add(FittedBitmap(entry.preview, kTemplateWidth, kTemplateHeight));
        m_templateTitles.Add(entry.title);
        m_templateNames.Add(entry.fileName);
    }
    for (int i = 0; i < m_templateImages->GetImageCount(); ++i)
        m_templateList->InsertItem(i, m_templateTitles[i], i);
    m_templateList->Hide();
}

void CMainDialog::ShowMenuPreview(const wxImage& picture) {
    m_menuPreview = FittedMenuPreview(picture);
}

wxBitmap CMainDialog::FittedMenuPreview(const wxImage& picture) const {
    const wxImage scaled = ScaledPicture(picture, m_menuViewRect[2], m_menuViewRect[3]);
    return scaled.IsOk() ? wxBitmap(scaled) : wxBitmap();
}

void CMainDialog::OnSelectTemplateMenu(wxCommandEvent&) {
    if (m_previewRunning) {
        StopPreview();
        m_previewedRow = wxTreeItemId();
    }
    m_templateSelectionGuard = true;
    ApplyOutline("bg_on.png");
    Refresh(true);
    m_templateList->Show();
    m_panelOpen = true;
    // Mark the current template; the guard keeps the list's reports from choosing it.
    const wxString current = MenuTemplateFileName(m_menuChoices.templatePath);
    for (size_t i = 0; i < m_templateNames.GetCount(); ++i) {
        const long row = static_cast<long>(i);
        if (m_templateNames[i] == current) {
            wxListItem item;
            item.SetId(row);
            item.SetMask(wxLIST_MASK_STATE);
            m_templateList->GetItem(item);
            item.SetState(wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            item.SetStateMask(wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            m_templateList->SetItem(item);
        } else if (m_templateList->GetItemState(row, wxLIST_STATE_SELECTED)) {
            m_templateList->SetItemState(row, 0, wxLIST_STATE_SELECTED);
        }
    }
    m_templateSelectionGuard = false;
}

void CMainDialog::OnSelectTmpMenu(wxListEvent& event) {
    if (m_templateSelectionGuard) return;
    CloseTemplatePanel();
    const long entry = event.GetIndex();
    if (entry < 0 || entry >= static_cast<long>(m_templateNames.GetCount())) return;
    m_selectedTemplate = static_cast<int>(entry);
    const wxString folder = TemplatesFolder();
    const wxString path = entry == 0 ? NoMenuPicturePath(folder) : MenuTemplatePath(folder, m_templateNames[entry]);
    // Another template, or no menu, starts without the options made for the old one.
    if (m_menuChoices.templatePath != path) {
        m_menuChoices.musicOn = false;
        m_menuChoices.titleColourOn = false;
        m_menuChoices.backgroundOn = false;
    }
    m_menuChoices.templateChosen = entry != 0;
    m_menuChoices.templatePath = path;
    if (entry == 0) {
        ShowMenuPreview(LoadPictureQuietly(path));
        m_staticMenuText->SetLabel(m_sNoMenuTitle);
    } else {
        m_project.SetMenuTplPath(path.utf8_str());
        wxImage picture;
        wxString name;
        if (TemplatePreview(path, &picture, &name)) {
            ShowMenuPreview(picture);
            m_staticMenuText->SetLabel(name);
        }
    }
    Refresh(true);
}

void CMainDialog::OnEditMenu(wxCommandEvent&) {
    StopPreview();
    CloseTemplatePanel();
    wxBitmap result;
    if (!EditMenuChoices(this, m_selectedTemplate, m_menuChoices, &result)) return;
    const wxImage resultPicture = result.IsOk() ? result.ConvertToImage() : wxImage();
    if (m_menuChoices.templateChosen) {
        wxImage picture;
        wxString name;
        if (TemplatePreview(m_menuChoices.templatePath, &picture, &name)) {
            m_menuPreview = FittedMenuPreview(resultPicture);
            m_staticMenuText->SetLabel(name);
        }
    } else {
        m_staticMenuText->SetLabel(m_sNoMenuTitle);
        m_menuPreview = FittedMenuPreview(resultPicture);
    }
    Refresh(true);
}
