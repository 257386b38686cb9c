/*
 * An atomic holds the registered DVD clock, so any thread may set or read it.
 */
#include "PlayerDvdHook.h"

#include <atomic>

static std::atomic<PlayerDvdClock> g_dvd_clock{nullptr};

void player_set_dvd_clock(PlayerDvdClock clock) { g_dvd_clock = clock; }

PlayerDvdClock player_dvd_clock() { return g_dvd_clock; }
