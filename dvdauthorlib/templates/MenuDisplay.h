#pragma once
// The shape a menu page is shown at. Menu pages are encoded and authored as 4:3 pictures
// whatever their frame size (720 x 576 or 720 x 480) or the titles' shape, so a page's
// stored pixels are not square: whatever must keep its shape on the page is fitted
// against this, never against the pixel grid.
constexpr double kMenuDisplayAspect = 4.0 / 3.0;
