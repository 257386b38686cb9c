// The aspect choice box over the label column, the row labels it edits, and moving the
// selected rows up and down.
#include <wx/combobox.h>

#include "SettingWords.h"
#include "TreeListCtrl.h"

namespace VARNTREE {

namespace {
// The box is taller than most rows; it hangs a quarter row below the cell's top.
constexpr int kAspectBoxHeight = 33;
}  // namespace

void wxTreeListMainWindow::CreateAspectChoice() {
    wxArrayString choices;
    for (const char* choice : kFitWords) choices.Add(choice);
    m_aspectCombo = new wxComboBox(this, ID_ASPECT_COMBO, kFitWords[0], wxDefaultPosition,
                                   wxDefaultSize, choices, wxCB_READONLY);
    m_aspectCombo->Hide();
}

bool wxTreeListMainWindow::IsAspectChoiceShown() const {
    return m_aspectCombo && m_aspectCombo->IsShown();
}

void wxTreeListMainWindow::HideAspectChoice() {
    if (IsAspectChoiceShown()) m_aspectCombo->Hide();
}

wxPoint wxTreeListMainWindow::AspectBoxPosition(const wxRect& cell) {
    return wxPoint(cell.x, cell.y + cell.height / 4);
}

wxString wxTreeListMainWindow::GetItemLabelText(const wxTreeItemId& itemId) {
    wxTreeListItem* item = ItemOf(itemId);
    if (!item) return wxString();
    if (item->GetLabelText().empty()) item->SetLabelText(kFitWords[0]);
    return item->GetLabelText();
}

void wxTreeListMainWindow::SetItemLabelText(const wxTreeItemId& itemId, const wxString& text) {
    wxTreeListItem* item = ItemOf(itemId);
    if (item) item->SetLabelText(text);
}

void wxTreeListMainWindow::OnSelect() {
    if (!m_aspectChoice || !m_aspectCombo) return;
    wxArrayTreeItemIds selections;
    if (GetSelections(selections) != 1) {
        HideAspectChoice();
        return;
    }
    const wxRect cell = GetItemRect(selections[0], m_labelColumn);
    if (cell.width == 0) return;
    m_aspectCombo->Clear();
    for (const char* choice : kFitWords) m_aspectCombo->Append(choice);
    // A label outside the three choices (set by the host) shows as no selection.
    m_aspectCombo->SetSelection(m_aspectCombo->FindString(GetItemLabelText(selections[0]), true));
    m_aspectCombo->SetSize(cell.width, kAspectBoxHeight);
    m_aspectCombo->Move(AspectBoxPosition(cell));
    m_aspectCombo->Show();
}

void wxTreeListMainWindow::OnMoveBox() {
    if (!m_aspectChoice || !m_aspectCombo) return;
    wxArrayTreeItemIds selections;
    if (GetSelections(selections) != 1) return;
    m_aspectCombo->Move(AspectBoxPosition(GetItemRect(selections[0], m_labelColumn)));
}

void wxTreeListMainWindow::ReSizeBox() {
    if (!m_aspectCombo || !Header()) return;
    m_aspectCombo->SetSize(wxSize(Header()->GetColumnWidth(m_labelColumn), m_aspectCombo->GetSize().y));
}

void wxTreeListMainWindow::OnAspectChosen(wxCommandEvent& event) {
    wxArrayTreeItemIds selections;
    if (GetSelections(selections) == 1) SetItemLabelText(selections[0], m_aspectCombo->GetValue());
}

void wxTreeListMainWindow::Move(bool up) {
    if (!m_rootItem) return;
    wxArrayTreeListItems& rows = m_rootItem->GetChildren();
    const int count = static_cast<int>(rows.size());
    if (up) {
        for (int i = 1; i < count; ++i) {
            if (!rows[i]->IsSelected()) continue;
            std::swap(rows[i], rows[i - 1]);
            m_selectItem = rows[i - 1];
        }
    } else {
        for (int i = count - 2; i >= 0; --i) {
            if (!rows[i]->IsSelected()) continue;
            std::swap(rows[i], rows[i + 1]);
            m_selectItem = rows[i + 1];
        }
    }
    // New positions now, so that the box lands on the moved row at once.
    CalculatePositions();
    if (m_aspectCombo) OnSelect();
    Refresh();
}

}  // namespace VARNTREE
