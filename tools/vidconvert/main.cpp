// vidconvert: converts a title or menu music for the DVD authoring engine by running
// Debian's ffmpeg with an argument vector (never a shell). Exits with ffmpeg's exit code
// (2 for a command line it does not accept, 127 when ffmpeg cannot run); when a signal
// ends ffmpeg, vidconvert ends by the same signal. ffmpeg dies with vidconvert.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "ChildSpawn.h"
#include "FfmpegCommand.h"
#include "OutputLineBuffer.h"
#include "ProgressRelay.h"
#include "SourceOverwriteCheck.h"
#include "VidConvertArgs.h"

namespace {

volatile sig_atomic_t g_ffmpegPid = 0;

void ForwardSignal(int signalNumber) {
    if (g_ffmpegPid > 0) kill(g_ffmpegPid, signalNumber);
}

std::string FfmpegProgram() {
    const char* debian = "/usr/bin/ffmpeg";
    return access(debian, X_OK) == 0 ? debian : "ffmpeg";
}

void PrintCommand(const std::vector<std::string>& argv) {
    std::string text = "vidconvert: running";
    for (const auto& a : argv) text += " '" + a + "'";
    fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    ConvertRequest request;
    std::string error;
    if (!ParseConvertArgs(argc, argv, &request, &error)) {
        fprintf(stderr, "vidconvert: %s\n", error.c_str());
        return 2;
    }
    std::string sameFile;
    if (OutputOverwritesSource(request, &sameFile)) {
        fprintf(stderr, "vidconvert: the output '%s' is the source itself\n", sameFile.c_str());
        return 2;
    }
    std::vector<std::string> ffmpeg = FfmpegArguments(request);
    ffmpeg.insert(ffmpeg.begin(), FfmpegProgram());
    PrintCommand(ffmpeg);

    // A stop request to us stops ffmpeg; a SIGKILL to us reaches it as its parent-death signal.
    struct sigaction forward {};
    forward.sa_handler = ForwardSignal;
    sigemptyset(&forward.sa_mask);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &forward, nullptr);

    ChildSpawnOptions options;
    options.pipeStderr = false;
    options.dieWithParent = true;
    SpawnedChild child;
    if (!SpawnChild(ffmpeg, options, &child, &error)) {
        fprintf(stderr, "vidconvert: %s\n", error.c_str());
        return 127;
    }
    g_ffmpegPid = child.pid;

    ProgressRelay relay;
    OutputLineBuffer lines;
    const OutputLineBuffer::LineSink relayLine = [&relay](const std::string& line) {
        const std::string progress = relay.Line(line);
        if (!progress.empty()) {
            printf("%s\n", progress.c_str());
            fflush(stdout);
        }
    };
    char chunk[4096];
    ssize_t n;
    while ((n = read(child.stdoutFd, chunk, sizeof chunk)) != 0) {
        if (n > 0)
            lines.Feed(chunk, static_cast<size_t>(n), relayLine);
        else if (errno != EINTR)
            break;
    }
    lines.Finish(relayLine);
    close(child.stdoutFd);

    int status = 0;
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    g_ffmpegPid = 0;
    if (WIFSIGNALED(status)) {
        const int signalNumber = WTERMSIG(status);
        signal(signalNumber, SIG_DFL);
        raise(signalNumber);
        return 128 + signalNumber;
    }
    return WEXITSTATUS(status);
}
