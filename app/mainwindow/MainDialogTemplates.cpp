// The template panel: the list of installed menu templates, the chosen template and the
// menu editor command.
#include "MainDialog.h"

#include <algorithm>
#include <memory>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/imaglist.h>

#include "AppPref.h"
#include "MainDialogSkin.h"
#include "MenuTpl.h"
#include "VarnListCtrl.h"

namespace {
constexpr int kTemplateWidth = 80;
constexpr int kTemplateHeight = 60;
constexpr int kTitleBufferSize = 1024;
}  // namespace

void CMainDialog::FillTemplateList() {
    const wxString folder = g_pref ? g_pref->GetAppMenuTplDir() : wxString();
    m_templateImages = new wxImageList(kTemplateWidth, kTemplateHeight, false);
    // Entry 0 is the "no menu" choice; it stays even without its picture so that the
    // image list, the titles and the names keep one index per entry.
    m_templateImages->Add(FittedBitmap(LoadAnyImage(folder + "/menus/000_nonemenu.jpg"), kTemplateWidth, kTemplateHeight));
    m_templateList->SetImageList(m_templateImages, wxIMAGE_LIST_NORMAL);
    m_templateTitles.Clear();
    m_templateNames.Clear();
    m_templateTitles.Add(m_sNoMenuTitle);
    m_templateNames.Add(wxEmptyString);

    // A template is a zip archive or a folder named *.menu.
    wxArrayString files;
    wxDir dir;
    if (!folder.empty() && wxDir::Exists(folder + "/menus") && dir.Open(folder + "/menus")) {
        wxString name;
        for (bool more = dir.GetFirst(&name, "*.menu", wxDIR_FILES | wxDIR_DIRS); more; more = dir.GetNext(&name))
            files.Add(folder + "/menus/" + name);
    }
    // The listing order of a folder is arbitrary on this system; a sorted list keeps the
    // panel the same from one run to the next.
    files.Sort();
    for (const wxString& path : files) {
        char title[kTitleBufferSize] = {};
        std::unique_ptr<wxImage> picture(
            CMenuTpl::GetPreviewImage(folder, path.utf8_str(), title, kTitleBufferSize - 1, nullptr, 0));
        if (!picture || !picture->IsOk()) continue;
        m_templateImages->Add(FittedBitmap(*picture, kTemplateWidth, kTemplateHeight));
        m_templateTitles.Add(wxString::FromUTF8(title));
        m_templateNames.Add(wxFileName(path).GetName());
    }
    for (int i = 0; i < m_templateImages->GetImageCount(); ++i)
        m_templateList->InsertItem(i, m_templateTitles[i], i);
    m_templateList->Hide();
}

void CMainDialog::OnSelectTemplateMenu(wxCommandEvent&) {}

void CMainDialog::OnSelectTmpMenu(wxListEvent&) {}

void CMainDialog::OnEditMenu(wxCommandEvent&) {}
