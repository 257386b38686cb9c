#pragma once
// Opening a media file for demuxing, shared by the probe, the motion-menu sources and the
// preview player. A DVD title (a path ending in ".ifo") is read by our own DVD title
// reader; anything else goes to the media library's own format detection.
struct AVCodecContext;
struct AVFormatContext;

// No DVD source plausibly has a picture larger than this on a side; a file declaring one
// would make the decoders allocate gigabytes.
constexpr int kMediaMaxFrameSide = 8192;

// avformat_find_stream_info with the decoders it opens kept within the picture limit;
// then a video stream larger than kMediaMaxFrameSide on a side is refused with
// AVERROR_INVALIDDATA. 0 or a negative media-library error code.
int media_find_stream_info(AVFormatContext* ctx);

// Keeps a decoder from allocating pictures beyond the limit. Call before avcodec_open2.
void media_limit_decoder(AVCodecContext* ctx);

// True when the path names a DVD title: its file name ends in ".ifo" in any case.
bool media_is_dvd_title_path(const char* path);

// Opens the local file `path` (no other protocol) and reads its stream information into
// *out. Only a regular file is opened: anything else is AVERROR(EINVAL). 0 on success; a negative
// media-library error code otherwise, with *out left null. Close with media_close_input.
int media_open_input(const char* path, AVFormatContext** out);

// Closes a context from media_open_input (whichever reader made it) and sets *ctx to
// null. A null context is ignored.
void media_close_input(AVFormatContext** ctx);
