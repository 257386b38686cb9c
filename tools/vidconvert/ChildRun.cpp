#include "ChildRun.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "DvdTitleFeed.h"

namespace {

static_assert(std::atomic<pid_t>::is_always_lock_free, "read in a signal handler");
static_assert(std::atomic<DvdTitleFeed*>::is_always_lock_free, "read in a signal handler");

std::atomic<pid_t> g_children[kMaxStopTargets];
std::atomic<DvdTitleFeed*> g_feeds[kMaxStopTargets];
volatile sig_atomic_t g_stopSignal = 0;

void ForwardSignal(int signalNumber) {
    g_stopSignal = signalNumber;
    StopAll(signalNumber);
}

}  // namespace

std::string FfmpegProgram() {
    const char* debian = "/usr/bin/ffmpeg";
    return access(debian, X_OK) == 0 ? debian : "ffmpeg";
}

void PrintCommand(const std::vector<std::string>& argv) {
    std::string text = "vidconvert: running";
    for (const auto& a : argv) text += " '" + a + "'";
    fprintf(stderr, "%s\n", text.c_str());
}

void ForwardStopRequests() {
    struct sigaction forward {};
    forward.sa_handler = ForwardSignal;
    sigemptyset(&forward.sa_mask);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &forward, nullptr);
    signal(SIGPIPE, SIG_IGN);
}

void StopReachesChild(pid_t pid) {
    for (auto& slot : g_children) {
        pid_t empty = 0;
        if (slot.compare_exchange_strong(empty, pid)) return;
    }
}

void StopReachesFeed(DvdTitleFeed* feed) {
    for (auto& slot : g_feeds) {
        DvdTitleFeed* empty = nullptr;
        if (slot.compare_exchange_strong(empty, feed)) return;
    }
}

void ForgetChild(pid_t pid) {
    for (auto& slot : g_children) {
        pid_t known = pid;
        slot.compare_exchange_strong(known, 0);
    }
}

void ForgetFeed(DvdTitleFeed* feed) {
    for (auto& slot : g_feeds) {
        DvdTitleFeed* known = feed;
        slot.compare_exchange_strong(known, nullptr);
    }
}

int StopSignal() { return g_stopSignal; }

void StopAll(int signalNumber) {
    for (auto& slot : g_feeds)
        if (DvdTitleFeed* feed = slot.load()) feed->RequestStop();
    for (auto& slot : g_children)
        if (const pid_t pid = slot.load(); pid > 0) kill(pid, signalNumber);
}
