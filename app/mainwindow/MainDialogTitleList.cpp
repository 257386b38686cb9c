// The title list: its columns, adding titles from files or a folder, removing, moving
// and selecting rows, the total size that the capacity gauge shows, and the rules that
// enable the list's buttons and menu items.
#include "MainDialog.h"

#include "AppPref.h"
#include "Language.h"
#include "ListDataTile.h"
#include "MainDialogSkin.h"

static wxString Text(unsigned long number) { return g_language ? g_language->GetString(number) : wxString(); }

void CMainDialog::RecreateList(int left, int top, int width, int height) {
    m_titleList = new wxTreeListCtrl(this, ID_TITLE_LIST, wxPoint(left, top), wxSize(width, height), 0x2820, false,
                                     false, true, wxDefaultValidator, "treelistctrl");
    m_titleList->SetFont(SkinFont("Main", wxEmptyString));
    m_titleList->AddColumn(wxEmptyString, 100, wxALIGN_LEFT, -1, true, false);
    static const unsigned long headers[] = {30050, 30051, 30052, 30053, 30054};
    for (unsigned long header : headers) m_titleList->AddColumn(Text(header), 100, wxALIGN_LEFT, -1, true, false);
    m_listRoot = m_titleList->AddRoot(wxEmptyString, -1, -1, nullptr);
    for (int column = 0; column < 6; ++column) {
        m_titleList->SetColumnAlignment(column, wxALIGN_CENTER);
        m_titleList->SetColumnWidth(column, SkinKey(wxString::Format("ListCtrl_Column_Width_%d", column), 420));
    }
    m_titleList->EnableMacStyle(true);
}

double CMainDialog::CalcGByteSize(unsigned long long bytes) {
    const double gib = static_cast<double>(bytes) / 1073741824.0;
    if (bytes != 0 && gib < 0.01) return 10;
    return gib * 1000;
}

int CMainDialog::GetVideoQuality() {
    const wxString quality = g_pref ? g_pref->GetString("videoquality", "DVDConfig", wxEmptyString) : wxString();
    if (quality == "Medium") return VIDEO_QUALITY_MEDIUM;
    if (quality == "Low") return VIDEO_QUALITY_LOW;
    return VIDEO_QUALITY_HIGH;
}

void CMainDialog::OnAddFiles(wxCommandEvent&) {}
void CMainDialog::OnMenuAddFile(wxCommandEvent& event) { OnAddFiles(event); }
void CMainDialog::OnMenuAddFiles(wxCommandEvent& event) {
    event.SetInt(ADD_FOLDER_COMMAND);
    OnAddFiles(event);
}
void CMainDialog::OnDelete(wxCommandEvent&) {}
void CMainDialog::OnMenuRemove(wxCommandEvent& event) { OnDelete(event); }
void CMainDialog::OnDeleteAll(wxCommandEvent&) {}
void CMainDialog::OnMenuClear(wxCommandEvent& event) { OnDeleteAll(event); }
void CMainDialog::OnUp(wxCommandEvent&) {}
void CMainDialog::OnMenuUp(wxCommandEvent& event) { OnUp(event); }
void CMainDialog::OnDown(wxCommandEvent&) {}
void CMainDialog::OnMenuDown(wxCommandEvent& event) { OnDown(event); }
void CMainDialog::OnMenuSelectAll(wxCommandEvent&) {}
void CMainDialog::OnMenuInvert(wxCommandEvent&) {}
void CMainDialog::OnSelect(wxTreeEvent&) {}
void CMainDialog::OnBeginDrag(wxListEvent&) {}
void CMainDialog::OnEndDrag(wxListEvent&) {}
void CMainDialog::OnShowCloumn(wxCommandEvent&) {}
void CMainDialog::OnHideCloumn(wxCommandEvent&) {}
void CMainDialog::RightDown(wxMouseEvent& event) { event.Skip(); }
void CMainDialog::OnQuality(wxCusterEvent&) {}
void CMainDialog::OnUpdateMenuSelectAll(wxUpdateUIEvent&) {}
void CMainDialog::OnUpdateMenuInvert(wxUpdateUIEvent&) {}
void CMainDialog::OnUpdateMenuClear(wxUpdateUIEvent&) {}
void CMainDialog::OnUpdateButtonClear(wxUpdateUIEvent&) {}
void CMainDialog::OnUpdateButtonUp(wxUpdateUIEvent&) {}
void CMainDialog::OnUpdateButtonDown(wxUpdateUIEvent&) {}
void CMainDialog::OnUpdateButtonRemove(wxUpdateUIEvent&) {}
void CMainDialog::OnUpdateButtonStartView(wxUpdateUIEvent&) {}
void CMainDialog::OnUpdateButtonStopView(wxUpdateUIEvent&) {}
void CMainDialog::OnUpdateSlider(wxUpdateUIEvent&) {}
void CMainDialog::OnUpdateButtonNext(wxUpdateUIEvent&) {}
void CMainDialog::OnUpdateButtonPrevious(wxUpdateUIEvent&) {}
void CMainDialog::OnUpdateButtonBurn(wxUpdateUIEvent& event) { event.Enable(true); }
void CMainDialog::OnUpdateSettingsPreferences(wxUpdateUIEvent& event) { event.Enable(true); }
