#pragma once
// Whether a job would write over one of its own sources: a build empties the DVD folder's
// VIDEO_TS before it starts, and an image write replaces its file, so a title read from
// there would be gone before it is converted. Plain functions, any thread.
#include <string>
#include <vector>

// The first of `sources` that lies inside "<dvdFolder>/VIDEO_TS" (or is that folder), or
// is the file `imagePath` (empty: no image); empty when none does. Paths are compared as
// the file system resolves them (links followed, "." and ".." removed), so another name
// for the same file is found too.
std::string SourceInJobOutput(const std::vector<std::string>& sources, const std::string& dvdFolder,
                              const std::string& imagePath);
