#pragma once
// The isolated probe: probethumb opens a file and decodes its first picture in a process
// of its own, so that a file which crashes or exhausts the decoders ends only that child.
// Its verdict comes before anything opens the file inside the application.

// How long the probe tool may take before it is ended and the file refused.
constexpr int kProbeTimeLimitMs = 20000;

enum class ProbeVerdict {
    Accepted,  // exited 0 having written exactly "success" on standard output
    NoVideo,   // exited 1 having written exactly "novideo": the file opens, nothing in it moves
    Refused,   // anything else: no start, a crash, no verdict, past the time limit
};

// Runs `tool` on `path` and waits for its verdict, at most `timeLimitMs`. Blocks the caller.
ProbeVerdict RunProbeTool(const char* tool, const char* path, int timeLimitMs = kProbeTimeLimitMs);
// RunProbeTool gave Accepted.
bool ProbeToolAccepts(const char* tool, const char* path, int timeLimitMs = kProbeTimeLimitMs);

// True when `path` names a regular file (after following links). Anything else (a FIFO,
// a device, a folder) could block or never end a read, and is refused before opening.
bool IsRegularFile(const char* path);
