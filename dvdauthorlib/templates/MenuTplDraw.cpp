// Drawing a template's page, title and decorations.
#include <algorithm>
#include <cstring>

#include "CxImage.h"
#include "EffectText.h"
#include "MenuTpl.h"

namespace {

wxColour ToColour(uint32_t colour) { return wxColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

}  // namespace

// Layers are drawn in this order, so each later one covers the earlier ones: background, then
// title, then decorations, then video buttons, then navigation buttons.
void CMenuTpl::Redraw() {
    if (!m_page) return;
    if (m_background.image) m_page->MixNormal(*m_background.image, KIT_MIX_OVER, 0, 0, false);
    drawTitle(m_page);
    for (CMenuTplItem* item : m_items) item->Draw(m_page, DRAW_TYPE_PICTURE);
    for (CMenuTplItemImgBt* button : m_videoButtons) button->Draw(m_page, DRAW_TYPE_PICTURE);
    for (CMenuTplItemImgBt* button : m_navButtons) button->Draw(m_page, DRAW_TYPE_PICTURE);
}

// Never returns less than kSmallestTitlePoints. A chosen size of 5 is measured as 8.
int FitTitleFontSize(CEffectText& text, int chosenPoints, int widthLimit) {
    int points = std::max(chosenPoints, kSmallestTitlePoints);
    for (;;) {
        text.SetFontHeight(points);
        int width = 0;
        // The loop stops on the first of three cases: the size cannot be measured, the text fits,
        // or the floor of 8 is reached. In each case the font is left set to the returned size.
        if (!text.GetSize(&width, nullptr, nullptr) || width <= widthLimit || points <= kSmallestTitlePoints)
            return points;
        // The width follows the size closely: jump near the size that fits, then step.
        const int estimate = static_cast<int>(static_cast<long long>(points) * widthLimit / width);
        // The next size is at least one below the current one, so the loop always ends. A
        // still-too-wide title keeps shrinking down to 8.
        points = std::max(kSmallestTitlePoints, std::min(points - 1, estimate));
    }
}

void CMenuTpl::drawTitle(CxImage* target) {
    // A title is drawn only when the effect is exactly "shadow"; any other effect draws nothing.
    if (!target || m_titleText.empty() || std::strcmp(m_effect.c_str(), "shadow") != 0) return;
    // A title never runs off the page: it keeps to the safe width (nine tenths of the
    // page), at the largest size up to the chosen one that fits there.
    const long pageWidth = target->GetWidth();
    // For a 720-pixel page this gives 648.
    const int safeWidth = static_cast<int>(pageWidth * 9 / 10);
    CxImage* title = nullptr;
    {
        CEffectTextShadow effect(m_titleText.c_str());
        FitTitleFontSize(effect, m_fontSize, safeWidth);
        effect.SetTextColour(ToColour(m_titleColour));
        effect.SetShadowColour(ToColour(m_shadowColour));
        title = effect.CreateImage();
    }
    if (!title) return;
    // m_titleX is the left edge for align 1, the centre for 0 and the right edge for 2. Example:
    // centre 360 and width 300 give left 210.
    long left = m_titleX;
    if (m_align == 0) left = m_titleX - title->GetWidth() / 2;
    if (m_align == 2) left = m_titleX - title->GetWidth();
    // The title is first pulled back from the right edge, then from the left. A title wider than
    // the page therefore starts at 0. Only the horizontal position is clamped; m_titleY is used as
    // given.
    if (left + title->GetWidth() > pageWidth) left = pageWidth - title->GetWidth();
    if (left < 0) left = 0;
    target->MixNormal(*title, KIT_MIX_OVER, left, m_titleY, false);
    delete title;
}

void CMenuTpl::drawItems(CxImage* target) {
    for (CMenuTplItem* item : m_items) item->Draw(target, DRAW_TYPE_PICTURE);
}

void CMenuTpl::Draw(CxImage* target, const KitRect& rect, dvdMenuDrawType /*type*/) {
    if (!target || !m_page) return;
    // The draw type is ignored: the finished page is simply resampled into rect.
    m_page->StretchImage(target, rect);
}

CMenuTplItemImgBt* CMenuTpl::GetVideoButton(int index) {
    if (index < 0 || index >= GetVideoButtonCount()) return nullptr;
    return m_videoButtons[static_cast<size_t>(index)];
}

CMenuTplItemImgBt* CMenuTpl::GetNavButton(int index) {
    if (index < 0 || index >= GetNavButtonCount()) return nullptr;
    return m_navButtons[static_cast<size_t>(index)];
}

// Only decorations are searched, not buttons. Items without a name are skipped, and the comparison
// is case-sensitive.
CMenuTplItem* CMenuTpl::GetItem(const char* name) {
    if (!name) return nullptr;
    for (CMenuTplItem* item : m_items) {
        const char* own = item->GetName();
        if (own && std::strcmp(own, name) == 0) return item;
    }
    return nullptr;
}
