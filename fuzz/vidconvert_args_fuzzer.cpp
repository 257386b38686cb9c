// The converter's command line: one argument a line. An accepted line must give an
// ffmpeg argument vector that still names the source and every output.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "FfmpegCommand.h"
#include "VidConvertArgs.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"vidconvert"};
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);

    ConvertRequest request;
    std::string error;
    if (!ParseConvertArgs(static_cast<int>(args.size()), argv.data(), &request, &error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (!request.start.empty() && !IsTimeText(request.start)) __builtin_trap();
    if (!request.length.empty() && !IsTimeText(request.length)) __builtin_trap();
    const std::vector<std::string> command = FfmpegArguments(request);
    // Paths go to ffmpeg as "file:" URLs, so that no name is read as an option or protocol.
    auto names = [&command](const std::string& path) {
        return std::find(command.begin(), command.end(), "file:" + path) != command.end();
    };
    if (!names(request.source)) __builtin_trap();
    for (const ConvertOutput& output : request.outputs) {
        if (!names(output.path)) __builtin_trap();
        if (output.kind == OutputKind::Video) VideoFilter(output);
        FfmpegFrameRate(output.frameRate);
    }
    return 0;
}
