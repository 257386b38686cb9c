/*
 * Holds one tree row's texts, images, data and layout fields, and answers questions about its
 * place among its parent's children. Lookups past the stored texts or column images give empty or
 * -1 rather than growing the arrays. Setters grow them on demand. The data object and attributes
 * belong to the item.
 */
#include "TreeListItem.h"

#include <algorithm>

#include "SettingWords.h"

namespace VARNTREE {


wxTreeListItem::wxTreeListItem(wxTreeListMainWindow* owner, wxTreeListItem* parent,
                               const wxArrayString& texts, int image, int selectedImage,
                               wxTreeItemData* data)
    : m_owner(owner), m_parent(parent), m_texts(texts), m_data(data), m_labelText(kFitWords[0]) {
    m_images[wxTreeItemIcon_Normal] = image;
    m_images[wxTreeItemIcon_Selected] = selectedImage;
    // Expanded images of -1 fall back to the normal image in GetCurrentImage.
    m_images[wxTreeItemIcon_Expanded] = -1;
    m_images[wxTreeItemIcon_SelectedExpanded] = -1;
    // The data is told its item's id, so GetId on it leads back here.
    if (m_data) m_data->SetId(wxTreeItemId(this));
}

// The children are not deleted here; each is torn down separately.
wxTreeListItem::~wxTreeListItem() { delete m_data; }

size_t wxTreeListItem::GetChildrenCount(bool recursive) const {
    size_t count = m_children.size();
    if (recursive) {
        // The recursive count sums every level; for example, two children with three children each
        // give 2 + 6 = 8.
        for (const wxTreeListItem* child : m_children) count += child->GetChildrenCount(true);
    }
    return count;
}

long wxTreeListItem::GetIndexInParent() const {
    if (!m_parent) return -1;
    const wxArrayTreeListItems& siblings = m_parent->m_children;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    // -1 is returned when the item is missing from its parent's list.
    return it == siblings.end() ? -1 : static_cast<long>(it - siblings.begin());
}

bool wxTreeListItem::IsAncestorOf(const wxTreeListItem* item) const {
    // The walk starts at item itself, so an item counts as its own ancestor.
    for (; item; item = item->m_parent) {
        if (item == this) return true;
    }
    return false;
}

wxString wxTreeListItem::GetText(size_t column) const {
    return column < m_texts.GetCount() ? m_texts[column] : wxString();
}

void wxTreeListItem::SetText(size_t column, const wxString& text) {
    while (m_texts.GetCount() <= column) m_texts.Add(wxString());
    m_texts[column] = text;
}

int wxTreeListItem::GetCurrentImage() const {
    int image;
    if (IsExpanded()) {
        image = m_images[m_selected ? wxTreeItemIcon_SelectedExpanded : wxTreeItemIcon_Expanded];
    } else {
        image = m_images[m_selected ? wxTreeItemIcon_Selected : wxTreeItemIcon_Normal];
    }
    // Any image left at -1 falls back to the normal image, not to the selected one. For example, a
    // selected expanded item with no SelectedExpanded image draws the Normal image.
    return image == -1 ? m_images[wxTreeItemIcon_Normal] : image;
}

int wxTreeListItem::GetColumnImage(size_t column) const {
    return column < m_columnImages.size() ? m_columnImages[column] : -1;
}

void wxTreeListItem::SetColumnImage(size_t column, int image) {
    // New slots get -1, so columns that are filled in read as having no image.
    if (m_columnImages.size() <= column) m_columnImages.resize(column + 1, -1);
    m_columnImages[column] = image;
}

void wxTreeListItem::SetData(wxTreeItemData* data) {
    // Setting the same pointer again must not delete the object the item keeps.
    if (data == m_data) return;
    delete m_data;
    m_data = data;
    if (m_data) m_data->SetId(wxTreeItemId(this));
}

wxTreeItemAttr& wxTreeListItem::Attributes() {
    // The attribute object is made on the first request, including a request just to read a colour
    // or font.
    if (!m_attributes) m_attributes = std::make_unique<wxTreeItemAttr>();
    return *m_attributes;
}

}  // namespace VARNTREE
