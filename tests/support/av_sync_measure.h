#pragma once
// Sound-and-picture sync fixtures: a black picture with a white flash and silence with a
// 1 kHz beep, each 0.2 s long, and a measurement of when both start in a file, on the
// file's one clock (ffmpeg's blackdetect and silencedetect).
#include <string>

// lavfi source texts for ffmpeg -f lavfi -i. `size` as "WxH", `rate` as ffmpeg takes it.
std::string FlashSource(const std::string& size, const std::string& rate, double seconds, double flashAt);
std::string BeepSource(double seconds, double beepAt);

// When the flash and the beep start in `file` (seconds from the file's start). False with
// ffmpeg's output in *log when either cannot be found.
bool MeasureFlashAndBeep(const std::string& file, double* flash, double* beep, std::string* log);
