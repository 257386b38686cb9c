#pragma once
// Shared by the still and video picture sources of a motion menu.
struct av_input_s;

av_input_s* OpenStillFile(const char* path);
av_input_s* OpenVideoFile(const char* path);

// The right and bottom pads that place a picture of sourceWidth x sourceHeight in an
// output of W x H at (left, top): the given width and height, or the one missing derived
// from the other keeping the proportions (truncated), or to the output's edges when both
// are missing.
void PlacementPads(int W, int H, int left, int top, int width, int height, int sourceWidth, int sourceHeight,
                   int* right, int* bottom);
