#pragma once
// Where the DVD title reader joins the preview player. A DVD title is played from
// its IFO file (a path ending ".ifo" in any case); the media library cannot open it
// itself, so the reader registers how to open one and how to read its decoder's
// clock. Without registered hooks a DVD title cannot be opened and the position
// of a stream whose clock is still negative reads 0.
#include <cstdint>

extern "C" {
#include <libavformat/avformat.h>
}

struct PlayerDvdTitleHooks {
    // Demux thread: opens the title as a format context whose streams the player
    // decodes like any other (it closes it with avformat_close_input). `interrupt`
    // must be installed so that a stop request ends blocking reads. Null on failure.
    AVFormatContext* (*open_title)(const char* path, AVIOInterruptCB interrupt) = nullptr;
    // Any thread: the DVD decoder's current position in milliseconds.
    int64_t (*current_time_ms)() = nullptr;
};

// Called once at start-up by the DVD title reader, before any preview starts.
void player_set_dvd_title_hooks(const PlayerDvdTitleHooks& hooks);
const PlayerDvdTitleHooks& player_dvd_title_hooks();
// True when the path names a DVD title's IFO file.
bool player_is_dvd_title(const char* path);
