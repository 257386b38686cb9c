#pragma once
// Where the DVD title reader joins the preview player's clock. While a DVD title's
// own clock is still negative, the position shown is the DVD decoder's; the reader
// registers how to read it. Without a registered hook such a position reads 0.
// (DVD titles are opened through DvdTitleInput.h.)
#include <cstdint>

// Any thread: the DVD decoder's current position in milliseconds.
typedef int64_t (*PlayerDvdClock)();

// Called by the DVD title reader whenever it opens a title, so before the player can
// show a DVD title's position.
void player_set_dvd_clock(PlayerDvdClock clock);
// Null until the reader has registered its clock.
PlayerDvdClock player_dvd_clock();
