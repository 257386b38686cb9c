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
    // What the container's header says (MP4/QuickTime and Matroska/WebM give their length,
    // ContainerHeader.h): no media library is loaded and nothing decoded, so it costs next
    // to nothing.
    Header,
    // What libavformat finds, reading the streams and decoding their first pictures as far
    // as it needs, which finds a length where the header gives none. Loading the library
    // and reading take a good part of a second on a busy machine, too much to pay for
    // every short title.
    Measured,
};

// What is known of the media file at `path`, read as `how` says.
SourceTiming ReadSourceTiming(const std::string& path, SourceRead how);
