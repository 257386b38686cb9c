// vidconvert: converts a title or menu music for the DVD authoring engine by running
// Debian's ffmpeg with an argument vector (never a shell). A DVD title (".ifo") reaches
// ffmpeg through our own title reading on its standard input (DvdTitleFeed.h). A long
// title's video converts in pieces side by side (PieceRun.h). Exits with ffmpeg's exit
// code (2 for a command line it does not accept, 1 for a DVD title that cannot be read or
// a video stream that cannot be ended, 127 when ffmpeg cannot run); when a signal ends
// ffmpeg, vidconvert ends by the same signal. ffmpeg dies with vidconvert.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ChildRun.h"
#include "ChildSpawn.h"
#include "DvdTitleFeed.h"
#include "FfmpegCommand.h"
#include "OutputLineBuffer.h"
#include "PieceCommand.h"
#include "PieceRun.h"
#include "ProgressRelay.h"
#include "RunningConversions.h"
#include "SourceLength.h"
#include "SourceOverwriteCheck.h"
#include "VidConvertArgs.h"
#include "VideoStreamEnd.h"

namespace {

// A test knob, read by vidconvert alone: the shortest piece in seconds, so tests can
// convert short clips in pieces. The authoring engine never sets it.
const char kMinPieceSecondsVariable[] = "MAVELIN_VIDCONVERT_MIN_PIECE_SECONDS";

double MinPieceSeconds() {
    const char* text = getenv(kMinPieceSecondsVariable);
    const double seconds = text ? std::atof(text) : 0;
    return seconds > 0 ? seconds : kMinPieceSeconds;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The pieces a title's video converts in: as many as the cores this conversion may take
// beside the build's other running conversions, none shorter than the shortest piece.
std::vector<VideoPiece> Plan(const ConvertRequest& request, double sourceSeconds, int runningConversions) {
    const ConvertOutput* video = SingleVideoOutput(request);
    if (!video) return {};
    const double rate = FramesPerSecond(video->frameRate);
    const int slots = UsableCores() / std::max(runningConversions, 1);
    return PlanPieces(request, TitleFrames(request, sourceSeconds), slots,
                      static_cast<long long>(MinPieceSeconds() * rate));
}

// Converts the title with one ffmpeg.
int RunWhole(const ConvertRequest& request, DvdTitleFeed& feed, bool dvdTitle) {
    std::vector<std::string> ffmpeg = FfmpegArguments(request, dvdTitle ? feed.Input() : FileInput(request.source));
    ffmpeg.insert(ffmpeg.begin(), FfmpegProgram());
    PrintCommand(ffmpeg);

    ChildSpawnOptions options;
    options.pipeStderr = false;
    options.dieWithParent = true;
    options.pipeStdin = dvdTitle;
    SpawnedChild child;
    std::string error;
    if (!SpawnChild(ffmpeg, options, &child, &error)) {
        fprintf(stderr, "vidconvert: %s\n", error.c_str());
        return 127;
    }
    StopReachesChild(child.pid);
    if (StopSignal() != 0) kill(child.pid, StopSignal());
    if (dvdTitle) {
        StopReachesFeed(&feed);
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
    ForgetChild(child.pid);
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    // ffmpeg has gone, so the writer's next write fails and it ends.
    std::string feedFault;
    const bool fed = feed.Finish(&feedFault);
    ForgetFeed(&feed);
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

// A finished conversion's video streams get their end code, without which the multiplexer
// leaves a picture out (VideoStreamEnd.h).
int Finished(const ConvertRequest& request, int exitCode) {
    if (exitCode != 0) return exitCode;
    std::string error;
    if (EndVideoStreams(request, &error)) return 0;
    fprintf(stderr, "vidconvert: %s\n", error.c_str());
    return 1;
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
    // A stop request to us stops every ffmpeg; a SIGKILL to us reaches them as their
    // parent-death signal. A write to an ffmpeg after it left (done with -t, or failed)
    // comes back as an error for the title's writer to end on.
    ForwardStopRequests();

    DvdTitleFeed feed;
    const bool dvdTitle = IsDvdTitlePath(request.source);
    if (dvdTitle && !feed.Open(request.source, &error)) {
        fprintf(stderr, "vidconvert: %s\n", error.c_str());
        return 1;
    }

    RunningConversions running;
    if (const ConvertOutput* video = SingleVideoOutput(request)) {
        // Marked before the source is measured, so titles started together see each other.
        running.Join(FolderOf(video->path));
        // The header's length settles a title too short for pieces (the common case) without
        // decoding any of it; a title that may go in pieces, or whose header gives no length,
        // is measured.
        SourceTiming timing =
            dvdTitle ? SourceTiming{feed.Seconds(), false} : ReadSourceTiming(request.source, SourceRead::Header);
        std::vector<VideoPiece> pieces = Plan(request, timing.seconds, running.Count());
        if (!dvdTitle && (timing.seconds <= 0 || !pieces.empty())) {
            timing = ReadSourceTiming(request.source, SourceRead::Measured);
            pieces = Plan(request, timing.seconds, running.Count());
        }
        FfmpegInput input = dvdTitle ? feed.Input() : FileInput(request.source);
        if (timing.clockMayJump) input.seekable = false;
        if (!pieces.empty()) {
            const std::vector<PieceJob> jobs = PieceJobs(request, input, pieces);
            if (!jobs.empty()) return Finished(request, RunInPieces(request, pieces, jobs, dvdTitle));
        }
    }
    return Finished(request, RunWhole(request, feed, dvdTitle));
}
