#pragma once
// The DVD title reader as media_open_input sees it. The reader gives an ordinary format
// context: its streams carry codec parameters that the media library's own decoders take,
// av_read_frame delivers the title's packets, and the context's duration is the title's.
struct AVFormatContext;

// Opens the DVD title whose IFO file is `ifo_path` into *out. 0 on success, else a
// negative media-library error code with *out left null.
int dvd_title_open_input(const char* ifo_path, AVFormatContext** out);

// True when the context was made by dvd_title_open_input.
bool dvd_title_owns_input(const AVFormatContext* ctx);

// Closes a context made by dvd_title_open_input and sets *ctx to null.
void dvd_title_close_input(AVFormatContext** ctx);
