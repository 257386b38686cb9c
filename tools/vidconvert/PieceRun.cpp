/*
 * Converts a title's video in pieces side by side, with the sound apart. PieceJobs builds the
 * ffmpeg commands: at most one sound job first, then one per piece, each with the program name in
 * front. RunInPieces starts them in that order, giving each its own DvdTitleFeed on standard input
 * when the source is a DVD title. It then polls every child's progress output through one
 * PieceProgress and reaps each child as soon as that output closes. When all have ended, a stop
 * signal or the first failure returns early; otherwise the later pieces are appended to the first
 * piece's file, which is the video output. The later piece files are unlinked on every path after
 * the children end.
 */
#include "PieceRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "ChildRun.h"
#include "ChildSpawn.h"
#include "DvdTitleFeed.h"
#include "OutputLineBuffer.h"
#include "ProgressRelay.h"

namespace {

// One per job, in the jobs' order; the child's stdoutFd becomes -1 once its progress output has
// been read to its end, and status holds waitpid's raw status once reaped is set.
struct Running {
    const PieceJob* job = nullptr;
    SpawnedChild child;
    std::unique_ptr<DvdTitleFeed> feed;
    OutputLineBuffer lines;
    bool reaped = false;
    int status = 0;
};

// Pieces are numbered from 1 and the end picture is inclusive: index 1 of 3 with pictures [1500,
// 3000) reads "piece 2 of 3 (from picture 1500 to 2999)"; a last piece with endFrame -1 shows no
// end.
std::string Describe(const PieceJob& job, const std::vector<VideoPiece>& pieces) {
    if (job.piece < 0) return "the sound's conversion";
    const VideoPiece& p = pieces[static_cast<size_t>(job.piece)];
    std::string text = "the conversion of the video's piece " + std::to_string(p.index + 1) + " of " +
                       std::to_string(pieces.size()) + " (from picture " + std::to_string(p.firstFrame);
    if (p.endFrame >= 0) text += " to " + std::to_string(p.endFrame - 1);
    return text + ")";
}

std::string StatusText(int status) {
    if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
    return "ffmpeg exit code " + std::to_string(WEXITSTATUS(status));
}

// Appends the file `from` to the open file `to`. False with the reason in *error.
bool Append(int to, const std::string& from, std::string* error) {
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        *error = "cannot read '" + from + "'";
        return false;
    }
    bool ok = true;
    for (;;) {
        // Both offsets are null, so the calls use and advance the files' own offsets; each call
        // asks for up to 1 GiB, and the loop repeats until a call returns 0 at the source's end.
        const ssize_t n = copy_file_range(in, nullptr, to, nullptr, 1 << 30, 0);
        if (n > 0) continue;
        if (n == 0) break;
        if (errno == EINTR) continue;
        // Not on this file system pair: copy through memory.
        static char buffer[1 << 20];
        ssize_t got;
        while ((got = read(in, buffer, sizeof buffer)) != 0) {
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                ok = false;
                break;
            }
            for (ssize_t done = 0; done < got && ok;) {
                const ssize_t w = write(to, buffer + done, static_cast<size_t>(got - done));
                if (w > 0) done += w;
                else if (!(w < 0 && errno == EINTR)) ok = false;
            }
            if (!ok) break;
        }
        break;
    }
    close(in);
    if (!ok) *error = "cannot add '" + from + "' to the video";
    return ok;
}

// Appends the pieces after the first, in index order, to the first piece's file and stops at the
// first failure; a close error counts only when nothing failed before, so *error keeps the first
// reason.
bool JoinPieces(const std::vector<VideoPiece>& pieces, std::string* error) {
    const int out = open(pieces.front().path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (out < 0) {
        *error = "cannot open '" + pieces.front().path + "' to join the video's pieces";
        return false;
    }
    bool ok = true;
    for (size_t i = 1; i < pieces.size() && ok; ++i) ok = Append(out, pieces[i].path, error);
    if (close(out) != 0 && ok) {
        *error = "cannot write '" + pieces.front().path + "'";
        ok = false;
    }
    return ok;
}

// Only later pieces are removed: the first piece's file is the video output itself.
void RemovePieceFiles(const std::vector<VideoPiece>& pieces) {
    for (const auto& p : pieces)
        if (p.index > 0) unlink(p.path.c_str());
}

// Waits through EINTR and keeps the raw status, which the failure check, StatusText and the exit
// handling read.
void Reap(Running* r) {
    ForgetChild(r->child.pid);
    while (waitpid(r->child.pid, &r->status, 0) < 0 && errno == EINTR) {
    }
    r->reaped = true;
}

}  // namespace

// The sound job comes first and at most once, since SoundArguments already gathers every audio
// output; if any piece's command cannot be built, no jobs are returned at all.
std::vector<PieceJob> PieceJobs(const ConvertRequest& request, const FfmpegInput& input,
                                const std::vector<VideoPiece>& pieces) {
    std::vector<PieceJob> jobs;
    for (const auto& output : request.outputs) {
        if (output.kind != OutputKind::Audio) continue;
        PieceJob sound;
        sound.argv = SoundArguments(request, input);
        jobs.push_back(sound);
        break;
    }
    for (const auto& piece : pieces) {
        PieceJob job;
        job.piece = piece.index;
        job.argv = PieceArguments(request, input, piece);
        if (job.argv.empty()) return {};
        jobs.push_back(job);
    }
    for (auto& job : jobs) job.argv.insert(job.argv.begin(), FfmpegProgram());
    return jobs;
}

// Expects a request with a single video output (its frame rate is read below) and a nonempty
// pieces list whose indices match the jobs' piece numbers.
int RunInPieces(const ConvertRequest& request, const std::vector<VideoPiece>& pieces,
                const std::vector<PieceJob>& jobs, bool dvdTitle) {
    std::string text = "vidconvert: converting the video in " + std::to_string(pieces.size()) +
                       " pieces side by side, from pictures";
    for (const auto& p : pieces) text += " " + std::to_string(p.firstFrame);
    fprintf(stderr, "%s\n", text.c_str());

    std::vector<Running> running(jobs.size());
    std::string fault;
    int exitCode = 0;
    // Stops starting jobs at the first fault or stop request; the children already started are
    // still polled and reaped below.
    for (size_t i = 0; i < jobs.size() && fault.empty() && StopSignal() == 0; ++i) {
        Running& r = running[i];
        r.job = &jobs[i];
        PrintCommand(jobs[i].argv);
        if (dvdTitle) {
            r.feed = std::make_unique<DvdTitleFeed>();
            if (!r.feed->Open(request.source, &fault)) {
                exitCode = 1;
                break;
            }
        }
        ChildSpawnOptions options;
        options.pipeStderr = false;
        options.dieWithParent = true;
        options.pipeStdin = dvdTitle;
        if (!SpawnChild(jobs[i].argv, options, &r.child, &fault)) {
            exitCode = 127;
            break;
        }
        StopReachesChild(r.child.pid);
        if (r.feed) {
            StopReachesFeed(r.feed.get());
            if (!r.feed->Start(r.child.stdinFd, &fault)) {
                exitCode = 1;
                break;
            }
        }
    }
    // Children already running are told to end, but the loop below still drains their outputs and
    // reaps them.
    if (!fault.empty() || StopSignal() != 0) StopAll(SIGTERM);

    // The sound job has piece -1, which PieceProgress ignores, so only the video's pictures count.
    PieceProgress progress(static_cast<int>(pieces.size()), FramesPerSecond(SingleVideoOutput(request)->frameRate));
    const Running* failed = nullptr;
    // Ends when every child's output is closed; poll has no timeout, and an interrupted poll (as
    // by a stop signal) polls again.
    for (;;) {
        std::vector<pollfd> fds;
        std::vector<Running*> owners;
        for (auto& r : running) {
            if (r.child.stdoutFd < 0) continue;
            fds.push_back({r.child.stdoutFd, POLLIN, 0});
            owners.push_back(&r);
        }
        if (fds.empty()) break;
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].revents == 0) continue;
            Running& r = *owners[i];
            const int piece = r.job->piece;
            const OutputLineBuffer::LineSink relay = [&progress, piece](const std::string& line) {
                const std::string shown = progress.Line(piece, line);
                if (!shown.empty()) {
                    printf("%s\n", shown.c_str());
                    fflush(stdout);
                }
            };
            char chunk[4096];
            const ssize_t n = read(r.child.stdoutFd, chunk, sizeof chunk);
            if (n > 0) {
                r.lines.Feed(chunk, static_cast<size_t>(n), relay);
                continue;
            }
            // n == 0 or a read error both end this child's output.
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            r.lines.Finish(relay);
            close(r.child.stdoutFd);
            r.child.stdoutFd = -1;
            // ffmpeg closes its progress output as it ends: judge it now, so one that
            // failed ends the others at once instead of after their whole work.
            Reap(&r);
            // A status is blamed only when nothing else explains it, so a child ended by our own
            // SIGTERM is never reported as the cause.
            if (r.status != 0 && !failed && StopSignal() == 0 && fault.empty()) {
                failed = &r;
                StopAll(SIGTERM);
            }
        }
    }
    // Reaps children whose output was never read to its end, then finishes each feed after its
    // child is gone; a feed's fault counts only if nothing else ended the run.
    for (auto& r : running) {
        if (r.child.pid > 0 && !r.reaped) Reap(&r);
        if (!r.feed) continue;
        std::string feedFault;
        ForgetFeed(r.feed.get());
        if (!r.feed->Finish(&feedFault) && fault.empty() && !failed && StopSignal() == 0) {
            fault = feedFault;
            exitCode = 1;
        }
    }

    // Restores the default action and raises the same signal so the process ends by it; the return
    // value is used only if the raise returns.
    if (StopSignal() != 0) {
        RemovePieceFiles(pieces);
        const int signalNumber = StopSignal();
        signal(signalNumber, SIG_DFL);
        raise(signalNumber);
        return 128 + signalNumber;
    }
    if (failed) {
        fprintf(stderr, "vidconvert: %s failed: %s\n", Describe(*failed->job, pieces).c_str(),
                StatusText(failed->status).c_str());
        RemovePieceFiles(pieces);
        // A child ended by a signal passes that signal on in the same way; otherwise its exit code
        // becomes ours.
        if (WIFSIGNALED(failed->status)) {
            signal(WTERMSIG(failed->status), SIG_DFL);
            raise(WTERMSIG(failed->status));
            return 128 + WTERMSIG(failed->status);
        }
        return WEXITSTATUS(failed->status);
    }
    // Joins only when nothing failed, and removes the piece files whether or not the join worked;
    // a fault that carries no code (exitCode 0) returns 1.
    if (fault.empty() && !JoinPieces(pieces, &fault)) exitCode = 1;
    RemovePieceFiles(pieces);
    if (!fault.empty()) {
        fprintf(stderr, "vidconvert: %s\n", fault.c_str());
        return exitCode != 0 ? exitCode : 1;
    }
    return 0;
}
