#pragma once
// One column of the tree list and the header's owning array of them. Lives in the tree
// list's own namespace: wxWidgets 3.2 has a global tree list of its own (see TreeList.h).
#include <memory>
#include <vector>

#include <wx/defs.h>
#include <wx/object.h>
#include <wx/string.h>

namespace VARNTREE {

class wxTreeListColumnInfo : public wxObject {
public:
    // alignment: wxALIGN_LEFT (0), wxALIGN_RIGHT or wxALIGN_CENTRE; image -1 means none.
    explicit wxTreeListColumnInfo(const wxString& text = wxEmptyString, int width = 100,
                                  int alignment = wxALIGN_LEFT, int image = -1, bool shown = true,
                                  bool editable = false);
    wxTreeListColumnInfo(const wxTreeListColumnInfo& other) = default;
    wxTreeListColumnInfo& operator=(const wxTreeListColumnInfo& other) = default;

    const wxString& GetText() const { return m_text; }
    void SetText(const wxString& text) { m_text = text; }
    int GetWidth() const { return m_width; }
    void SetWidth(int width) { m_width = width; }
    int GetAlignment() const { return m_alignment; }
    void SetAlignment(int alignment) { m_alignment = alignment; }
    int GetImage() const { return m_image; }
    void SetImage(int image) { m_image = image; }
    // Kept for completeness of the description; never drawn.
    int GetSelectedImage() const { return m_selectedImage; }
    bool IsShown() const { return m_shown; }
    void SetShown(bool shown) { m_shown = shown; }
    bool IsEditable() const { return m_editable; }
    void SetEditable(bool editable) { m_editable = editable; }

    // What an index outside the column array reads as: empty, 100 wide, left, shown.
    static const wxTreeListColumnInfo& Invalid();

private:
    wxString m_text;
    int m_width;
    int m_alignment;
    int m_image;
    int m_selectedImage = -1;
    bool m_shown;
    bool m_editable;

    wxDECLARE_DYNAMIC_CLASS(wxTreeListColumnInfo);
};

// Holds its own copy of every description added; removing one deletes it.
class wxArrayTreeListColumnInfo {
public:
    size_t GetCount() const { return m_items.size(); }
    void Add(const wxTreeListColumnInfo& info);
    void Insert(const wxTreeListColumnInfo& info, size_t before);
    void RemoveAt(size_t index);
    wxTreeListColumnInfo& operator[](size_t index) { return *m_items[index]; }
    const wxTreeListColumnInfo& operator[](size_t index) const { return *m_items[index]; }

private:
    std::vector<std::unique_ptr<wxTreeListColumnInfo>> m_items;
};

}  // namespace VARNTREE
