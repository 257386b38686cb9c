#pragma once
// The inline preview's copy of the player's picture. GUI thread.
#include <wx/image.h>

// An R,G,B image of width x height from the player's surface: pixels of 3 bytes in the
// order blue, green, red, rows `pitch` bytes apart (rows are padded, so a width such as
// 854 has a pitch larger than 3 x width). An invalid image for a null surface or a pitch
// too small for the width.
wxImage CopyPreviewFrame(const unsigned char* pixels, int pitch, int width, int height);
