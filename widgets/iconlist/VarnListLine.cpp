/*
 * Lays out one item for the icon views in two steps. CalculateSize sets every rectangle's width
 * and height from the spacing, caption size and picture size. SetPosition, called after it, places
 * those rectangles from the item's top-left corner. Draw then paints the highlight, picture and
 * clipped caption using the rectangles.
 */
#include "VarnListLine.h"

#include <wx/dc.h>
#include <wx/imaglist.h>

namespace VARNHOLT {

void wxListLineData::CalculateSize(int spacing, const wxSize& textSize, const wxSize& picture) {
    m_gi.all.width = spacing;
    int labelHeight = 0;
    if (!m_text.empty()) {
        // The caption gets 2 pixels of margin on each side and is capped at the spacing. For
        // example, spacing 80 and text 100x14 give a label of 80x18.
        const int labelWidth = textSize.x + 4;
        labelHeight = textSize.y + 4;
        m_gi.all.height = spacing;
        m_gi.label.width = labelWidth <= spacing ? labelWidth : spacing;
        m_gi.label.height = labelHeight;
    } else {
        m_gi.label.width = 0;
        m_gi.label.height = 0;
    }
    if (HasImage()) {
        m_gi.icon.width = picture.x + 8;
        m_gi.icon.height = picture.y + 8;
        if (m_gi.icon.width > m_gi.all.width) m_gi.all.width = m_gi.icon.width;
        // The item grows only when picture and label don't fit in its height less 4. For example,
        // a 32x32 picture gives a 40x40 icon, and 40+18 = 58 fits within 76, so the height stays
        // 80.
        if (m_gi.icon.height + labelHeight > m_gi.all.height - 4)
            m_gi.all.height = m_gi.icon.height + labelHeight + 4;
    }
    if (!m_text.empty()) {
        m_gi.highlight.width = m_gi.label.width;
        m_gi.highlight.height = m_gi.label.height;
    } else {
        m_gi.highlight.width = m_gi.icon.width;
        m_gi.highlight.height = m_gi.icon.height;
    }
}

void wxListLineData::SetPosition(int x, int y, int spacing) {
    m_gi.all.x = x;
    m_gi.all.y = y;
    if (HasImage()) {
        // The picture is centred on the item's width, then offset 4 pixels right and down.
        m_gi.icon.x = x + 4 + (m_gi.all.width - m_gi.icon.width) / 2;
        m_gi.icon.y = y + 4;
    }
    if (!m_text.empty()) {
        // An item widened by its picture starts its label 2 pixels from the left; otherwise the
        // label is centred on the spacing. Its bottom sits 2 pixels below the item's bottom.
        m_gi.label.x = m_gi.all.width > spacing ? x + 2 : x + 2 + spacing / 2 - m_gi.label.width / 2;
        m_gi.label.y = y + m_gi.all.height + 2 - m_gi.label.height;
        m_gi.highlight.x = m_gi.label.x - 2;
        m_gi.highlight.y = m_gi.label.y - 2;
    } else {
        m_gi.highlight.x = m_gi.icon.x - 4;
        m_gi.highlight.y = m_gi.icon.y - 4;
    }
}

void wxListLineData::Draw(wxDC& dc, const LineDrawStyle& style) const {
    if (m_highlighted) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(style.highlightBrush);
        dc.DrawRectangle(m_gi.highlight);
    }
    // The picture is drawn only when the view has an image list and the index lies inside it.
    if (HasImage() && style.images && m_image >= 0 && m_image < style.images->GetImageCount())
        style.images->Draw(m_image, dc, m_gi.icon.x, m_gi.icon.y, wxIMAGELIST_DRAW_TRANSPARENT);
    if (!m_text.empty() && m_gi.label.width > 0) {
        dc.SetTextForeground(m_highlighted ? style.highlightText : style.text);
        wxDCClipper clip(dc, m_gi.label);
        dc.DrawText(m_text, m_gi.label.x, m_gi.label.y);
    }
}

}  // namespace VARNHOLT
