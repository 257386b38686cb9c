#pragma once
// Media the probe tests generate with ffmpeg, and what ffmpeg itself makes of them.
#include <cstdlib>
#include <string>

#include "media_fixtures.h"
#include "run_command.h"
#include "temp_dir.h"

// A clip of `seconds` of 440 Hz sound only, in the container the name's ending picks.
inline bool MakeAudioOnlyClip(const std::string& path, double seconds) {
    CommandResult r = RunCommand({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi",
                                  "-i", "sine=frequency=440:sample_rate=48000:duration=" + std::to_string(seconds),
                                  "-ac", "2", "-c:a", "ac3", path});
    return r.exitCode == 0;
}

// The first `bytes` bytes of `source` written to `path`.
inline void WriteTruncatedCopy(const std::string& source, const std::string& path, size_t bytes) {
    WriteWholeFile(path, ReadWholeFile(source).substr(0, bytes));
}

// The file's first picture as ffmpeg converts it to packed RGB24 (empty on failure).
inline std::string ReferenceRgb(const std::string& path) {
    const std::string out = path + ".reference.rgb";
    CommandResult r = RunCommand({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-i", path,
                                  "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", out});
    return r.exitCode == 0 ? ReadWholeFile(out) : std::string();
}

// Mean absolute difference per byte of two equally long buffers.
inline double MeanAbsoluteDifference(const unsigned char* a, const unsigned char* b, size_t length) {
    if (length == 0) return 0;
    double sum = 0;
    for (size_t i = 0; i < length; ++i) sum += std::abs(int(a[i]) - int(b[i]));
    return sum / double(length);
}
