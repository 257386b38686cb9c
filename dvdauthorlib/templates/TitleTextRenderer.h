#pragma once
// Menu title text drawn with cairo and pango alone, into memory that belongs to the
// caller. No toolkit object is involved, so any thread may call these functions; the
// generation thread draws titles while the main thread may be waiting for it.
#include <cstdint>
#include <string>
#include <vector>

struct TitleTextStyle {
    std::string text;      // UTF-8
    std::string face;      // empty: the face the toolkit gives its script family
    int points = 12;       // at 96 pixels an inch, as the toolkit measures on screen
};

// One drawing of the text with the top-left corner of its logical box at (x, y).
struct TitleTextLayer {
    int x = 0;
    int y = 0;
    uint8_t red = 0, green = 0, blue = 0;
};

// A rendering: `width` x `height` pixels, top row first, each pixel R,G,B,A with the
// colour not multiplied by the alpha. Pixels no glyph touched have alpha 0.
struct TitleTextPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// The size of the text's logical box in pixels; 0 x 0 for an empty text.
void MeasureTitleText(const TitleTextStyle& style, int* width, int* height);

// Draws the layers in order, each over the ones before, on a transparent picture of
// `width` x `height`. False when the picture cannot be made (size 0 or too large).
bool RenderTitleText(const TitleTextStyle& style, const std::vector<TitleTextLayer>& layers, int width,
                     int height, TitleTextPixels* out);
