/*
 * Column descriptions and the array that owns a heap copy of each one. Reading outside the array
 * falls back on one shared default description.
 */
#include "TreeListColumnInfo.h"

namespace VARNTREE {

wxIMPLEMENT_DYNAMIC_CLASS(wxTreeListColumnInfo, wxObject);

wxTreeListColumnInfo::wxTreeListColumnInfo(const wxString& text, int width, int alignment, int image,
                                           bool shown, bool editable)
    : m_text(text), m_width(width), m_alignment(alignment), m_image(image), m_shown(shown),
      m_editable(editable) {}

const wxTreeListColumnInfo& wxTreeListColumnInfo::Invalid() {
    // Built once on first use from the default arguments, and shared by every caller.
    static const wxTreeListColumnInfo invalid;
    return invalid;
}

void wxArrayTreeListColumnInfo::Add(const wxTreeListColumnInfo& info) {
    // A copy is stored, so later changes to the caller's object do not reach the array.
    m_items.push_back(std::make_unique<wxTreeListColumnInfo>(info));
}

void wxArrayTreeListColumnInfo::Insert(const wxTreeListColumnInfo& info, size_t before) {
    // A `before` equal to the count appends.
    m_items.insert(m_items.begin() + before, std::make_unique<wxTreeListColumnInfo>(info));
}

void wxArrayTreeListColumnInfo::RemoveAt(size_t index) { m_items.erase(m_items.begin() + index); }

}  // namespace VARNTREE
