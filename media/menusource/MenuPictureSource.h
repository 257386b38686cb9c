#pragma once
// Picture sources of a motion menu: each scales its own picture into one rectangle of a
// YUV 4:2:0 output picture and leaves the rest of the output untouched. A source is a
// still JPEG picture or a video file decoded frame by frame.
//
// Order: open, set_position once (again replaces the placement), set_seek (video only),
// draw_picture once per output frame, close. A source belongs to one thread.
struct YuvPicture {
    unsigned char* data[3];  // Y, U, V
    int linesize[3];
};

struct av_input_s {
    int start;  // start offset in seconds, written by the menu encoder; 0 for stills
    // Scales the next picture into `out`: 0, or -1 when no picture can be drawn (before
    // set_position, at the end of a video, on a decoding error).
    int (*draw_picture)(av_input_s* self, YuvPicture* out);
    int (*get_width)(av_input_s* self);
    int (*get_height)(av_input_s* self);
    // Places the picture in an output of outWidth x outHeight at (left, top). A width or
    // height of 0 or less is derived from the other keeping the picture's proportions;
    // with neither the picture reaches the output's right and bottom edges.
    void (*set_position)(av_input_s* self, int outWidth, int outHeight, int left, int top, int width, int height);
    // Video only (null for stills): moves to `seconds` into the file. 0 or -1.
    int (*set_seek)(av_input_s* self, unsigned seconds);
    // Frees the source and everything it holds.
    void (*close)(av_input_s* self);
};

// A source chosen by the file's extension: "jpg"/"jpeg" a still, "bmp"/"png"/"gif"
// nothing, anything else a video. Null when the file cannot be used.
av_input_s* video_input_open_file(const char* path);
// A still source from JPEG bytes in memory; null when they do not decode.
av_input_s* jpeg_open_data(const unsigned char* bytes, int length);

// Lower-cases a text in place and returns it.
char* strlwr(char* text);
