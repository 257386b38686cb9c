#pragma once
// The main window's outline: its background picture less every pixel of the key colour.
#include <wx/image.h>
#include <wx/region.h>

// Called for each run of key-colour pixels [start, end) of `row`; non-zero means failure.
using RegionRunCallback = int (*)(void* user, int start, int end, int row);

// Walks `height` rows of `width` 3-byte pixels (top row first) and reports every run of
// pixels equal to `key` to `callback`. 0, or -1 for invalid parameters or a failing
// callback (messages on standard error).
int VarnRegionErase(const unsigned char* pixels, int width, int height, const unsigned char* key,
                    RegionRunCallback callback, void* user);

// The window-shape callback: removes the run from the wxRegion that `user` points to.
int StaticRegionCBack(void* user, int start, int end, int row);

// The outline of a width x height window from the picture's top-left part of that size:
// the rectangle less the key colour 255,0,255. The picture may be smaller than the
// rectangle or invalid; nothing outside it is removed.
wxRegion MakeOutline(const wxImage& picture, int width, int height);
