// Commands 1 (an image file to a drive) and 2 (a DVD folder to a drive). A folder is
// streamed: genisoimage writes its image into a pipe that libburn reads, so no image
// file as large as the disc is needed beside the folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AgentCommands.h"
#include "DiscBurner.h"
#include "IsoMaker.h"
#include "ToolProcess.h"

namespace {

bool FindTarget(const std::string& device, BurnTarget* target, std::string* error) {
    std::unique_ptr<DriveBackend> drives = MakeDriveBackend(error);
    return drives && drives->Target(device, target, error);
}

}  // namespace

int RunBurnImage(const AgentParams& params, AgentChannel& channel) {
    const std::string& image = params.arg1;
    const int fd = image.empty() ? -1 : open(image.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) {
        if (fd >= 0) close(fd);
        return Fail("no image file \"" + image + "\"");
    }
    std::string error;
    BurnTarget target;
    const uint64_t bytes = static_cast<uint64_t>(st.st_size);
    JobProgress progress(channel, bytes);
    const bool ok = FindTarget(params.arg2, &target, &error) && BurnTrack(target, fd, bytes, image, progress, &error);
    close(fd);
    return ok ? 0 : Fail(error);
}

int RunBurnFolder(const AgentParams& params, AgentChannel& channel) {
    const std::string& folder = params.arg1;
    const std::string& volume = params.arg4;
    std::string error = CheckIsoInput(folder, volume);
    if (!error.empty()) return Fail(error);
    uint64_t jobBytes = 0, imageBytes = 0;
    if (!SumFileBytes(folder, &jobBytes)) return Fail("cannot measure " + folder);
    BurnTarget target;
    if (!FindTarget(params.arg2, &target, &error) || !MeasureIsoImage(folder, volume, &imageBytes, &error))
        return Fail(error);

    int imageFd = -1;
    const int maker = StartToolWithOutput(GenisoimageArgs(folder, volume, "-"), &imageFd);
    if (maker < 0) return Fail("genisoimage cannot start");
    JobProgress progress(channel, jobBytes);
    bool ok = BurnTrack(target, imageFd, imageBytes, folder, progress, &error);
    // Closing our end first lets a genisoimage that still writes see the broken pipe.
    close(imageFd);
    const int code = FinishTool(maker, !ok);
    if (ok && code != 0) {
        ok = false;
        error = "genisoimage failed (exit code " + std::to_string(code) + ") for " + folder;
    }
    return ok ? 0 : Fail(error);
}
