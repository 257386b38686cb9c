/*
 * Places a window beside its owner: the first side that fits wholly inside the area wins;
 * otherwise each side is clamped into the area, and the first whose window stays clear of
 * keepClear grown by gap is used.
 */
#include "ClearPlacement.h"

#include <algorithm>

wxPoint PlaceClearOf(const wxRect& owner, const wxRect& keepClear, const wxSize& size, const wxRect& area, int gap) {
    const wxPoint sides[] = {
        {owner.GetRight() + 1 + gap, owner.y},
        {owner.x - gap - size.x, owner.y},
        {owner.x, owner.GetBottom() + 1 + gap},
        {owner.x, owner.y - gap - size.y},
    };
    for (const wxPoint& corner : sides)
        if (area.Contains(wxRect(corner, size))) return corner;
    auto inside = [&](wxPoint corner) {
        // Keeps the right edge inside: for an area with x 0 to 1919 and a width of 400, x is at
        // most 1520; a window wider than the area starts at area.x, because the max is applied
        // last.
        corner.x = std::max(area.x, std::min(corner.x, area.GetRight() + 1 - size.x));
        corner.y = std::max(area.y, std::min(corner.y, area.GetBottom() + 1 - size.y));
        return corner;
    };
    wxRect clear = keepClear;
    clear.Inflate(gap);
    for (const wxPoint& corner : sides)
        if (!wxRect(inside(corner), size).Intersects(clear)) return inside(corner);
    return inside(sides[0]);
}
