#pragma once
// libburn's view of the track's bytes: a burn_source over a descriptor with a fixed
// size. It reads whole sectors, fails (never pads) when the descriptor ends early, and
// for a simulated drive keeps to its write speed and fails at its failure point.
#include <atomic>
#include <cstdint>
#include <libburn/libburn.h>

struct TrackSourceSpec {
    int fd = -1;               // read only; the caller closes it after the burn
    uint64_t bytes = 0;        // exactly what the track holds
    int64_t speedKiBps = 0;    // 0: as fast as the drive takes it
    int failPercent = -1;      // -1: never
};

// A new source with one reference for the caller (burn_source_free when done). The
// spec's descriptor must stay open until the last reference is gone.
burn::burn_source* NewTrackSource(const TrackSourceSpec& spec);

// Why the source stopped early, or null when it did not. Valid while a reference is held.
const char* TrackSourceFailure(burn::burn_source* source);
