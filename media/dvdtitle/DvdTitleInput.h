#pragma once
// The DVD title reader as media_open_input sees it. The reader gives an ordinary format
// context: its streams carry codec parameters that the media library's own decoders take
// (stream 0 raw YUV 4:2:0 pictures, stream 1 16-bit stereo sound, both timed in
// microseconds), av_read_frame delivers the title's packets, seeking by time works, and
// the context's duration is the title's.
#include <cstdint>

#include "DvdDecoderOptions.h"

struct AVFormatContext;

// Opens the DVD title whose IFO file is `ifo_path` (a VTS_nn_0.IFO in a VIDEO_TS
// folder; its VOB files are found beside it whatever their case) into *out, with the
// options all zero. 0 on success, else a negative media-library error code with *out
// left null: AVERROR(ENOENT) when a file is missing, AVERROR_INVALIDDATA when the title
// cannot be read, AVERROR(EACCES) for an encrypted disc.
int dvd_title_open_input(const char* ifo_path, AVFormatContext** out);

// The same with the caller's options (the program chain, the picture rate, ...).
int dvd_title_open_input_with(const char* ifo_path, const DvdDecoderOptions& options, AVFormatContext** out);

// True when the context was made by dvd_title_open_input.
bool dvd_title_owns_input(const AVFormatContext* ctx);

// Closes a context made by dvd_title_open_input and sets *ctx to null.
void dvd_title_close_input(AVFormatContext** ctx);

// The position of the DVD title being read, in milliseconds: the title most recently
// read from, as its decoder last reported it. Any thread.
int64_t ifo_get_cur_time();
