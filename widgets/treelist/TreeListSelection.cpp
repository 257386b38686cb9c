// Selection and expansion of the rows window, and the tree events they raise.
#include <algorithm>

#include "TreeListCtrl.h"

namespace VARNTREE {

// Clears the selection flag across the whole subtree and refreshes each changed row. Returns true
// if any item was cleared. It leaves m_selectItem alone.
bool wxTreeListMainWindow::ClearSelectedBits(wxTreeListItem* item) {
    bool cleared = false;
    if (item->IsSelected()) {
        item->SetSelected(false);
        RefreshLine(item);
        cleared = true;
    }
    for (wxTreeListItem* child : item->GetChildren()) cleared |= ClearSelectedBits(child);
    return cleared;
}

// Clears only m_selectItem, so other selected items keep their flags. The aspect choice is hidden
// even when nothing was selected.
void wxTreeListMainWindow::Unselect() {
    HideAspectChoice();
    if (!m_selectItem) return;
    m_selectItem->SetSelected(false);
    RefreshLine(m_selectItem);
    m_selectItem = nullptr;
}

void wxTreeListMainWindow::UnselectAll() {
    if (m_rootItem) ClearSelectedBits(m_rootItem);
    // Drops m_selectItem once its flag has been cleared.
    if (m_selectItem && !m_selectItem->IsSelected()) m_selectItem = nullptr;
    HideAspectChoice();
}

// Selects crt's subtree in display order until `last`; true when `last` was met.
bool wxTreeListMainWindow::TagAllChildrenUntilLast(wxTreeListItem* crt, wxTreeListItem* last) {
    // Selects crt before comparing it with last, so last itself ends up selected. Children of
    // collapsed items are skipped, except those of a hidden root.
    crt->SetSelected(true);
    RefreshLine(crt);
    if (crt == last) return true;
    const bool hiddenRoot = crt == m_rootItem && HasTreeFlag(wxTR_HIDE_ROOT);
    if (crt->HasPlus() && (crt->IsExpanded() || hiddenRoot)) {
        for (wxTreeListItem* child : crt->GetChildren()) {
            if (TagAllChildrenUntilLast(child, last)) return true;
        }
    }
    return false;
}

// Goes on after crt: its later siblings' subtrees, then those of its ancestors' later siblings.
void wxTreeListMainWindow::TagNextChildren(wxTreeListItem* crt, wxTreeListItem* last) {
    // Climbs one ancestor per pass and tags the later siblings at each level. It stops at the
    // root, at an item not found among its parent's children, or once last is met.
    for (; crt; crt = crt->GetItemParent()) {
        wxTreeListItem* parent = crt->GetItemParent();
        if (!parent) return;
        const wxArrayTreeListItems& siblings = parent->GetChildren();
        auto it = std::find(siblings.begin(), siblings.end(), crt);
        if (it == siblings.end()) return;
        for (++it; it != siblings.end(); ++it) {
            if (TagAllChildrenUntilLast(*it, last)) return;
        }
    }
}

// A vetoed SEL_CHANGING event stops everything. When lastId names another item, the range between
// the two is selected. Otherwise the item's flag is toggled.
void wxTreeListMainWindow::SelectItem(const wxTreeItemId& itemId, const wxTreeItemId& lastId,
                                      bool unselectOthers) {
    wxTreeListItem* item = ItemOf(itemId);
    if (!item) return;
    const bool multiple = HasTreeFlag(wxTR_MULTIPLE);
    // Without wxTR_MULTIPLE, a selection always replaces the previous one.
    if (!multiple) unselectOthers = true;

    if (!SendTreeEvent(wxEVT_COMMAND_TREE_SEL_CHANGING, item, m_curItem)) return;

    if (unselectOthers) {
        if (multiple) {
            UnselectAll();
        } else {
            Unselect();
        }
    }

    wxTreeListItem* last = ItemOf(lastId);
    if (last && last != item) {
        // A range replaces the current selection. Endpoints are ordered by Y, so positions must be
        // recalculated first.
        if (!unselectOthers) UnselectAll();
        CalculatePositionsIfDirty();
        wxTreeListItem* first = item;
        if (last->GetY() < item->GetY()) std::swap(first, last);
        if (!TagAllChildrenUntilLast(first, last)) TagNextChildren(first, last);
    } else {
        // A toggle after clearing re-selects: in single mode, clicking the selected item clears it
        // in Unselect, then sets it again here.
        item->SetSelected(!item->IsSelected());
        RefreshLine(item);
        if (unselectOthers) {
            m_selectItem = item->IsSelected() ? item : nullptr;
        } else if (item == m_selectItem && !item->IsSelected()) {
            m_selectItem = nullptr;
        }
    }

    SendTreeEvent(wxEVT_COMMAND_TREE_SEL_CHANGED, item, m_curItem);
}

void wxTreeListMainWindow::SelectAll() {
    if (!HasTreeFlag(wxTR_MULTIPLE) || !m_rootItem || m_rootItem->GetChildren().empty()) return;
    // The changing and changed events carry the root as their item. Items already selected stay
    // selected.
    if (!SendTreeEvent(wxEVT_COMMAND_TREE_SEL_CHANGING, m_rootItem, m_curItem)) return;
    wxTreeListItem* first = m_rootItem->GetChildren().front();
    wxTreeListItem* last = m_rootItem->GetChildren().back();
    if (!TagAllChildrenUntilLast(first, last)) TagNextChildren(first, last);
    SendTreeEvent(wxEVT_COMMAND_TREE_SEL_CHANGED, m_rootItem, m_curItem);
    HideAspectChoice();
}

void wxTreeListMainWindow::Expand(const wxTreeItemId& itemId) {
    wxTreeListItem* item = ItemOf(itemId);
    // Only a collapsed item with HasPlus can expand. m_dirty marks the row positions for
    // recalculation.
    if (!item || !item->HasPlus() || item->IsExpanded()) return;
    if (!SendTreeEvent(wxEVT_COMMAND_TREE_ITEM_EXPANDING, item)) return;
    item->Expand();
    m_dirty = true;
    SendTreeEvent(wxEVT_COMMAND_TREE_ITEM_EXPANDED, item);
}

void wxTreeListMainWindow::Collapse(const wxTreeItemId& itemId) {
    wxTreeListItem* item = ItemOf(itemId);
    if (!item || !item->HasPlus() || !item->IsExpanded()) return;
    if (!SendTreeEvent(wxEVT_COMMAND_TREE_ITEM_COLLAPSING, item)) return;
    item->Collapse();
    m_dirty = true;
    // The collapsed event carries the owner's id when there is an owner, and it is processed by
    // this window's handler.
    wxTreeEvent event(wxEVT_COMMAND_TREE_ITEM_COLLAPSED, m_owner ? m_owner->GetId() : GetId());
    event.SetEventObject(m_owner);
    event.SetItem(itemId);
    GetEventHandler()->ProcessEvent(event);
}

void wxTreeListMainWindow::Toggle(const wxTreeItemId& item) {
    if (IsExpanded(item)) {
        Collapse(item);
    } else {
        Expand(item);
    }
}

void wxTreeListMainWindow::ExpandAll(const wxTreeItemId& itemId) {
    Expand(itemId);
    wxTreeListItem* item = ItemOf(itemId);
    if (!item || !item->IsExpanded()) return;
    // Iterates over a copy of the children array, so the loop walks the list as it was when the
    // item expanded.
    const wxArrayTreeListItems children = item->GetChildren();
    for (wxTreeListItem* child : children) ExpandAll(wxTreeItemId(child));
}

}  // namespace VARNTREE
