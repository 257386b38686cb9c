// Command 3: writes a DVD folder as an ISO image with genisoimage, reporting progress,
// into a temporary name that becomes the image only when genisoimage succeeded.
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "AgentCommands.h"
#include "DiscAgentProtocol.h"
#include "ToolProcess.h"

namespace {

// ISO 9660 keeps 32 bytes of volume identifier; genisoimage refuses more.
constexpr size_t VOLUME_NAME_LIMIT = 32;

// "  29.14% done, estimate finish ..." -> 29; -1 for any other line.
int PercentOfLine(const std::string& line) {
    const size_t mark = line.find("% done");
    if (mark == std::string::npos) return -1;
    size_t start = line.find_last_of(" \t", mark);
    start = start == std::string::npos ? 0 : start + 1;
    const double value = std::strtod(line.substr(start, mark - start).c_str(), nullptr);
    return value >= 0 && value <= 100 ? static_cast<int>(value) : -1;
}

// A path that genisoimage cannot take for an option.
std::string AsOperand(const std::string& path) { return path[0] == '-' ? "./" + path : path; }

}  // namespace

int RunWriteImage(const AgentParams& params, AgentChannel& channel) {
    const std::string& folder = params.arg1;
    const std::string& image = params.arg2;
    const std::string& volume = params.arg4;
    struct stat st;
    if (folder.empty() || stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return Fail("no DVD folder \"" + folder + "\"");
    if (image.empty()) return Fail("no image file was named");
    if (volume.size() > VOLUME_NAME_LIMIT)
        return Fail("the volume name \"" + volume + "\" is longer than " + std::to_string(VOLUME_NAME_LIMIT) +
                    " bytes");
    uint64_t total = 0;
    if (!SumFileBytes(folder, &total)) return Fail("cannot measure " + folder);

    const std::string part = image + ".part";
    unlink(part.c_str());
    if (!channel.SendInfo(AGENT_INFO_BURN_BEGINS, "") || !channel.SendInfo(AGENT_INFO_OBJECT, image) ||
        !channel.SendProgress(total, 0))
        return Fail("the application stopped listening");

    bool listening = true;
    int shown = 0;
    const std::vector<std::string> argv = {"genisoimage", "-dvd-video", "-input-charset", "utf-8", "-V", volume,
                                           "-o", AsOperand(part), AsOperand(folder)};
    const int code = RunTool(argv, [&](const std::string& line) {
        fprintf(stderr, "%s\n", line.c_str());
        const int percent = PercentOfLine(line);
        if (listening && percent > shown) {
            shown = percent;
            listening = channel.SendProgress(total, total / 100 * static_cast<uint64_t>(percent));
        }
    });
    fflush(stderr);
    if (code != 0 || stat(part.c_str(), &st) != 0 || st.st_size == 0) {
        unlink(part.c_str());
        return Fail("genisoimage failed (exit code " + std::to_string(code) + ") for " + folder);
    }
    if (!listening) {
        unlink(part.c_str());
        return Fail("the application stopped listening");
    }
    if (rename(part.c_str(), image.c_str()) != 0) {
        unlink(part.c_str());
        return Fail("cannot move the image into place: " + image);
    }
    if (!channel.SendProgress(total, total) || !channel.SendInfo(AGENT_INFO_LEAD_OUT, "")) return 1;
    return 0;
}
