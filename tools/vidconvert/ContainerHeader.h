#pragma once
// What a media file's own header says, read with a few small reads and no media library:
// the length MP4/QuickTime ("mvhd") and Matroska/WebM (Segment Info) files give, and
// whether the file is an MPEG program or transport stream. Loading libavformat (well over
// a hundred shared libraries) costs more than converting a short title's first seconds,
// so a title's length is read this way first.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct ContainerFacts {
    double seconds = 0;       // 0: the header gives no length, or the kind is not known here
    bool mpegStream = false;  // an MPEG program or transport stream: no length in any header
};

// Reads up to `size` bytes at `offset` into `to`; returns how many it read (0 at the end).
using ReadAt = std::function<size_t(uint64_t offset, uint8_t* to, size_t size)>;

// The facts of the data `read` gives, `fileSize` bytes long. Any bytes are safe.
ContainerFacts ReadContainerFacts(const ReadAt& read, uint64_t fileSize);
// The facts of the file at `path`; none when it cannot be read.
ContainerFacts ReadContainerFacts(const std::string& path);
