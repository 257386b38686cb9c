// vidconvert: converts a title or menu music for the DVD authoring engine by running
// Debian's ffmpeg with an argument vector (never a shell). A DVD title (".ifo") reaches
// ffmpeg through our own title reading on its standard input (DvdTitleFeed.h). Exits with
// ffmpeg's exit code (2 for a command line it does not accept, 1 for a DVD title that
// cannot be read, 127 when ffmpeg cannot run); when a signal ends ffmpeg, vidconvert ends
// by the same signal. ffmpeg dies with vidconvert.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "ChildSpawn.h"
#include "DvdTitleFeed.h"
#include "FfmpegCommand.h"
#include "OutputLineBuffer.h"
#include "ProgressRelay.h"
#include "SourceOverwriteCheck.h"
#include "VidConvertArgs.h"

namespace {

volatile sig_atomic_t g_ffmpegPid = 0;
DvdTitleFeed* volatile g_feed = nullptr;

void ForwardSignal(int signalNumber) {
    if (g_feed) g_feed->RequestStop();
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
    DvdTitleFeed feed;
    const bool dvdTitle = IsDvdTitlePath(request.source);
    if (dvdTitle && !feed.Open(request.source, &error)) {
        fprintf(stderr, "vidconvert: %s\n", error.c_str());
        return 1;
    }
    std::vector<std::string> ffmpeg = FfmpegArguments(request, dvdTitle ? feed.Input() : FileInput(request.source));
    ffmpeg.insert(ffmpeg.begin(), FfmpegProgram());
    PrintCommand(ffmpeg);

    // A stop request to us stops ffmpeg; a SIGKILL to us reaches it as its parent-death signal.
    struct sigaction forward {};
    forward.sa_handler = ForwardSignal;
    sigemptyset(&forward.sa_mask);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &forward, nullptr);
    // A write to ffmpeg after it left (done with -t, or failed) must come back as an error
    // for the title's writer to end on, not end us without a word.
    signal(SIGPIPE, SIG_IGN);

    ChildSpawnOptions options;
    options.pipeStderr = false;
    options.dieWithParent = true;
    options.pipeStdin = dvdTitle;
    SpawnedChild child;
    if (!SpawnChild(ffmpeg, options, &child, &error)) {
        fprintf(stderr, "vidconvert: %s\n", error.c_str());
        return 127;
    }
    g_ffmpegPid = child.pid;
    if (dvdTitle) {
        g_feed = &feed;
        if (!feed.Start(child.stdinFd, &error)) {
            fprintf(stderr, "vidconvert: %s\n", error.c_str());
            kill(child.pid, SIGTERM);
        }
    }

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
    // ffmpeg has gone, so the writer's next write fails and it ends.
    std::string feedFault;
    const bool fed = feed.Finish(&feedFault);
    g_feed = nullptr;
    if (WIFSIGNALED(status)) {
        const int signalNumber = WTERMSIG(status);
        signal(signalNumber, SIG_DFL);
        raise(signalNumber);
        return 128 + signalNumber;
    }
    if (!fed) {
        fprintf(stderr, "vidconvert: %s\n", feedFault.c_str());
        return WEXITSTATUS(status) != 0 ? WEXITSTATUS(status) : 1;
    }
    return WEXITSTATUS(status);
}
