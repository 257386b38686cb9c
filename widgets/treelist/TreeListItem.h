#pragma once
// One row of the tree list. Items are made and destroyed only by the rows window
// (wxTreeListMainWindow), which also keeps their positions current; callers address
// them through wxTreeItemId, whose value is the item pointer.
#include <memory>
#include <vector>

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/itemattr.h>
#include <wx/treebase.h>

namespace VARNTREE {

class wxTreeListMainWindow;
class wxTreeListItem;

// Text colour, background colour and font of one item.
using wxTreeItemAttr = wxItemAttr;
// An item's children in display order; the parent owns them.
using wxArrayTreeListItems = std::vector<wxTreeListItem*>;

class wxTreeListItem {
public:
    // Takes ownership of data (may be null) and points the data's id at the new item.
    // images: normal and selected; the expanded images start as none (-1).
    wxTreeListItem(wxTreeListMainWindow* owner, wxTreeListItem* parent, const wxArrayString& texts,
                   int image, int selectedImage, wxTreeItemData* data);
    // Deletes the data object and owned attributes, never the children: subtrees are
    // taken apart by the rows window, which must send a delete event for each item.
    ~wxTreeListItem();
    wxTreeListItem(const wxTreeListItem&) = delete;
    wxTreeListItem& operator=(const wxTreeListItem&) = delete;

    wxTreeListMainWindow* GetOwner() const { return m_owner; }
    wxTreeListItem* GetItemParent() const { return m_parent; }
    wxArrayTreeListItems& GetChildren() { return m_children; }
    const wxArrayTreeListItems& GetChildren() const { return m_children; }
    // Children, or every descendant when recursive.
    size_t GetChildrenCount(bool recursive = true) const;
    // Position among the parent's children; -1 for the root.
    long GetIndexInParent() const;
    // True when `item` is this item or lies below it.
    bool IsAncestorOf(const wxTreeListItem* item) const;

    // Cell texts, one per column; a column beyond the array reads as empty.
    wxString GetText(size_t column) const;
    size_t GetTextCount() const { return m_texts.GetCount(); }
    // Grows the texts with empty ones so that `column` exists, then sets it.
    void SetText(size_t column, const wxString& text);

    // Main-column images by kind (wxTreeItemIcon_Normal ... _SelectedExpanded).
    int GetImage(wxTreeItemIcon which = wxTreeItemIcon_Normal) const { return m_images[which]; }
    void SetImage(int image, wxTreeItemIcon which) { m_images[which] = image; }
    // The main-column image to draw for the item's present state.
    int GetCurrentImage() const;
    // Images of the other columns; -1 beyond the array.
    int GetColumnImage(size_t column) const;
    void SetColumnImage(size_t column, int image);

    wxTreeItemData* GetData() const { return m_data; }
    // Takes ownership of data; the previous object is deleted unless it is the same one.
    void SetData(wxTreeItemData* data);

    // The row's label, drawn in the label column and edited by the aspect choice.
    const wxString& GetLabelText() const { return m_labelText; }
    void SetLabelText(const wxString& text) { m_labelText = text; }

    bool HasPlus() const { return m_hasPlus || !m_children.empty(); }
    void SetHasPlus(bool has) { m_hasPlus = has; }
    bool IsExpanded() const { return !m_collapsed; }
    void Expand() { m_collapsed = false; }
    void Collapse() { m_collapsed = true; }
    bool IsSelected() const { return m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }
    bool IsBold() const { return m_bold; }
    void SetBold(bool bold) { m_bold = bold; }
    // Set by the tag feature; a tagged item shows no main image (nothing tags items yet).
    bool IsTopTagged() const { return m_topTag; }

    // Attributes are created on first request and then owned by the item.
    bool HasAttributes() const { return m_attributes != nullptr; }
    wxTreeItemAttr* GetAttributes() const { return m_attributes.get(); }
    wxTreeItemAttr& Attributes();

    // Layout, in the rows window's logical (unscrolled) coordinates.
    int GetX() const { return m_x; }
    void SetX(int x) { m_x = x; }
    int GetY() const { return m_y; }
    void SetY(int y) { m_y = y; }
    int GetTextX() const { return m_textX; }
    void SetTextX(int x) { m_textX = x; }
    int GetWidth() const { return m_width; }
    void SetWidth(int width) { m_width = width; }
    int GetHeight() const { return m_height; }
    void SetHeight(int height) { m_height = height; }

private:
    wxTreeListMainWindow* m_owner;
    wxTreeListItem* m_parent;
    wxArrayString m_texts;
    wxTreeItemData* m_data;
    wxArrayTreeListItems m_children;
    std::unique_ptr<wxTreeItemAttr> m_attributes;
    int m_images[wxTreeItemIcon_Max];
    std::vector<int> m_columnImages;
    wxString m_labelText;
    int m_x = 0;
    int m_y = 0;
    int m_textX = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_collapsed = true;
    bool m_selected = false;
    bool m_hasPlus = false;
    bool m_bold = false;
    bool m_topTag = false;
};

inline wxTreeListItem* ItemOf(const wxTreeItemId& id) {
    return static_cast<wxTreeListItem*>(id.GetID());
}

}  // namespace VARNTREE
