#include "PieceCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// A piece reads its source from this long before its first picture: the picture shown at
// that tick may have begun a little earlier, and ffmpeg starts at the key frame before.
constexpr double kSeekLeadSeconds = 2.0;

bool IsPal(const std::string& rateText) { return FfmpegFrameRate(rateText) == "25"; }

std::string Seconds(double seconds) {
    char text[48];
    snprintf(text, sizeof text, "%.6f", seconds);
    return text;
}

long long Number(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

}  // namespace

double FramesPerSecond(const std::string& rateText) { return IsPal(rateText) ? 25.0 : 30000.0 / 1001.0; }

double TimeTextSeconds(const std::string& text) {
    double seconds = 0;
    size_t from = 0;
    while (from <= text.size() && !text.empty()) {
        const size_t colon = text.find(':', from);
        const std::string part = text.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
        seconds = seconds * 60 + std::strtod(part.c_str(), nullptr);
        if (colon == std::string::npos) break;
        from = colon + 1;
    }
    return seconds;
}

const ConvertOutput* SingleVideoOutput(const ConvertRequest& request) {
    const ConvertOutput* video = nullptr;
    for (const auto& output : request.outputs) {
        if (output.kind != OutputKind::Video) continue;
        if (video) return nullptr;
        video = &output;
    }
    return video;
}

long long TitleFrames(const ConvertRequest& request, double sourceSeconds) {
    const ConvertOutput* video = SingleVideoOutput(request);
    if (!video || sourceSeconds <= 0) return 0;
    double seconds = sourceSeconds - TimeTextSeconds(request.start);
    if (!request.length.empty()) seconds = std::min(seconds, TimeTextSeconds(request.length));
    return seconds > 0 ? std::llround(seconds * FramesPerSecond(video->frameRate)) : 0;
}

std::vector<VideoPiece> PlanPieces(const ConvertRequest& request, long long titleFrames, int slots,
                                   long long minPieceFrames) {
    const ConvertOutput* video = SingleVideoOutput(request);
    if (!video || slots < 2 || titleFrames <= 0) return {};
    const long long gop = IsPal(video->frameRate) ? 15 : 18;
    const long long byLength = titleFrames / std::max(minPieceFrames, gop);
    const long long count = std::min<long long>(slots, byLength);
    if (count < 2) return {};
    const long long groups = (titleFrames + gop - 1) / gop;
    const long long pieceFrames = (groups + count - 1) / count * gop;

    std::vector<VideoPiece> pieces;
    for (long long first = 0; first < titleFrames; first += pieceFrames) {
        VideoPiece piece;
        piece.index = static_cast<int>(pieces.size());
        piece.firstFrame = first;
        piece.endFrame = first + pieceFrames;
        piece.path = piece.index == 0 ? video->path : video->path + ".piece" + std::to_string(piece.index);
        pieces.push_back(piece);
    }
    pieces.back().endFrame = request.length.empty() ? -1 : titleFrames;
    if (pieces.size() < 2) return {};
    return pieces;
}

std::vector<std::string> PieceArguments(const ConvertRequest& request, const FfmpegInput& input,
                                        const VideoPiece& piece) {
    const ConvertOutput* video = SingleVideoOutput(request);
    if (!video) return {};
    ConvertRequest one;
    one.source = request.source;
    // Only the first piece writes the output itself; the others' files are our own.
    one.overwrite = piece.index == 0 ? request.overwrite : true;
    one.outputs = {*video};
    one.outputs[0].path = piece.path;

    const double start = TimeTextSeconds(request.start);
    const double rate = FramesPerSecond(video->frameRate);
    FfmpegInput from = input;
    if (input.seekable) {
        // The source's own clock (from its start, as in one piece) places every picture on
        // the grid, wherever the reading begins.
        std::vector<std::string> seek;
        const double readFrom = start + piece.firstFrame / rate - kSeekLeadSeconds;
        if (readFrom > 0) seek = {"-ss", Seconds(readFrom), "-noaccurate_seek"};
        seek.insert(seek.end(), {"-copyts", "-start_at_zero"});
        from.options.insert(from.options.begin(), seek.begin(), seek.end());
    }
    std::vector<std::string> args = FfmpegArguments(one, from);

    // The picture chain starts with the rate change; the piece's ticks are picked right
    // after it, before any scaling, so the pictures before the piece cost little.
    auto vf = std::find(args.begin(), args.end(), "-vf");
    if (vf == args.end() || vf + 1 == args.end()) return {};
    std::string& chain = *(vf + 1);
    const size_t comma = chain.find(',');
    if (chain.compare(0, 4, "fps=") != 0 || comma == std::string::npos) return {};
    std::string pick = chain.substr(0, comma) + ":start_time=" + Seconds(start) +
                       ",trim=start_frame=" + std::to_string(piece.firstFrame);
    if (piece.endFrame >= 0) pick += ":end_frame=" + std::to_string(piece.endFrame);
    chain = pick + ",setpts=PTS-STARTPTS" + chain.substr(comma);

    // Output options go before the output's "-f mpeg2video PATH".
    if (args.size() < 3 || *(args.end() - 3) != "-f") return {};
    if (piece.index > 0) {
        // A piece after the first cannot know how full the decoder's buffer is when its
        // first picture is due: only that one picture period's worth at the peak rate is
        // certain, so that is all its rate control may count on.
        auto maxrate = std::find(args.begin(), args.end(), "-maxrate");
        if (maxrate == args.end() || maxrate + 1 == args.end()) return {};
        const long long occupancy = IsPal(video->frameRate) ? Number(*(maxrate + 1)) / 25
                                                            : Number(*(maxrate + 1)) * 1001 / 30000;
        // It takes the place of the starting fullness a whole conversion plans with.
        auto start = std::find(args.begin(), args.end(), "-rc_init_occupancy");
        if (start != args.end() && start + 1 != args.end())
            *(start + 1) = std::to_string(occupancy);
        else
            args.insert(args.end() - 3, {"-rc_init_occupancy", std::to_string(occupancy)});
        const std::vector<std::string> extra = {"-timecode", PieceTimecode(piece.firstFrame, video->frameRate)};
        args.insert(args.end() - 3, extra.begin(), extra.end());
    }
    return args;
}

std::vector<std::string> SoundArguments(const ConvertRequest& request, const FfmpegInput& input) {
    ConvertRequest sound = request;
    sound.outputs.clear();
    for (const auto& output : request.outputs)
        if (output.kind == OutputKind::Audio) sound.outputs.push_back(output);
    return FfmpegArguments(sound, input);
}

std::string PieceTimecode(long long frame, const std::string& rateText) {
    const long long perSecond = IsPal(rateText) ? 25 : 30;
    const long long seconds = frame / perSecond;
    char text[32];
    snprintf(text, sizeof text, "%02lld:%02lld:%02lld:%02lld", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60,
             frame % perSecond);
    return text;
}
