#pragma once
// A small DVD-Video folder authored at test time with the real tools: a generated clip
// encoded as MPEG-2 with AC-3 sound, multiplexed with mplex -f 8 and authored with
// dvdauthor as one title or more.
#include <string>

struct DvdClipSpec {
    bool pal = true;       // else NTSC
    int width = 352;       // a DVD size for the standard (352x288 PAL, 352x240 NTSC, ...)
    int height = 288;
    double seconds = 2.0;
    bool wide = false;     // 16:9, else 4:3
    int titles = 1;        // titles authored, each from the same clip
    int cellsPerTitle = 1; // the clip repeated inside each title: cells that each restart the clock
    // >= 0: a black picture with a white flash and silence with a 1 kHz beep, both starting
    // at this second and lasting 0.2 s (see av_sync_measure.h); else a test pattern and a tone.
    double flashAt = -1;
};

// Authors VIDEO_TS under `folder` (created), using `work_dir` for the streams. False
// with the failing tool's output in *log.
bool AuthorDvdFolder(const std::string& work_dir, const std::string& folder, const DvdClipSpec& spec,
                     std::string* log);

// Multiplexes an MPEG-2 video stream and an AC-3 stream with mplex -f 8 and authors them
// as one title under `folder` (created), as a build does. False with the failing tool's
// output in *log.
bool AuthorDvdFromStreams(const std::string& m2v, const std::string& ac3, const std::string& mpg,
                          const std::string& folder, bool pal, std::string* log);
