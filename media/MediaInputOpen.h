#pragma once
// Opening a media file for demuxing, shared by the probe, the motion-menu sources and the
// preview player. A DVD title (a path ending in ".ifo") is read by our own DVD title
// reader; anything else goes to the media library's own format detection.
struct AVFormatContext;

// True when the path names a DVD title: its file name ends in ".ifo" in any case.
bool media_is_dvd_title_path(const char* path);

// Opens the local file `path` (no other protocol) and reads its stream information into
// *out. 0 on success; a negative
// media-library error code otherwise, with *out left null. Close with media_close_input.
int media_open_input(const char* path, AVFormatContext** out);

// Closes a context from media_open_input (whichever reader made it) and sets *ctx to
// null. A null context is ignored.
void media_close_input(AVFormatContext** ctx);
