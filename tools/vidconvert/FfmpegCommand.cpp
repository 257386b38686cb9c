#include "FfmpegCommand.h"

#include <algorithm>

namespace {

bool IsNtsc(const std::string& rateText) { return rateText != "25" && !rateText.empty(); }

// ffmpeg reads a name with a colon as a protocol ("a:b.mpg", "concat:..."); the
// explicit file protocol keeps every name a plain file name.
std::string AsFile(const std::string& path) { return "file:" + path; }

void AddVideoOutput(const ConvertOutput& o, const std::vector<std::string>& segment, std::vector<std::string>* args) {
    const bool ntsc = IsNtsc(o.frameRate);
    const long long average = std::min(o.bitrate > 0 ? o.bitrate : 6000000LL, kMaxAverageVideoRate);
    const int qmin = std::max(o.qmin > 0 ? o.qmin : 2, o.qscale > 0 ? o.qscale : 1);
    const int qmax = std::max(o.qmax > 0 ? o.qmax : 31, qmin);
    const std::vector<std::string> part = {
        "-map", "0:v:0", "-an", "-sn", "-dn",
        // The rate is changed by the fps filter: -r alone (ffmpeg's frame duplication at the
        // output) shows a 29.97 source two pictures late at 25, out of step with its sound.
        "-vf", "fps=" + FfmpegFrameRate(o.frameRate) + "," + VideoFilter(o),
        "-c:v", "mpeg2video", "-pix_fmt", "yuv420p",
        "-r", FfmpegFrameRate(o.frameRate),
        "-aspect", o.aspect.empty() ? "4:3" : o.aspect,
        "-b:v", std::to_string(average),
        "-maxrate", std::to_string(kDvdPeakVideoRate),
        "-bufsize", std::to_string(kDvdVbvBufferBits),
        "-rc_init_occupancy", std::to_string(kDvdVbvStartBits),
        "-g", ntsc ? "18" : "15", "-bf", "2",
        "-qmin", std::to_string(qmin), "-qmax", std::to_string(qmax)};
    args->insert(args->end(), part.begin(), part.end());
    args->insert(args->end(), segment.begin(), segment.end());
    args->insert(args->end(), {"-f", "mpeg2video", AsFile(o.path)});
}

void AddAudioOutput(const ConvertOutput& o, const std::string& map, const std::vector<std::string>& segment,
                    std::vector<std::string>* args) {
    // The raw AC-3 file keeps no timestamps and the multiplexer starts it with the picture,
    // so sound that begins after the source's start gets that much silence in front (and a
    // gap inside is filled): the disc keeps the source's offset between sound and picture.
    const std::vector<std::string> part = {
        "-map", map, "-vn", "-sn", "-dn",
        "-af", "aresample=async=1:first_pts=0",
        "-c:a", "ac3",
        "-ac", std::to_string(o.channels > 0 ? o.channels : 2),
        "-ar", "48000",
        "-b:a", std::to_string(o.audioKbits > 0 ? o.audioKbits : 192) + "k"};
    args->insert(args->end(), part.begin(), part.end());
    args->insert(args->end(), segment.begin(), segment.end());
    args->insert(args->end(), {"-f", "ac3", AsFile(o.path)});
}

}  // namespace

std::string FfmpegFrameRate(const std::string& rateText) {
    return IsNtsc(rateText) ? "30000/1001" : "25";
}

std::string VideoFilter(const ConvertOutput& o) {
    int width = o.width, height = o.height;
    if (width == 0 || height == 0) {
        width = 720;
        height = IsNtsc(o.frameRate) ? 480 : 576;
    }
    const int cropX = o.cropLeft + o.cropRight, cropY = o.cropTop + o.cropBottom;
    std::string chain;
    if (cropX > 0 || cropY > 0) {
        chain = "crop=iw-" + std::to_string(cropX) + ":ih-" + std::to_string(cropY) + ":" +
                std::to_string(o.cropLeft) + ":" + std::to_string(o.cropTop) + ",";
    }
    // Never below 16 pixels: a crop larger than the size given leaves nothing to show.
    const int pictureWidth = std::max(width - cropX, 16), pictureHeight = std::max(height - cropY, 16);
    chain += "scale=" + std::to_string(pictureWidth) + ":" + std::to_string(pictureHeight);
    if (o.padTop || o.padBottom || o.padLeft || o.padRight) {
        chain += ",pad=" + std::to_string(pictureWidth + o.padLeft + o.padRight) + ":" +
                 std::to_string(pictureHeight + o.padTop + o.padBottom) + ":" + std::to_string(o.padLeft) +
                 ":" + std::to_string(o.padTop) + ":black";
    }
    return chain;
}

FfmpegInput FileInput(const std::string& path) {
    FfmpegInput input;
    input.url = AsFile(path);
    return input;
}

std::vector<std::string> FfmpegArguments(const ConvertRequest& request) {
    return FfmpegArguments(request, FileInput(request.source));
}

std::vector<std::string> FfmpegArguments(const ConvertRequest& request, const FfmpegInput& input) {
    std::vector<std::string> args = {"-hide_banner", "-nostdin", "-nostats", "-loglevel", "error",
                                     request.overwrite ? "-y" : "-n", "-progress", "pipe:1"};
    std::vector<std::string> segment;
    if (!request.start.empty()) segment.insert(segment.end(), {"-ss", request.start});
    if (!request.length.empty()) segment.insert(segment.end(), {"-t", request.length});
    if (input.seekable) {
        args.insert(args.end(), segment.begin(), segment.end());
        segment.clear();
    }
    args.insert(args.end(), input.options.begin(), input.options.end());
    args.insert(args.end(), {"-i", input.url});
    for (const auto& output : request.outputs) {
        if (output.kind == OutputKind::Video)
            AddVideoOutput(output, segment, &args);
        else
            AddAudioOutput(output, input.audioMap, segment, &args);
    }
    return args;
}
