#pragma once
// Media files generated at test time with Debian's ffmpeg (lavfi sources).
#include <string>
#include <vector>

struct ClipSpec {
    int width = 320;
    int height = 240;
    std::string rate = "25";        // frame rate as ffmpeg takes it ("25", "30000/1001")
    double seconds = 2.0;
    bool audio = true;              // a 440 Hz sine, 48 kHz stereo
    std::string videoCodec = "mpeg4";
    std::string pixelFormat = "yuv420p";
    std::string container;          // empty: from the file name's ending
    std::vector<std::string> extraArgs;  // put before the output name
    std::string pictureFilter;      // filters drawing over the test pattern, e.g. "drawbox=..."
};

// Makes the clip at `path`; returns false (with ffmpeg's output in *log) on failure.
bool MakeClip(const std::string& path, const ClipSpec& spec, std::string* log = nullptr);

// A clip stored the way a phone stores a turned picture: `spec` describes the picture as
// it is shown; the file holds it turned, with a display matrix asking players to turn it
// `clockwise` degrees (90, 180 or 270) back. `path` ends in ".mp4" or ".mov".
bool MakeTurnedClip(const std::string& path, const ClipSpec& spec, int clockwise, std::string* log = nullptr);

// A still picture (PNG or JPEG by the ending) of a test pattern.
bool MakePicture(const std::string& path, int width, int height, std::string* log = nullptr);

// Filters that paint the picture grey with a pure green circle in its middle, whose radius
// is `radius` times the picture's shorter side. They work in each plane's own samples, so
// the chroma planes of 4:2:0 get the same circle. Seen at the picture's own shape the
// circle is round: a test of whether a picture kept its shape.
std::string CircleFilter(double radius = 0.4);
// A still picture (PNG or JPEG by the ending) of that circle, square pixels.
bool MakeCirclePicture(const std::string& path, int width, int height, double radius, std::string* log = nullptr);
