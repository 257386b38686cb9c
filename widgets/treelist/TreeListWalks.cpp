// Walks over the rows window's item tree: children by cookie, depth-first order, search,
// sorting and the list of selected items.
#include <algorithm>

#include "TreeListCtrl.h"

namespace VARNTREE {

namespace {

// The rows window whose children are being sorted; sorting does not nest.
wxTreeListMainWindow* s_treeBeingSorted = nullptr;

// A child cookie holds the index of the child last returned.
wxTreeItemIdValue CookieOf(long index) { return reinterpret_cast<wxTreeItemIdValue>(index); }
// A cookie is the last returned child index stored in a pointer-sized value.
long IndexOf(wxTreeItemIdValue cookie) { return static_cast<long>(reinterpret_cast<wxIntPtr>(cookie)); }

}  // namespace

// ---- walks

wxTreeItemId wxTreeListMainWindow::GetItemParent(const wxTreeItemId& item) const {
    wxTreeListItem* i = ItemOf(item);
    return wxTreeItemId(i ? i->GetItemParent() : nullptr);
}

wxTreeItemId wxTreeListMainWindow::GetFirstChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const {
    wxTreeListItem* i = ItemOf(item);
    if (!i) return wxTreeItemId();
    // The cookie is reset to 0 even for an empty list. The next GetNextChild then finds index 1
    // out of range.
    cookie = CookieOf(0);
    return wxTreeItemId(i->GetChildren().empty() ? nullptr : i->GetChildren()[0]);
}

wxTreeItemId wxTreeListMainWindow::GetNextChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const {
    wxTreeListItem* i = ItemOf(item);
    if (!i) return wxTreeItemId();
    // Cookie 0 yields child 1 and stores cookie 1. An out-of-range index returns an invalid id and
    // leaves the cookie unchanged.
    const long index = IndexOf(cookie) + 1;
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
    // The cookie is set to the child count.
    cookie = CookieOf(static_cast<long>(children.size()));
    return wxTreeItemId(children.empty() ? nullptr : children.back());
}

wxTreeItemId wxTreeListMainWindow::GetNextSibling(const wxTreeItemId& item) const {
    wxTreeListItem* i = ItemOf(item);
    if (!i || !i->GetItemParent()) return wxTreeItemId();
    const wxArrayTreeListItems& siblings = i->GetItemParent()->GetChildren();
    // An item with no parent, such as the root, has no siblings.
    const size_t index = i->GetIndexInParent() + 1;
    return wxTreeItemId(index < siblings.size() ? siblings[index] : nullptr);
}

wxTreeItemId wxTreeListMainWindow::GetPrevSibling(const wxTreeItemId& item) const {
    wxTreeListItem* i = ItemOf(item);
    if (!i || !i->GetItemParent()) return wxTreeItemId();
    const long index = i->GetIndexInParent() - 1;
    return wxTreeItemId(index >= 0 ? i->GetItemParent()->GetChildren()[index] : nullptr);
}

wxTreeItemId wxTreeListMainWindow::GetNext(const wxTreeItemId& item, bool fullTree) const {
    wxTreeListItem* i = ItemOf(item);
    if (!i) return wxTreeItemId();
    // Pre-order walk: the first child comes next, unless the item is collapsed and fullTree is
    // false. Otherwise the walk climbs until an ancestor has a next sibling, so A's last leaf is
    // followed by A's next sibling.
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
    // Uses the same steps as GetNext, but takes the last child and looks for previous siblings.
    if (!i->GetChildren().empty() && (fullTree || i->IsExpanded())) return wxTreeItemId(i->GetChildren().back());
    for (wxTreeItemId at = item; at.IsOk(); at = GetItemParent(at)) {
        wxTreeItemId prev = GetPrevSibling(at);
        if (prev.IsOk()) return prev;
    }
    return wxTreeItemId();
}

wxTreeItemId wxTreeListMainWindow::GetNextVisible(const wxTreeItemId& item, bool fullRow) const {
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

size_t wxTreeListMainWindow::GetCount() const { return m_rootItem ? m_rootItem->GetChildrenCount(true) : 0; }

// ---- search, sort, selections

wxTreeListItem* wxTreeListMainWindow::FirstItem() const {
    // With a hidden root, the first item is the first top-level child, or null when there is none.
    if (!m_rootItem) return nullptr;
    if (!HasTreeFlag(wxTR_HIDE_ROOT)) return m_rootItem;
    return m_rootItem->GetChildren().empty() ? nullptr : m_rootItem->GetChildren()[0];
}

wxTreeItemId wxTreeListMainWindow::NextInFindWalk(const wxTreeItemId& item, int mode) const {
    // When flags are combined, siblings win over visible, and visible wins over expanded. No flag
    // walks the full tree.
    if (mode & kFindSiblings) return GetNextSibling(item);
    if (mode & kFindVisible) return GetNextVisible(item, false);
    if (mode & kFindExpanded) return GetNextExpanded(item);
    return GetNext(item);
}

wxTreeItemId wxTreeListMainWindow::FindItem(const wxTreeItemId& start, const wxString& text, int mode) const {
    // The search starts after start, which is never tested. A missing start begins at the first
    // item.
    wxTreeItemId candidate = start.IsOk() ? NextInFindWalk(start, mode) : wxTreeItemId(FirstItem());
    // One wrap at most: a start item the walk never reaches again (another level of the
    // tree, a hidden row) must not make the search go round forever.
    bool wrapped = !start.IsOk();
    if (!candidate.IsOk() && !wrapped) {
        wrapped = true;
        candidate = wxTreeItemId(FirstItem());
    }
    // Stops on returning to start. A second end of the walk is not wrapped again, so the result is
    // an invalid id.
    while (candidate.IsOk() && candidate != start) {
        wxString itemText = GetItemText(candidate, m_mainColumn);
        // Prefix mode cuts the item text to the search length, so "Alpha" searched for "Al"
        // compares "Al" with "Al".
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
    // Fewer than two children need no sort. While any sort is running, s_treeBeingSorted is set,
    // so a comparison that starts another sort returns at once.
    if (!i || i->GetChildren().size() < 2 || s_treeBeingSorted) return;
    m_dirty = true;
    s_treeBeingSorted = this;
    wxArrayTreeListItems& children = i->GetChildren();
    // The stable sort keeps equal items in their current order. A negative comparison puts a
    // before b.
    std::stable_sort(children.begin(), children.end(), [this](wxTreeListItem* a, wxTreeListItem* b) {
        return OnCompareItems(wxTreeItemId(a), wxTreeItemId(b)) < 0;
    });
    s_treeBeingSorted = nullptr;
}

static void CollectSelected(wxTreeListItem* item, wxArrayTreeItemIds& selections) {
    // Pre-order, so the ids come in tree order and include collapsed items and a hidden root.
    if (item->IsSelected()) selections.Add(wxTreeItemId(item));
    for (wxTreeListItem* child : item->GetChildren()) CollectSelected(child, selections);
}

size_t wxTreeListMainWindow::GetSelections(wxArrayTreeItemIds& selections) const {
    // The caller's array is emptied first, so with no root the result is 0.
    selections.Empty();
    if (m_rootItem) CollectSelected(m_rootItem, selections);
    return selections.GetCount();
}

}  // namespace VARNTREE
