#pragma once
// Television standard and picture fitting shared by the project, the title converter
// and the menu templates.

// Any value other than NTSC counts as PAL wherever a standard is read.
enum VideoFormat {
    PAL = 0,
    NTSC = 1,
};

// How a title's picture is fitted into the DVD frame.
enum VIDEO_ZOOM_MODE {
    VIDEO_ZOOM_NONE = 0,          // not chosen yet
    VIDEO_ZOOM_LETTERBOX = 1,     // whole picture, bars above/below or left/right
    VIDEO_ZOOM_PAN_SCAN = 2,      // frame filled, the surplus cut off
    VIDEO_ZOOM_RESIZE = 3,        // stretched to the frame
    VIDEO_ZOOM_CROP_AND_PAD = 4,  // half the mismatch cut off, half shown as bars
};
