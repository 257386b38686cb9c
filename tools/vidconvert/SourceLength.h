#pragma once
// How long a source plays, to decide how many pieces its title converts in.
#include <string>

// Seconds of the media file at `path` as libavformat reads its header (the longest
// stream), or 0 when it cannot be opened or does not say.
double SourceSeconds(const std::string& path);
