// Item insertion and deletion in the rows window, with the delete events.
#include <algorithm>

#include <algorithm>

#include "TreeListCtrl.h"

namespace VARNTREE {

// ---- insertion

wxTreeItemId wxTreeListMainWindow::AddRoot(const wxString& text, int image, int selectedImage,
                                           wxTreeItemData* data) {
    // Only one root may exist, and an item needs at least one column, so either condition returns
    // an invalid id and leaves the tree untouched.
    if (m_rootItem || ColumnCount() == 0) return wxTreeItemId();
    m_dirty = true;
    wxArrayString texts;
    // One empty text per column, with the given text placed in the main column; with three columns
    // and main column 0 the texts are {text, "", ""}.
    texts.Add(wxString(), ColumnCount());
    texts[m_mainColumn] = text;
    m_rootItem = new wxTreeListItem(this, nullptr, texts, image, selectedImage, data);
    // With the root hidden, its children form the top level, so the root is given a button and
    // expanded up front.
    if (HasTreeFlag(wxTR_HIDE_ROOT)) {
        m_rootItem->SetHasPlus(true);
        m_rootItem->Expand();
        m_curItem = nullptr;  // the root's first child, which does not exist yet
    }
    return wxTreeItemId(m_rootItem);
}

wxTreeItemId wxTreeListMainWindow::DoInsertItem(wxTreeListItem* parent, size_t index,
                                                const wxString& text, int image,
                                                int selectedImage, wxTreeItemData* data) {
    // Without columns an item would have no cell to hold its text.
    if (!parent || ColumnCount() == 0) return wxTreeItemId();
    // The dirty flag makes the next idle pass lay out, repaint and rescroll the window.
    m_dirty = true;
    wxArrayString texts;
    texts.Add(wxString(), ColumnCount());
    texts[m_mainColumn] = text;
    auto* item = new wxTreeListItem(this, parent, texts, image, selectedImage, data);
    wxArrayTreeListItems& children = parent->GetChildren();
    // An index past the end is clamped, so index 10 under a parent with 3 children appends at
    // position 3.
    children.insert(children.begin() + std::min(index, children.size()), item);
    return wxTreeItemId(item);
}

wxTreeItemId wxTreeListMainWindow::AppendItem(const wxTreeItemId& parent, const wxString& text,
                                              int image, int selectedImage, wxTreeItemData* data) {
    wxTreeListItem* p = ItemOf(parent);
    // A null parent still passes index 0, and DoInsertItem then returns an invalid id.
    return DoInsertItem(p, p ? p->GetChildren().size() : 0, text, image, selectedImage, data);
}

wxTreeItemId wxTreeListMainWindow::PrependItem(const wxTreeItemId& parent, const wxString& text,
                                               int image, int selectedImage, wxTreeItemData* data) {
    return DoInsertItem(ItemOf(parent), 0, text, image, selectedImage, data);
}

wxTreeItemId wxTreeListMainWindow::InsertItem(const wxTreeItemId& parent, size_t index,
                                              const wxString& text, int image, int selectedImage,
                                              wxTreeItemData* data) {
    return DoInsertItem(ItemOf(parent), index, text, image, selectedImage, data);
}

wxTreeItemId wxTreeListMainWindow::InsertItem(const wxTreeItemId& parent,
                                              const wxTreeItemId& previous, const wxString& text,
                                              int image, int selectedImage, wxTreeItemData* data) {
    wxTreeListItem* p = ItemOf(parent);
    wxTreeListItem* prev = ItemOf(previous);
    size_t index = 0;
    // A previous item under another parent, or an invalid one, gives index 0, so the new item is
    // prepended; a previous item at index 2 puts the new one at index 3.
    if (p && prev && prev->GetItemParent() == p) index = prev->GetIndexInParent() + 1;
    return DoInsertItem(p, index, text, image, selectedImage, data);
}

// ---- deletion

void wxTreeListMainWindow::ForgetDeleted(wxTreeListItem* item) {
    // Clears every tracked pointer that refers to the item about to be destroyed, so none is left
    // dangling.
    if (m_curItem == item) m_curItem = nullptr;
    if (m_selectItem == item) m_selectItem = nullptr;
    if (m_shiftItem == item) m_shiftItem = nullptr;
    if (m_dragItem == item) m_dragItem = nullptr;
}

void wxTreeListMainWindow::DeleteChildrenOf(wxTreeListItem* item) {
    // Taken out first, so that a delete handler never walks into half-deleted children.
    wxArrayTreeListItems children;
    children.swap(item->GetChildren());
    for (wxTreeListItem* child : children) {
        SendTreeEvent(wxEVT_COMMAND_TREE_DELETE_ITEM, child);
        // Cleared before the subtree goes and again after it, because delete handlers run for the
        // descendants may point a tracked item back at this child.
        ForgetDeleted(child);
        DeleteChildrenOf(child);
        ForgetDeleted(child);
        // Each child is destroyed only after its own subtree, so the delete events come parent
        // first.
        delete child;
    }
}

void wxTreeListMainWindow::Delete(const wxTreeItemId& itemId) {
    wxTreeListItem* item = ItemOf(itemId);
    // The root is never removed here; DeleteRoot handles it.
    if (!item || item == m_rootItem) return;
    m_dirty = true;
    wxTreeListItem* parent = item->GetItemParent();
    // The shift anchor falls back to the parent when it lies inside the subtree being removed.
    if (m_shiftItem && item->IsAncestorOf(m_shiftItem)) m_shiftItem = parent;
    wxArrayTreeListItems& siblings = parent->GetChildren();
    // The item is unlinked from its siblings before its event goes out, so handlers walking the
    // parent's children no longer meet it.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), item), siblings.end());
    SendTreeEvent(wxEVT_COMMAND_TREE_DELETE_ITEM, item);
    ForgetDeleted(item);
    DeleteChildrenOf(item);
    ForgetDeleted(item);
    delete item;
    HideAspectChoice();
}

void wxTreeListMainWindow::DeleteChildren(const wxTreeItemId& itemId) {
    wxTreeListItem* item = ItemOf(itemId);
    if (!item) return;
    m_dirty = true;
    // The anchor moves up to the item whose children are going; the item itself survives.
    if (m_shiftItem && m_shiftItem != item && item->IsAncestorOf(m_shiftItem)) m_shiftItem = item;
    DeleteChildrenOf(item);
    HideAspectChoice();
}

void wxTreeListMainWindow::DeleteRoot() {
    if (!m_rootItem) return;
    m_dirty = true;
    SendTreeEvent(wxEVT_COMMAND_TREE_DELETE_ITEM, m_rootItem);
    // The current, selected and shift items are all inside the tree, so they are dropped at once;
    // ForgetDeleted below still covers the drag item and anything set by handlers.
    m_curItem = nullptr;
    m_selectItem = nullptr;
    m_shiftItem = nullptr;
    DeleteChildrenOf(m_rootItem);
    ForgetDeleted(m_rootItem);
    delete m_rootItem;
    // Nulling the root lets AddRoot create a new one and makes further DeleteRoot calls return
    // early.
    m_rootItem = nullptr;
    HideAspectChoice();
}

}  // namespace VARNTREE
