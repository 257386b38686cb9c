/*
 * Runs one disc agent command on two threads of its own and passes the agent's messages on. The
 * public starter fills an AgentRun that a reader thread and a command thread share. The reader
 * maps the shared file, names both FIFOs from the app folder and the marker, then starts the
 * command thread, which makes the FIFOs, spawns the agent and waits for it to exit. The two
 * threads meet through runState, each polling every pollMs. The caller meets the reader through
 * its status word. Every message byte is answered with one byte on the acknowledgement FIFO.
 */
#include "AgentLauncher.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "AgentChildProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

// Everything one run's two threads share. Owned jointly by them through shared_ptr.
struct AgentRun {
    std::string appDir;
    AgentCommand command;
    std::string sharedPath;
    // A word from the parameter block that is formatted into both FIFO names.
    uint32_t marker = 0;
    AgentCallback callback = nullptr;
    void* user = nullptr;
    // The caller's status word; the reader thread writes its final value last of all.
    std::atomic<int>* status = nullptr;

    std::string messageFifo;
    std::string ackFifo;
    int messageFd = -1;
    int ackFd = -1;
    int sharedFd = -1;
    void* shared = MAP_FAILED;
    // The command thread writes RUNNING once it has tried the spawn, then FINISHED or FAILED; the
    // reader polls it to follow that thread.
    std::atomic<int> runState{AGENT_RUN_STARTING};
    // The id SpawnAgentProcess returned; zero or negative when the spawn failed.
    std::atomic<pid_t> child{0};
    // Set when the agent's pid message arrives; it decides whether the caller's pid word gets the
    // child's id.
    std::atomic<bool> pidReported{false};
    pthread_t commandThread{};
    bool commandThreadStarted = false;
};

// Fills at most one %s from value and flushes at once, so each thread's messages appear without
// waiting for a buffer.
void Say(FILE* stream, const char* format, const std::string& value = std::string()) {
    fprintf(stream, format, value.c_str());
    fflush(stream);
}

// Both wait loops sleep one pollMs; the starter refuses a pollMs that is not positive.
void Nap(const AgentRun& run) { std::this_thread::sleep_for(std::chrono::milliseconds(run.command.pollMs)); }

// Creates a FIFO of ours afresh: a leftover of a crashed run is removed first.
int MakeFifo(const std::string& path) {
    unlink(path.c_str());
    if (mkfifo(path.c_str(), 0600) != 0) return -1;
    return 0;
}

int OpenFifo(const std::string& path) {
    // Opened read-write and non-blocking, so open returns without waiting for a peer, and the
    // write end held here keeps reads from seeing end-of-file when the agent closes its side.
    // O_NOFOLLOW and the fstat check refuse a link or anything that is not a FIFO at the path.
    const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    struct stat st;
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode))) {
        close(fd);
        return -1;
    }
    return fd;
}

// Both FIFOs are made and opened before the spawn, so they exist when the agent starts, and any
// failure returns before a child exists. runState becomes RUNNING even when the spawn failed; the
// -1 code then fails the run.
bool CommandThreadBody(AgentRun& run) {
    if (MakeFifo(run.messageFifo) != 0) {
        Say(stderr, "\ncreate fifo failed. fifoname: %s.\n", run.messageFifo);
        return false;
    }
    if ((run.messageFd = OpenFifo(run.messageFifo)) < 0) {
        Say(stderr, "\nopen fifo failed. fifoname: %s.\n", run.messageFifo);
        return false;
    }
    if (MakeFifo(run.ackFifo) != 0) {
        Say(stderr, "\ncreate commit fifo failed. fifoname: %s.\n", run.ackFifo);
        return false;
    }
    if ((run.ackFd = OpenFifo(run.ackFifo)) < 0) {
        Say(stderr, "\nopen commit fifo failed. fifoname: %s.\n", run.ackFifo);
        return false;
    }
    const pid_t child = SpawnAgentProcess(run.command.argv, run.command.outputLog);
    run.child = child;
    run.runState = AGENT_RUN_RUNNING;
    // Blocks this thread until the agent exits; only exit code 0 counts as success.
    const int code = child > 0 ? WaitAgentProcess(child) : -1;
    if (code == 0) {
        Say(stdout, "\ncommand excution succeed.\n");
        return true;
    }
    Say(stderr, "\nexecute command failed. command string: %s.\n", AgentCommandText(run.command));
    return false;
}

void* CommandThread(void* argument) {
    // The heap shared_ptr passed through pthread_create is copied, then freed, so this thread
    // keeps the run alive by itself.
    std::shared_ptr<AgentRun> run = *static_cast<std::shared_ptr<AgentRun>*>(argument);
    delete static_cast<std::shared_ptr<AgentRun>*>(argument);
    const bool ok = CommandThreadBody(*run);
    // Wakes a reader that waits for a message, then takes the FIFOs away; the reader
    // closes its descriptors once it has joined this thread.
    if (run->messageFd >= 0) {
        const unsigned char end = AGENT_MSG_END;
        (void)!write(run->messageFd, &end, 1);
    }
    unlink(run->messageFifo.c_str());
    unlink(run->ackFifo.c_str());
    // Written after both unlinks, so the reader never ends the run while the FIFO files still
    // exist.
    run->runState = ok ? AGENT_RUN_FINISHED : AGENT_RUN_FAILED;
    Say(stdout, ok ? "\ncommand thread succeed.\n" : "\ncommand thread failed.\n");
    return nullptr;
}

void ReleaseRun(AgentRun& run) {
    // Every field is reset after release, so a second call does nothing.
    if (run.commandThreadStarted) pthread_join(run.commandThread, nullptr);
    run.commandThreadStarted = false;
    if (run.shared != MAP_FAILED) munmap(run.shared, AGENT_SHARED_SIZE);
    run.shared = MAP_FAILED;
    for (int* fd : {&run.sharedFd, &run.messageFd, &run.ackFd}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
}

bool OpenSharedFile(AgentRun& run) {
    const char* path = run.sharedPath.c_str();
    // O_TRUNC empties earlier content, and fchmod sets 0600 on a file that already existed, whose
    // mode open's argument does not change.
    int fd = open(path, O_CREAT | O_TRUNC | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 || fchmod(fd, 0600) != 0) {
        if (fd >= 0) close(fd);
        Say(stderr, "\nopen shared memory file failed: %s.\n", run.sharedPath);
        return false;
    }
    // The file is grown to the full shared size before it is mapped, because touching a mapped
    // page past the end of the file raises SIGBUS.
    if (ftruncate(fd, AGENT_SHARED_SIZE) != 0) {
        close(fd);
        Say(stderr, "\nftruncateshared memory file failed: %s.\n", run.sharedPath);
        return false;
    }
    close(fd);
    // Opened again read-only, because this process only reads the area, which is mapped PROT_READ
    // below.
    run.sharedFd = open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (run.sharedFd < 0) {
        Say(stderr, "\nopen shared memory file failed: %s.\n", run.sharedPath);
        return false;
    }
    run.shared = mmap(nullptr, AGENT_SHARED_SIZE, PROT_READ, MAP_SHARED, run.sharedFd, 0);
    if (run.shared == MAP_FAILED) {
        Say(stderr, "\nopen shared memory failed. memory string: %s.\n", run.sharedPath);
        return false;
    }
    return true;
}

// One message byte; false when none was there.
bool ReadMessage(AgentRun& run, unsigned char* byte) {
    // Waits at most pollMs, so the reader loop checks the run state and the start deadline at that
    // rate even while the agent is silent.
    pollfd p{run.messageFd, POLLIN, 0};
    if (poll(&p, 1, run.command.pollMs) <= 0 || !(p.revents & POLLIN)) return false;
    return read(run.messageFd, byte, 1) == 1;
}

void HandleMessage(AgentRun& run, unsigned char byte) {
    const DVDCOPYSHRMEM* shared = static_cast<const DVDCOPYSHRMEM*>(run.shared);
    if (byte == AGENT_MSG_PID) {
        // A pid message carries the id in the low 32 bits of the shared area's SHM_TOTAL_BYTES
        // field.
        const uint32_t reported = static_cast<uint32_t>(AgentGetU64(shared->bytes, SHM_TOTAL_BYTES));
        const pid_t ours = run.child;
        if (reported != static_cast<uint32_t>(ours))
            fprintf(stderr, "\nthe agent reported process id %u, but it is %d.\n", reported, ours);
        // Only the process we started may ever be signalled, whatever the agent says. The
        // caller's process-id word is written by the launcher before it returns, never
        // here: a report that comes again, or late, must not reach a caller that has gone on.
        run.pidReported = true;
        *run.status = AGENT_RUN_RUNNING;
        fprintf(stdout, "\nWM_DVD_CHILD_PID get child process pid is %u\n", static_cast<unsigned>(ours));
        fflush(stdout);
    } else {
        // Other bytes go to the caller's callback with the mapped area, before the acknowledgement
        // below is written.
        run.callback(run.user, byte, shared);
    }
    // Each handled byte, the pid message included, gets exactly one acknowledgement byte.
    const unsigned char ack = AGENT_MSG_END;
    (void)!write(run.ackFd, &ack, 1);
}

// Returns true when the run ended well; every thread of the run has ended by then.
bool ReaderBody(const std::shared_ptr<AgentRun>& runPtr) {
    AgentRun& run = *runPtr;
    if (!OpenSharedFile(run)) return false;
    // Set before the command thread exists, so the wait below ends only when that thread moves to
    // RUNNING or FAILED.
    run.runState = AGENT_RUN_STARTING;
    char name[2 * AGENT_TEXT_WIDTH + 64];
    snprintf(name, sizeof name, AGENT_MESSAGE_FIFO_FORMAT, run.appDir.c_str(), run.marker);
    run.messageFifo = name;
    snprintf(name, sizeof name, AGENT_ACK_FIFO_FORMAT, run.appDir.c_str(), run.marker);
    run.ackFifo = name;

    auto* handoff = new std::shared_ptr<AgentRun>(runPtr);
    if (pthread_create(&run.commandThread, nullptr, CommandThread, handoff) != 0) {
        delete handoff;
        Say(stderr, "\ncreate cmd thread failed.\n");
        return false;
    }
    run.commandThreadStarted = true;
    while (run.runState == AGENT_RUN_STARTING) Nap(run);
    // FAILED here means the FIFOs or the spawn failed before any message could be read.
    if (run.runState != AGENT_RUN_RUNNING) return false;

    // The limit counts from the spawn. If the caller's status is still STARTING once it has
    // passed, the agent is killed once, and a successful kill makes the run fail even when the
    // agent's later exit is clean. Example: startLimitMs 10000 with pollMs 50 is checked about
    // every 50 ms for 10 s.
    const Clock::time_point startDeadline = Clock::now() + std::chrono::milliseconds(run.command.startLimitMs);
    bool reading = true;
    bool killedLate = false;
    for (;;) {
        const int state = run.runState;
        if (state == AGENT_RUN_FINISHED) return !killedLate;
        if (state == AGENT_RUN_FAILED) {
            Say(stderr, "\nchild thread knows that command thread failed.\n");
            return false;
        }
        if (!killedLate && *run.status == AGENT_RUN_STARTING && Clock::now() >= startDeadline) {
            Say(stderr, "\nthe disc agent did not report its process id in time: %s.\n",
                AgentCommandText(run.command));
            killedLate = KillAgentProcess(run.child);
        }
        // Once an end byte has been read, nothing more is read; the loop only waits for the
        // command thread's final state.
        if (!reading) {
            Nap(run);
            continue;
        }
        unsigned char byte = 0;
        if (!ReadMessage(run, &byte)) continue;
        if (byte == AGENT_MSG_END) {
            reading = false;
            continue;
        }
        HandleMessage(run, byte);
    }
}

void* ReaderThread(void* argument) {
    // The same hand-over as the command thread's: this thread now holds its own reference to the
    // run.
    std::shared_ptr<AgentRun> run = *static_cast<std::shared_ptr<AgentRun>*>(argument);
    delete static_cast<std::shared_ptr<AgentRun>*>(argument);
    const bool ok = ReaderBody(run);
    // Release, which joins the command thread, comes before the final status, so nothing of the
    // run is in use when the caller sees 1 or -1.
    ReleaseRun(*run);
    // Copied out before the final write; after that write this thread touches the status word no
    // more.
    std::atomic<int>* status = run->status;
    if (ok) {
        *status = AGENT_RUN_FINISHED;
        Say(stdout, "\nchild thread succeed.\n");
    } else {
        *status = AGENT_RUN_FAILED;
        Say(stdout, "\nchild thread failed.\n");
    }
    return nullptr;
}

}  // namespace

// Each word is quoted, with a space between words. Example: argv {"/bin/agent", "-x"} and log
// "a.log" give "/bin/agent" "-x" 1>>"a.log" 2>>"a.log".
std::string AgentCommandText(const AgentCommand& command) {
    std::string text;
    for (const std::string& word : command.argv) {
        if (!text.empty()) text += ' ';
        text += '"' + word + '"';
    }
    if (!command.outputLog.empty()) text += " 1>>\"" + command.outputLog + "\" 2>>\"" + command.outputLog + '"';
    return text;
}

int RadAzazUvoziCreateProcess(const char* appDir, const AgentCommand& command, const unsigned char* block,
                              AgentCallback callback, void* user, std::atomic<int>* pid, std::atomic<int>* status) {
    // The status pointer is checked alone first, because every later failure is reported through
    // it.
    if (!status) {
        Say(stderr, "\ninvalid parameters for RadAzazUvoziCreateProcess.\n");
        return -1;
    }
    *status = AGENT_RUN_STARTING;
    // AgentTextLength must find a non-empty shared-file path at PARAM_SHARED_FILE within
    // AGENT_TEXT_WIDTH bytes, because that path is read below as a C string.
    const bool valid = appDir && *appDir && !command.argv.empty() && !command.argv[0].empty() && block &&
                       callback && pid && command.pollMs > 0 &&
                       AgentTextLength(block, PARAM_SHARED_FILE, AGENT_TEXT_WIDTH) > 0;
    if (!valid) {
        Say(stderr, "\ninvalid parameters for RadAzazUvoziCreateProcess.\n");
        *status = AGENT_RUN_FAILED;
        return -1;
    }
    auto run = std::make_shared<AgentRun>();
    run->appDir = appDir;
    run->command = command;
    run->sharedPath = reinterpret_cast<const char*>(block + PARAM_SHARED_FILE);
    run->marker = AgentGetU32(block, PARAM_MARKER);
    run->callback = callback;
    run->user = user;
    run->status = status;

    // This heap copy keeps the run alive in the reader after this function's own reference is
    // gone.
    auto* handoff = new std::shared_ptr<AgentRun>(run);
    pthread_t reader;
    if (pthread_create(&reader, nullptr, ReaderThread, handoff) != 0) {
        delete handoff;
        Say(stderr, "\ncreate thread failed.\n");
        *status = AGENT_RUN_FAILED;
        return -1;
    }
    // Never joined: the caller learns of the reader's end only through the status word.
    pthread_detach(reader);
    while (*status == AGENT_RUN_STARTING) Nap(*run);
    *pid = run->pidReported ? static_cast<int>(run->child) : 0;
    // An agent that reported and then failed at once counts as started: its end is the
    // status word's business.
    if (*status == AGENT_RUN_RUNNING || *status == AGENT_RUN_FINISHED || run->pidReported) return 0;
    Say(stderr, "\nthread work failed.\n");
    return -1;
}
