#pragma once
// AC-3 sound of a given length made from another AC-3 file's frames, without a converter:
// every AC-3 frame stands on its own, so the frames of a short track played over and over
// are a valid track of any length, and cutting at a frame gives a shorter one.
#include <string>

// Writes `target` with the frames of `source` from its start, over and over, until they
// cover `seconds` (the last frame reaching it is the last written). `target` may be
// `source` itself. False when `source` holds no AC-3 frame, `seconds` is not positive or
// the file cannot be written (a part-written `target` is removed).
bool WriteAc3OfLength(const std::string& source, const std::string& target, double seconds);
