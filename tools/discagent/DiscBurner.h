#pragma once
// Writes one data track to a drive through libburn: a real drive, or the "stdio:"
// pseudo-drive of a simulated one. The track's bytes come from a descriptor (an image
// file, or genisoimage's output on a pipe) and must be exactly `bytes` long: a source
// that ends early fails the burn rather than being padded into a disc that looks whole.
#include <cstdint>
#include <string>

#include "DriveBackend.h"
#include "JobProgress.h"

// Burns `bytes` bytes read from `sourceFd` (not closed here) to the target's drive and
// reports through `progress` (Begin with `object`, fractions of the track, Finish once
// every byte is written). The simulated target's speed limit and failure point apply to
// the source. False with *error when the drive cannot be used, the source fails, the
// drive reports a failed write or the application stopped listening.
bool BurnTrack(const BurnTarget& target, int sourceFd, uint64_t bytes, const std::string& object,
               JobProgress& progress, std::string* error);
