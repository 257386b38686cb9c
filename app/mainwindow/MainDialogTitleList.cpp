// The title list: its columns, adding titles from files or a folder, removing, moving
// and selecting rows, the total size that the capacity gauge shows, and the rules that
// enable the list's buttons and menu items.
#include "MainDialog.h"

#include <algorithm>

#include <wx/menu.h>

#include "AButton.h"
#include "AppPref.h"
#include "FileFacts.h"
#include "Language.h"
#include "ListDataTile.h"
#include "MainDialogSkin.h"
#include "MainDialogTexts.h"
#include "SettingWords.h"

static wxString Text(unsigned long number) { return LangText(number); }

// Column 0 has no header and holds the thumbnails; each of the six columns is centred and takes
// its width from ListCtrl_Column_Width_0 to _5, 420 by default.
void CMainDialog::RecreateList(int left, int top, int width, int height) {
    m_titleList = new wxTreeListCtrl(this, ID_TITLE_LIST, wxPoint(left, top), wxSize(width, height), 0x2820, false,
                                     false, true, wxDefaultValidator, "treelistctrl");
    m_titleList->SetFont(SkinFont("Main", wxEmptyString, 80));
    m_titleList->AddColumn(wxEmptyString, 100, wxALIGN_LEFT, -1, true, false);
    for (unsigned long header : MainText::COLUMNS)
        m_titleList->AddColumn(Text(header), 100, wxALIGN_LEFT, -1, true, false);
    m_listRoot = m_titleList->AddRoot(wxEmptyString, -1, -1, nullptr);
    for (int column = 0; column < 6; ++column) {
        m_titleList->SetColumnAlignment(column, wxALIGN_CENTER);
        m_titleList->SetColumnWidth(column, SkinKey(wxString::Format("ListCtrl_Column_Width_%d", column), 420));
    }
    m_titleList->EnableMacStyle(true);
}

// The total is kept in thousandths of ShownGB's value: a ShownGB of 1.5 gives 1500.
double CMainDialog::CalcGByteSize(unsigned long long bytes) {
    return ShownGB(bytes) * 1000;
}

// The word's position is added to VIDEO_QUALITY_HIGH, so kQualityWords must follow the enum's
// order from HIGH: position 2 gives HIGH + 2, and a missing word (negative) is clamped to 0.
int CMainDialog::GetVideoQuality() {
    const wxString quality = g_pref ? g_pref->GetString("videoquality", "DVDConfig", wxEmptyString) : wxString();
    // Any other word reads as high.
    return VIDEO_QUALITY_HIGH + std::max(0, WordPosition(kQualityWords, quality));
}

void CMainDialog::OnMenuAddFile(wxCommandEvent& event) { OnAddFiles(event); }

// Marks the event so OnAddFiles takes a folder instead of a file chooser.
void CMainDialog::OnMenuAddFiles(wxCommandEvent& event) {
    event.SetInt(ADD_FOLDER_COMMAND);
    OnAddFiles(event);
}

// The title of a row; null for the root or a row without data.
static TitleFile* RowTitle(wxTreeListCtrl* list, const wxTreeItemId& row) {
    // The cast yields null for data of any other type, and for no data.
    auto* data = dynamic_cast<ListDataTile*>(list->GetItemData(row));
    return data ? data->m_title : nullptr;
}

// Clearing m_previewedRow makes PreviewedRowHasNeighbour report false until a new preview sets it.
void CMainDialog::StopPreviewOfList() {
    if (!m_previewRunning) return;
    StopPreview();
    m_previewedRow = wxTreeItemId();
}

// The preview stops first, as its row may be among those deleted. Each row's size is subtracted at
// the current quality, the same formula that added it, so the total stays the sum of the remaining
// rows.
void CMainDialog::OnDelete(wxCommandEvent&) {
    StopPreviewOfList();
    wxArrayTreeItemIds rows;
    if (m_titleList->GetSelections(rows) > 0) {
        const _VIDEO_QUALITY quality = static_cast<_VIDEO_QUALITY>(GetVideoQuality());
        for (const wxTreeItemId row : rows) {
            m_totalSize -= CalcGByteSize(dvdSimpleProject::CaculateTitleSize(quality, RowTitle(m_titleList, row)));
            m_titleList->Delete(row);
        }
    }
    m_buttonStartView->Enable(false);
    m_buttonStopView->Enable(false);
    Refresh(true);
}

void CMainDialog::OnMenuRemove(wxCommandEvent& event) { OnDelete(event); }

void CMainDialog::OnDeleteAll(wxCommandEvent&) {
    StopPreviewOfList();
    // The total is reset to 0 instead of subtracting row by row.
    m_titleList->DeleteChildren(m_listRoot);
    m_buttonStartView->Enable(false);
    m_buttonStopView->Enable(false);
    m_totalSize = 0;
    Refresh(true);
}

void CMainDialog::OnMenuClear(wxCommandEvent& event) { OnDeleteAll(event); }

// Move(true) moves the selection up, Move(false) down.
void CMainDialog::OnUp(wxCommandEvent&) { m_titleList->Move(true); }
void CMainDialog::OnMenuUp(wxCommandEvent& event) { OnUp(event); }
void CMainDialog::OnDown(wxCommandEvent&) { m_titleList->Move(false); }
void CMainDialog::OnMenuDown(wxCommandEvent& event) { OnDown(event); }

void CMainDialog::OnMenuSelectAll(wxCommandEvent&) {
    m_titleList->SelectAll();
    m_titleList->SetFocus();
}

// The selection is taken before clearing it; each top-level row that was not in it is then
// selected, and false keeps the rows selected so far.
void CMainDialog::OnMenuInvert(wxCommandEvent&) {
    wxArrayTreeItemIds selected;
    m_titleList->GetSelections(selected);
    m_titleList->UnselectAll();
    wxTreeItemIdValue cookie;
    for (wxTreeItemId row = m_titleList->GetFirstChild(m_listRoot, cookie); row.IsOk();
         row = m_titleList->GetNextChild(m_listRoot, cookie)) {
        if (std::find(selected.begin(), selected.end(), row) == selected.end())
            m_titleList->SelectItem(row, wxTreeItemId(), false);
    }
    m_titleList->SetFocus();
}

// The view buttons are enabled only while the list has rows, and any running preview stops on
// every selection change.
void CMainDialog::SelectionChanged() {
    m_titleList->OnSelect();
    if (m_titleList->GetCount() > 0) {
        m_buttonStartView->Enable(true);
        m_buttonStopView->Enable(true);
    }
    StopPreviewOfList();
}

void CMainDialog::OnSelect(wxTreeEvent&) { SelectionChanged(); }

void CMainDialog::OnBeginDrag(wxListEvent&) { m_titleList->OnMoveBox(); }

void CMainDialog::OnEndDrag(wxListEvent&) {
    m_titleList->OnMoveBox();
    m_titleList->ReSizeBox();
}

// The view buttons swap only when column 0 was hidden; the selection refresh runs in both cases.
void CMainDialog::OnShowCloumn(wxCommandEvent&) {
    if (!m_titleList->IsColumnShown(0)) {
        m_titleList->SetColumnShown(0, true);
        m_buttonNormalView->PushDown();
        m_buttonFileView->PopUp();
    }
    SelectionChanged();
}

void CMainDialog::OnHideCloumn(wxCommandEvent&) {
    m_titleList->SetColumnShown(0, false);
    m_buttonFileView->PushDown();
    m_buttonNormalView->PopUp();
    SelectionChanged();
}

// The menu opens only for a click strictly inside the skin's list size, 420 by 306 by default;
// Skip lets the click go on to its usual handling either way.
void CMainDialog::RightDown(wxMouseEvent& event) {
    const int width = SkinKey("ListCtrl_Width", 420);
    const int height = SkinKey("ListCtrl_Height", 306);
    const int x = event.GetX(), y = event.GetY();
    if (0 < x && x < width && 0 < y && y < height) {
        wxMenu menu(Text(MainText::EDIT));
        menu.Append(ID_MENU_UP, Text(MainText::MOVE_UP));
        menu.Append(ID_MENU_DOWN, Text(MainText::MOVE_DOWN));
        menu.AppendSeparator();
        menu.Append(ID_MENU_REMOVE, Text(MainText::REMOVE));
        menu.Append(ID_MENU_CLEAR, Text(MainText::REMOVE_ALL));
        menu.AppendSeparator();
        menu.Append(ID_MENU_SELECT_ALL, Text(MainText::SELECT_ALL));
        menu.Append(ID_MENU_INVERT, Text(MainText::INVERT_SELECTION));
        PopupMenu(&menu);
    }
    event.Skip();
}

// The total is rebuilt from every row at the new quality, since each row's size depends on it;
// rows without a title add nothing.
void CMainDialog::OnQuality(wxCusterEvent&) {
    m_totalSize = 0;
    const _VIDEO_QUALITY quality = static_cast<_VIDEO_QUALITY>(GetVideoQuality());
    wxTreeItemIdValue cookie;
    for (wxTreeItemId row = m_titleList->GetFirstChild(m_listRoot, cookie); row.IsOk();
         row = m_titleList->GetNextChild(m_listRoot, cookie)) {
        if (TitleFile* title = RowTitle(m_titleList, row))
            m_totalSize += CalcGByteSize(dvdSimpleProject::CaculateTitleSize(quality, title));
    }
    Refresh(true);
}

// ---- enabling rules ---------------------------------------------------------------------

bool CMainDialog::ListShowsARow() const { return m_titleList && m_titleList->GetFirstVisibleItem(false).IsOk(); }

// True when any selected row has an unselected neighbour that way. Rows A, B, C with A and B
// selected: up gives false (A has none, B's is selected), down gives true (B's is C).
bool CMainDialog::SomeSelectedRowCanMove(bool up) const {
    wxArrayTreeItemIds rows;
    m_titleList->GetSelections(rows);
    for (const wxTreeItemId row : rows) {
        const wxTreeItemId neighbour = up ? m_titleList->GetPrevSibling(row) : m_titleList->GetNextSibling(row);
        if (neighbour.IsOk() && !m_titleList->IsSelected(neighbour)) return true;
    }
    return false;
}

bool CMainDialog::SomeRowSelected() const {
    wxArrayTreeItemIds rows;
    return m_titleList->GetSelections(rows) > 0;
}

bool CMainDialog::PreviewedRowHasNeighbour(bool next) const {
    if (!m_previewRunning || !m_previewedRow.IsOk()) return false;
    return (next ? m_titleList->GetNextSibling(m_previewedRow) : m_titleList->GetPrevSibling(m_previewedRow)).IsOk();
}

// Image buttons show their state through their pictures: the toolkit's own enabling
// would leave them looking enabled.
static void EnableTarget(wxUpdateUIEvent& event, bool enable) {
    // The button is switched only on a change of state; the event's own enabling still serves menu
    // items.
    if (auto* button = dynamic_cast<AButton*>(event.GetEventObject())) {
        if (button->IsButtonEnabled() != enable) button->Enable(enable);
    }
    event.Enable(enable);
}

void CMainDialog::OnUpdateMenuSelectAll(wxUpdateUIEvent& event) { EnableTarget(event, ListShowsARow()); }
void CMainDialog::OnUpdateMenuInvert(wxUpdateUIEvent& event) { EnableTarget(event, ListShowsARow()); }
void CMainDialog::OnUpdateMenuClear(wxUpdateUIEvent& event) { EnableTarget(event, ListShowsARow()); }
void CMainDialog::OnUpdateButtonClear(wxUpdateUIEvent& event) { EnableTarget(event, ListShowsARow()); }
void CMainDialog::OnUpdateButtonUp(wxUpdateUIEvent& event) { EnableTarget(event, SomeSelectedRowCanMove(true)); }
void CMainDialog::OnUpdateButtonDown(wxUpdateUIEvent& event) { EnableTarget(event, SomeSelectedRowCanMove(false)); }
void CMainDialog::OnUpdateButtonRemove(wxUpdateUIEvent& event) { EnableTarget(event, SomeRowSelected()); }
void CMainDialog::OnUpdateButtonStartView(wxUpdateUIEvent& event) { EnableTarget(event, SomeRowSelected()); }
void CMainDialog::OnUpdateButtonStopView(wxUpdateUIEvent& event) { EnableTarget(event, m_previewRunning); }
void CMainDialog::OnUpdateSlider(wxUpdateUIEvent& event) { EnableTarget(event, m_previewRunning); }
void CMainDialog::OnUpdateButtonNext(wxUpdateUIEvent& event) { EnableTarget(event, PreviewedRowHasNeighbour(true)); }
void CMainDialog::OnUpdateButtonPrevious(wxUpdateUIEvent& event) {
    EnableTarget(event, PreviewedRowHasNeighbour(false));
}
// Burn is always enabled; its checks come when it runs.
void CMainDialog::OnUpdateButtonBurn(wxUpdateUIEvent& event) { EnableTarget(event, true); }
// Enabled through the event only, without the image-button handling.
void CMainDialog::OnUpdateSettingsPreferences(wxUpdateUIEvent& event) { event.Enable(true); }
