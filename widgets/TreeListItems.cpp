// Item operations of the rows window: insertion, deletion, walks and item attributes.
#include <algorithm>

#include <wx/dcclient.h>

#include "TreeListCtrl.h"

namespace VARNTREE {

namespace {

// The rows window whose children are being sorted; sorting does not nest.
wxTreeListMainWindow* s_treeBeingSorted = nullptr;

// A child walk's cookie is the index of the child last returned, cast to and from the
// pointer-sized value; inserting or deleting children during a walk shifts what that index names.
wxTreeItemIdValue CookieOf(long index) { return reinterpret_cast<wxTreeItemIdValue>(index); }
long IndexOf(wxTreeItemIdValue cookie) { return static_cast<long>(reinterpret_cast<wxIntPtr>(cookie)); }

// Linear search of the parent's child list; -1 for the root or for an item its parent does not
// list.
long PositionInParent(const wxTreeListItem* item) {
    const wxTreeListItem* parent = item->GetItemParent();
    if (!parent) return -1;
    const wxArrayTreeListItems& siblings = parent->GetChildren();
    auto it = std::find(siblings.begin(), siblings.end(), item);
    return it == siblings.end() ? -1 : static_cast<long>(it - siblings.begin());
}

}  // namespace

// ---- insertion

wxTreeItemId wxTreeListMainWindow::AddRoot(const wxString& text, int image, int selectedImage,
                                           wxTreeItemData* data) {
    // A second root, or a root before any column exists, is refused with an invalid id.
    if (m_rootItem || ColumnCount() == 0) return wxTreeItemId();
    m_dirty = true;
    wxArrayString texts;
    // One empty text per column, with the given text in the main column.
    texts.Add(wxString(), ColumnCount());
    texts[m_mainColumn] = text;
    m_rootItem = new wxTreeListItem(this, nullptr, texts, image, selectedImage, data);
    // With a hidden root, the root is marked as having children and expanded, so its children show
    // as the top rows.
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
    m_dirty = true;
    wxArrayString texts;
    texts.Add(wxString(), ColumnCount());
    texts[m_mainColumn] = text;
    auto* item = new wxTreeListItem(this, parent, texts, image, selectedImage, data);
    wxArrayTreeListItems& children = parent->GetChildren();
    // An index past the end appends: inserting at 10 among 3 children puts the item at index 3.
    children.insert(children.begin() + std::min(index, children.size()), item);
    return wxTreeItemId(item);
}

wxTreeItemId wxTreeListMainWindow::AppendItem(const wxTreeItemId& parent, const wxString& text,
                                              int image, int selectedImage, wxTreeItemData* data) {
    wxTreeListItem* p = ItemOf(parent);
    // Appending passes the current child count as the index; a null parent reaches DoInsertItem
    // with 0 and is refused there.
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
    // A previous item that is invalid or not a child of parent puts the new item first.
    if (p && prev && prev->GetItemParent() == p) index = PositionInParent(prev) + 1;
    return DoInsertItem(p, index, text, image, selectedImage, data);
}

// ---- deletion

void wxTreeListMainWindow::ForgetDeleted(wxTreeListItem* item) {
    // Clears each remembered pointer that names the item, so none is left pointing at freed
    // memory.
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
        // Each child's delete event goes out before its descendants', so handlers see a parent
        // before its children.
        SendTreeEvent(wxEVT_COMMAND_TREE_DELETE_ITEM, child);
        ForgetDeleted(child);
        DeleteChildrenOf(child);
        // Cleared again after the subtree is gone, since the delete events sent for the
        // descendants run in between.
        ForgetDeleted(child);
        delete child;
    }
}

void wxTreeListMainWindow::Delete(const wxTreeItemId& itemId) {
    wxTreeListItem* item = ItemOf(itemId);
    // The root goes only through DeleteRoot; an invalid id does nothing.
    if (!item || item == m_rootItem) return;
    m_dirty = true;
    wxTreeListItem* parent = item->GetItemParent();
    // When the shift anchor lies in the deleted subtree, it moves to the parent, which stays.
    if (m_shiftItem && item->IsAncestorOf(m_shiftItem)) m_shiftItem = parent;
    wxArrayTreeListItems& siblings = parent->GetChildren();
    // Unlinked from the parent before its event is sent, so a handler walking the tree no longer
    // meets it.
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
    // Here the item itself stays, so an anchor among its descendants moves to the item.
    if (m_shiftItem && m_shiftItem != item && item->IsAncestorOf(m_shiftItem)) m_shiftItem = item;
    DeleteChildrenOf(item);
    HideAspectChoice();
}

void wxTreeListMainWindow::DeleteRoot() {
    if (!m_rootItem) return;
    m_dirty = true;
    SendTreeEvent(wxEVT_COMMAND_TREE_DELETE_ITEM, m_rootItem);
    // These pointers are cleared outright because every item goes; the drag item is cleared by
    // ForgetDeleted as the tree is taken apart.
    m_curItem = nullptr;
    m_selectItem = nullptr;
    m_shiftItem = nullptr;
    DeleteChildrenOf(m_rootItem);
    ForgetDeleted(m_rootItem);
    delete m_rootItem;
    m_rootItem = nullptr;
    HideAspectChoice();
}

// ---- walks

wxTreeItemId wxTreeListMainWindow::GetItemParent(const wxTreeItemId& item) const {
    wxTreeListItem* i = ItemOf(item);
    return wxTreeItemId(i ? i->GetItemParent() : nullptr);
}

wxTreeItemId wxTreeListMainWindow::GetFirstChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const {
    wxTreeListItem* i = ItemOf(item);
    if (!i) return wxTreeItemId();
    // The cookie starts at index 0 even with no children; GetNextChild then finds index 1 out of
    // range.
    cookie = CookieOf(0);
    return wxTreeItemId(i->GetChildren().empty() ? nullptr : i->GetChildren()[0]);
}

wxTreeItemId wxTreeListMainWindow::GetNextChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const {
    wxTreeListItem* i = ItemOf(item);
    if (!i) return wxTreeItemId();
    // The index is checked against the current child count, so a cookie from a list that has since
    // shrunk gives an invalid id instead of a read past the end.
    const long index = IndexOf(cookie) + 1;
    // An invalid result leaves the cookie as it was.
    if (index < 0 || index >= static_cast<long>(i->GetChildren().size())) return wxTreeItemId();
    cookie = CookieOf(index);
    return wxTreeItemId(i->GetChildren()[index]);
}

wxTreeItemId wxTreeListMainWindow::GetPrevChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const {
    wxTreeListItem* i = ItemOf(item);
    if (!i) return wxTreeItemId();
    const long index = IndexOf(cookie) - 1;
    if (index < 0 || index >= static_cast<long>(i->GetChildren().size())) return wxTreeItemId();
    cookie = CookieOf(index);
    return wxTreeItemId(i->GetChildren()[index]);
}

wxTreeItemId wxTreeListMainWindow::GetLastChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const {
    wxTreeListItem* i = ItemOf(item);
    if (!i) return wxTreeItemId();
    const wxArrayTreeListItems& children = i->GetChildren();
    cookie = CookieOf(static_cast<long>(children.size()));
    return wxTreeItemId(children.empty() ? nullptr : children.back());
}

wxTreeItemId wxTreeListMainWindow::GetNextSibling(const wxTreeItemId& item) const {
    wxTreeListItem* i = ItemOf(item);
    if (!i || !i->GetItemParent()) return wxTreeItemId();
    const wxArrayTreeListItems& siblings = i->GetItemParent()->GetChildren();
    // A last child gives an index equal to the count, and so an invalid id.
    const size_t index = PositionInParent(i) + 1;
    return wxTreeItemId(index < siblings.size() ? siblings[index] : nullptr);
}

wxTreeItemId wxTreeListMainWindow::GetPrevSibling(const wxTreeItemId& item) const {
    wxTreeListItem* i = ItemOf(item);
    if (!i || !i->GetItemParent()) return wxTreeItemId();
    // The first child gives -1, and so an invalid id.
    const long index = PositionInParent(i) - 1;
    return wxTreeItemId(index >= 0 ? i->GetItemParent()->GetChildren()[index] : nullptr);
}

wxTreeItemId wxTreeListMainWindow::GetNext(const wxTreeItemId& item, bool fullTree) const {
    wxTreeListItem* i = ItemOf(item);
    if (!i) return wxTreeItemId();
    // Descends into the first child when the children show, or always with fullTree; otherwise
    // climbs the ancestors until one has a next sibling, and the root gives an invalid id.
    if (!i->GetChildren().empty() && (fullTree || i->IsExpanded())) return wxTreeItemId(i->GetChildren()[0]);
    for (wxTreeItemId at = item; at.IsOk(); at = GetItemParent(at)) {
        wxTreeItemId next = GetNextSibling(at);
        if (next.IsOk()) return next;
    }
    return wxTreeItemId();
}

wxTreeItemId wxTreeListMainWindow::GetPrev(const wxTreeItemId& item, bool fullTree) const {
    wxTreeListItem* i = ItemOf(item);
    if (!i) return wxTreeItemId();
    // From the other side: the last shown child first, else the previous sibling of the item or of
    // its nearest ancestor that has one.
    if (!i->GetChildren().empty() && (fullTree || i->IsExpanded())) return wxTreeItemId(i->GetChildren().back());
    for (wxTreeItemId at = item; at.IsOk(); at = GetItemParent(at)) {
        wxTreeItemId prev = GetPrevSibling(at);
        if (prev.IsOk()) return prev;
    }
    return wxTreeItemId();
}

wxTreeItemId wxTreeListMainWindow::GetNextVisible(const wxTreeItemId& item, bool fullRow) const {
    // Steps through expanded rows until one passes IsVisible for fullRow; running out gives an
    // invalid id.
    wxTreeItemId at = GetNextExpanded(item);
    while (at.IsOk() && !IsVisible(at, fullRow)) at = GetNextExpanded(at);
    return at;
}

wxTreeItemId wxTreeListMainWindow::GetPrevVisible(const wxTreeItemId& item, bool fullRow) const {
    wxTreeItemId at = GetPrev(item);
    while (at.IsOk() && !IsVisible(at, fullRow)) at = GetPrev(at);
    return at;
}

wxTreeItemId wxTreeListMainWindow::GetFirstVisibleItem(bool fullRow) const {
    // The walk starts after the root, so the root itself is never returned.
    return GetNextVisible(GetRootItem(), fullRow);
}

wxTreeItemId wxTreeListMainWindow::GetFirstExpandedItem() const { return GetNextExpanded(GetRootItem()); }

bool wxTreeListMainWindow::HasChildren(const wxTreeItemId& item) const {
    wxTreeListItem* i = ItemOf(item);
    // Answers from the plus flag, which SetItemHasChildren can set with no child present, not from
    // the child list.
    return i && i->HasPlus();
}

void wxTreeListMainWindow::SetItemHasChildren(const wxTreeItemId& item, bool has) {
    wxTreeListItem* i = ItemOf(item);
    if (!i) return;
    i->SetHasPlus(has);
    RefreshLine(i);
}

size_t wxTreeListMainWindow::GetChildrenCount(const wxTreeItemId& item, bool recursive) const {
    wxTreeListItem* i = ItemOf(item);
    return i ? i->GetChildrenCount(recursive) : 0;
}

// Counts the whole tree from the root; with no root the count is 0.
size_t wxTreeListMainWindow::GetCount() const { return m_rootItem ? m_rootItem->GetChildrenCount(true) : 0; }

// ---- item attributes

wxString wxTreeListMainWindow::GetItemText(const wxTreeItemId& item, int column) const {
    wxTreeListItem* i = ItemOf(item);
    if (!i || column < 0) return wxString();
    // A virtual tree asks the owner for each text, passing the item's data, instead of reading the
    // stored cells.
    if (HasTreeFlag(kTreeListVirtual)) return m_owner->OnGetItemText(i->GetData(), column);
    return i->GetText(column);
}

void wxTreeListMainWindow::SetItemText(const wxTreeItemId& item, int column, const wxString& text) {
    wxTreeListItem* i = ItemOf(item);
    if (!i || column < 0 || column >= ColumnCount()) return;
    if (i->GetTextCount() < static_cast<size_t>(ColumnCount())) i->SetText(ColumnCount() - 1, i->GetText(ColumnCount() - 1));
    i->SetText(column, text);
    // Remeasured with a client DC because new text can change the row's size, then its line is
    // redrawn.
    wxClientDC dc(this);
    MeasureItem(i, dc);
    RefreshLine(i);
}

int wxTreeListMainWindow::GetItemImage(const wxTreeItemId& item, int column, wxTreeItemIcon which) const {
    wxTreeListItem* i = ItemOf(item);
    if (!i) return -1;
    // The main column's image depends on the icon state asked for; other columns hold one image
    // each, and a negative column gives -1.
    if (column == m_mainColumn) return i->GetImage(which);
    return column < 0 ? -1 : i->GetColumnImage(column);
}

void wxTreeListMainWindow::SetItemImage(const wxTreeItemId& item, int column, int image, wxTreeItemIcon which) {
    wxTreeListItem* i = ItemOf(item);
    if (!i) return;
    if (column == m_mainColumn) {
        i->SetImage(image, which);
    } else {
        if (column < 0 || column >= ColumnCount()) return;
        i->SetColumnImage(ColumnCount() - 1, i->GetColumnImage(ColumnCount() - 1));
        i->SetColumnImage(column, image);
    }
    wxClientDC dc(this);
    MeasureItem(i, dc);
    RefreshLine(i);
}

wxTreeItemData* wxTreeListMainWindow::GetItemData(const wxTreeItemId& item) const {
    wxTreeListItem* i = ItemOf(item);
    return i ? i->GetData() : nullptr;
}

void wxTreeListMainWindow::SetItemData(const wxTreeItemId& item, wxTreeItemData* data) {
    wxTreeListItem* i = ItemOf(item);
    if (i) i->SetData(data);
}

bool wxTreeListMainWindow::GetItemBold(const wxTreeItemId& item) const {
    wxTreeListItem* i = ItemOf(item);
    return i && i->IsBold();
}

void wxTreeListMainWindow::SetItemBold(const wxTreeItemId& item, bool bold) {
    wxTreeListItem* i = ItemOf(item);
    // Setting the same weight again skips the redraw.
    if (!i || i->IsBold() == bold) return;
    i->SetBold(bold);
    RefreshLine(i);
}

wxColour wxTreeListMainWindow::GetItemTextColour(const wxTreeItemId& item) const {
    wxTreeListItem* i = ItemOf(item);
    return i ? i->Attributes().GetTextColour() : wxNullColour;
}

void wxTreeListMainWindow::SetItemTextColour(const wxTreeItemId& item, const wxColour& colour) {
    wxTreeListItem* i = ItemOf(item);
    if (!i) return;
    i->Attributes().SetTextColour(colour);
    RefreshLine(i);
}

wxColour wxTreeListMainWindow::GetItemBackgroundColour(const wxTreeItemId& item) const {
    wxTreeListItem* i = ItemOf(item);
    return i ? i->Attributes().GetBackgroundColour() : wxNullColour;
}

void wxTreeListMainWindow::SetItemBackgroundColour(const wxTreeItemId& item, const wxColour& colour) {
    wxTreeListItem* i = ItemOf(item);
    if (!i) return;
    i->Attributes().SetBackgroundColour(colour);
    RefreshLine(i);
}

wxFont wxTreeListMainWindow::GetItemFont(const wxTreeItemId& item) const {
    wxTreeListItem* i = ItemOf(item);
    return i ? i->Attributes().GetFont() : wxNullFont;
}

void wxTreeListMainWindow::SetItemFont(const wxTreeItemId& item, const wxFont& font) {
    wxTreeListItem* i = ItemOf(item);
    if (!i) return;
    i->Attributes().SetFont(font);
    RefreshLine(i);
}

int wxTreeListMainWindow::GetItemHeight(const wxTreeItemId& item) const {
    wxTreeListItem* i = ItemOf(item);
    return i ? i->GetHeight() : -1;
}

void wxTreeListMainWindow::SetItemHeight(const wxTreeItemId& item, const int& height) {
    wxTreeListItem* i = ItemOf(item);
    if (i) i->SetHeight(height);
}

bool wxTreeListMainWindow::IsExpanded(const wxTreeItemId& item) const {
    wxTreeListItem* i = ItemOf(item);
    return i && i->IsExpanded();
}

bool wxTreeListMainWindow::IsSelected(const wxTreeItemId& item) const {
    wxTreeListItem* i = ItemOf(item);
    return i && i->IsSelected();
}

void wxTreeListMainWindow::SetDragItem(const wxTreeItemId& item) {
    // Both the old and the new drag row are redrawn, so the mark moves from one to the other.
    wxTreeListItem* old = m_dragItem;
    m_dragItem = ItemOf(item);
    if (old) RefreshLine(old);
    if (m_dragItem) RefreshLine(m_dragItem);
}

// ---- search, sort, selections

wxTreeListItem* wxTreeListMainWindow::FirstItem() const {
    // The row a search starts from when it has no start or wraps: the root, or with a hidden root
    // its first child; null in an empty tree.
    if (!m_rootItem) return nullptr;
    if (!HasTreeFlag(wxTR_HIDE_ROOT)) return m_rootItem;
    return m_rootItem->GetChildren().empty() ? nullptr : m_rootItem->GetChildren()[0];
}

wxTreeItemId wxTreeListMainWindow::NextInFindWalk(const wxTreeItemId& item, int mode) const {
    // One walk applies, chosen in this order: siblings, then visible rows, then expanded rows,
    // then the whole tree.
    if (mode & kFindSiblings) return GetNextSibling(item);
    if (mode & kFindVisible) return GetNextVisible(item, false);
    if (mode & kFindExpanded) return GetNextExpanded(item);
    return GetNext(item);
}

wxTreeItemId wxTreeListMainWindow::FindItem(const wxTreeItemId& start, const wxString& text, int mode) const {
    // The search begins after start; without a start it begins at the first item and counts as
    // wrapped already, since it began at the top.
    wxTreeItemId candidate = start.IsOk() ? NextInFindWalk(start, mode) : wxTreeItemId(FirstItem());
    // One wrap at most: a start item the walk never reaches again (another level of the
    // tree, a hidden row) must not make the search go round forever.
    bool wrapped = !start.IsOk();
    if (!candidate.IsOk() && !wrapped) {
        wrapped = true;
        candidate = wxTreeItemId(FirstItem());
    }
    // Stops on reaching start again, so the start item itself is never compared.
    while (candidate.IsOk() && candidate != start) {
        wxString itemText = GetItemText(candidate, m_mainColumn);
        // Prefix mode cuts the item's text to the searched length: searching "Tit" matches "Title
        // 2".
        if (mode & kFindPrefix) itemText.Truncate(text.length());
        const bool equal = (mode & kFindNoCase) ? itemText.CmpNoCase(text) == 0 : itemText == text;
        if (equal) return candidate;
        candidate = NextInFindWalk(candidate, mode);
        if (!candidate.IsOk() && !wrapped) {
            wrapped = true;
            candidate = wxTreeItemId(FirstItem());
        }
    }
    return wxTreeItemId();
}

int wxTreeListMainWindow::OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b) {
    return m_owner->OnCompareItems(a, b);
}

void wxTreeListMainWindow::SortChildren(const wxTreeItemId& item) {
    wxTreeListItem* i = ItemOf(item);
    // One sort at a time across every window, since s_treeBeingSorted is shared; a call made while
    // a sort runs, or with fewer than two children, returns untouched.
    if (!i || i->GetChildren().size() < 2 || s_treeBeingSorted) return;
    m_dirty = true;
    s_treeBeingSorted = this;
    wxArrayTreeListItems& children = i->GetChildren();
    // stable_sort keeps children that compare equal in their order; the owner's comparison
    // decides, a result below zero putting a first.
    std::stable_sort(children.begin(), children.end(), [this](wxTreeListItem* a, wxTreeListItem* b) {
        return OnCompareItems(wxTreeItemId(a), wxTreeItemId(b)) < 0;
    });
    s_treeBeingSorted = nullptr;
}

static void CollectSelected(wxTreeListItem* item, wxArrayTreeItemIds& selections) {
    // Visits every item depth-first, collapsed or not, parent before children, so the list follows
    // tree order.
    if (item->IsSelected()) selections.Add(wxTreeItemId(item));
    for (wxTreeListItem* child : item->GetChildren()) CollectSelected(child, selections);
}

size_t wxTreeListMainWindow::GetSelections(wxArrayTreeItemIds& selections) const {
    // Emptied first, so the count returned is this call's alone.
    selections.Empty();
    if (m_rootItem) CollectSelected(m_rootItem, selections);
    return selections.GetCount();
}

}  // namespace VARNTREE
