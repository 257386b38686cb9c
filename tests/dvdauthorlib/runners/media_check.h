#pragma once
// Looks at what the tools produced with Debian's ffprobe and ffmpeg.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "run_command.h"

// key=value of the entries asked of one stream ("v:0", "a:0"); empty when there is none.
inline std::map<std::string, std::string> StreamInfo(const std::string& path, const std::string& stream,
                                                     const std::string& entries) {
    std::map<std::string, std::string> info;
    const CommandResult r = RunCommand({"ffprobe", "-v", "error", "-select_streams", stream, "-show_entries",
                                        "stream=" + entries, "-of", "default=nw=1", "file:" + path});
    std::istringstream lines(r.output);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos) info[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return info;
}

// Seconds from the first packet's start to the last packet's end of one stream ("v:0",
// "a:0"), read from the packets (a program stream states no stream lengths); -1 without any.
inline double StreamSpan(const std::string& path, const std::string& stream) {
    const CommandResult r = RunCommand({"ffprobe", "-v", "error", "-select_streams", stream, "-show_entries",
                                        "packet=pts_time,duration_time", "-of", "csv=p=0", "file:" + path});
    std::istringstream lines(r.output);
    double first = -1, last = -1;
    for (std::string line; std::getline(lines, line);) {
        const size_t comma = line.find(',');
        if (comma == std::string::npos || line.compare(0, comma, "N/A") == 0) continue;
        const double pts = std::atof(line.c_str());
        const double duration = std::atof(line.c_str() + comma + 1);
        if (first < 0 || pts < first) first = pts;
        last = std::max(last, pts + duration);
    }
    return first < 0 ? -1 : last - first;
}

// Picture types of the first video stream in display order ("I", "P", "B").
inline std::vector<std::string> PictureTypes(const std::string& path) {
    const CommandResult r = RunCommand({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                                        "frame=pict_type", "-of", "csv=p=0", "file:" + path});
    std::vector<std::string> types;
    std::istringstream lines(r.output);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty()) types.push_back(line.substr(0, 1));
    return types;
}

// The most pictures from one I picture to the next (the last group counts too).
inline int LongestGroup(const std::vector<std::string>& types) {
    int longest = 0, current = 0;
    for (const auto& t : types) {
        if (t == "I" && current > 0) {
            longest = std::max(longest, current);
            current = 0;
        }
        ++current;
    }
    return std::max(longest, current);
}

struct Rgb {
    int r = -1, g = -1, b = -1;
    bool IsBlack() const { return r >= 0 && r < 40 && g < 40 && b < 40; }
    bool IsRed() const { return r > 150 && g < 90 && b < 90; }
    bool IsGrey() const { return r > 80 && r < 190 && std::abs(r - g) < 35 && std::abs(g - b) < 35; }
};

// Pixels of the first picture of `path` at the given points.
inline std::vector<Rgb> Pixels(const std::string& path, const std::vector<std::pair<int, int>>& points) {
    const CommandResult r = RunCommand({"ffmpeg", "-v", "error", "-nostdin", "-i", "file:" + path, "-frames:v",
                                        "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", "720x576", "pipe:1"});
    std::vector<Rgb> out;
    for (const auto& [x, y] : points) {
        const size_t at = (static_cast<size_t>(y) * 720 + x) * 3;
        Rgb p;
        if (at + 2 < r.output.size())
            p = {static_cast<unsigned char>(r.output[at]), static_cast<unsigned char>(r.output[at + 1]),
                 static_cast<unsigned char>(r.output[at + 2])};
        out.push_back(p);
    }
    return out;
}
