#pragma once
// How long a source plays, to decide how many pieces its title converts in, and whether a
// piece may seek in it.
#include <string>

struct SourceTiming {
    double seconds = 0;  // the longest stream's, 0 when the file cannot be opened or does not say
    // The container's clock may jump (MPEG program and transport streams): ffmpeg mends the
    // jumps only while it reads on from the start, so a piece must not seek in it.
    bool clockMayJump = false;
};

// What libavformat reads from the header of the media file at `path`.
SourceTiming ReadSourceTiming(const std::string& path);
