// Command 3: writes a DVD folder as an ISO image with genisoimage, reporting progress,
// into the application's work file, which becomes the image only when genisoimage
// succeeded and is removed on every other way out.
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "AgentCommands.h"
#include "DiscAgentProtocol.h"
#include "IsoMaker.h"
#include "JobProgress.h"
#include "ToolProcess.h"

int RunWriteImage(const AgentParams& params, AgentChannel& channel) {
    const std::string& folder = params.arg1;
    const std::string& image = params.arg2;
    const std::string& volume = params.arg4;
    // The application's work file: a name of its own beside the image, never one that
    // another file (a half-finished download "NAME.iso.part", say) already had. Every way
    // out but the finished image removes it.
    const std::string& part = params.workFile;
    if (part.empty()) return Fail("no work file was named for " + image);
    struct WorkFileGoes {
        const std::string& path;
        bool kept = false;
        ~WorkFileGoes() {
            if (!kept) unlink(path.c_str());
        }
    } workFile{part};
    const std::string refused = CheckIsoInput(folder, volume);
    if (!refused.empty()) return Fail(refused);
    if (image.empty()) return Fail("no image file was named");
    uint64_t total = 0;
    if (!SumFileBytes(folder, &total)) return Fail("cannot measure " + folder);

    JobProgress progress(channel, total);
    if (!progress.Begin(image)) return Fail("the application stopped listening");

    bool listening = true;
    const std::vector<std::string> argv = GenisoimageArgs(folder, volume, part);
    const int code = RunTool(argv, [&](const std::string& line) {
        fprintf(stderr, "%s\n", line.c_str());
        const int percent = GenisoimagePercent(line);
        if (listening && percent >= 0) listening = progress.Fraction(static_cast<uint64_t>(percent), 100);
    });
    fflush(stderr);
    struct stat st;
    if (code != 0 || stat(part.c_str(), &st) != 0 || st.st_size == 0)
        return Fail("genisoimage failed (exit code " + std::to_string(code) + ") for " + folder);
    if (!listening) return Fail("the application stopped listening");
    if (rename(part.c_str(), image.c_str()) != 0) return Fail("cannot move the image into place: " + image);
    workFile.kept = true;
    return progress.Finish() ? 0 : 1;
}
