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

enum class SourceRead {
    // What the container's header says (MP4, Matroska and the like give their length): no
    // picture is decoded, so it costs next to nothing.
    Header,
    // The streams read and their first pictures decoded as far as libavformat needs, which
    // finds a length where the header gives none. On a busy machine this takes a good part
    // of a second, too much to pay for every short title.
    Measured,
};

// What libavformat reads of the media file at `path`, as far as `how` says.
SourceTiming ReadSourceTiming(const std::string& path, SourceRead how);
