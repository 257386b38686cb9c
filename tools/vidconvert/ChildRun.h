#pragma once
// What every ffmpeg vidconvert starts shares: the program, the command echoed on standard
// error, and stop requests to us (SIGTERM, SIGINT, SIGHUP) forwarded to every running
// child and every DVD title feed at once.
#include <sys/types.h>

#include <string>
#include <vector>

class DvdTitleFeed;

// Debian's ffmpeg, else the one on PATH.
std::string FfmpegProgram();

// Prints "vidconvert: running 'ffmpeg' '...'" on standard error.
void PrintCommand(const std::vector<std::string>& argv);

// Installs the forwarding; SIGPIPE is ignored from then on, so a write to an ffmpeg that
// left comes back as an error for the feed's writer, not as our end.
void ForwardStopRequests();

// Children and feeds a stop reaches, until forgotten. At most kMaxStopTargets of each.
constexpr int kMaxStopTargets = 64;
void StopReachesChild(pid_t pid);
void StopReachesFeed(DvdTitleFeed* feed);
void ForgetChild(pid_t pid);  // call before reaping it, so no signal reaches a recycled id
void ForgetFeed(DvdTitleFeed* feed);

// The signal of the stop request that arrived, 0 while none did.
int StopSignal();

// Sends `signalNumber` to every child still known and stops every feed.
void StopAll(int signalNumber);
