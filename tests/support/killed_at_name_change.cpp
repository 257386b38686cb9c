/*
 * Wraps the C library's name-changing calls so that a process can be ended by SIGKILL just before
 * a chosen one of them. Each wrapper looks up the library's own function once, lets
 * BeforeNameChange count the call, then passes it on. KillAtNameChange arms the counter, and
 * RunInChild forks the child that does the work and reports how it ended. The counter and flags
 * belong to each process, so arming them in a forked child leaves the test process passing every
 * call straight through.
 */
#include "killed_at_name_change.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The 1-based index of the name change to die at. It is atomic because any thread of the process
// may change names.
std::atomic<int> g_killAt{0};  // 0: not armed
std::atomic<int> g_changes{0};
std::atomic<bool> g_exchangeRefused{false};

// Counts only while armed. With g_killAt 3, the first two calls pass and the third kills the
// process before the real call, so that change never reaches the file system.
void BeforeNameChange() {
    if (g_killAt > 0 && ++g_changes == g_killAt) kill(getpid(), SIGKILL);
}

// RTLD_NEXT skips this program's own definition and finds the next one, the C library's.
template <typename Call>
Call Real(const char* name) {
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// g_killAt is set last, so another thread never sees an armed target while the count is still left
// from before.
void KillAtNameChange(int n, NameExchange exchange) {
    g_changes = 0;
    g_exchangeRefused = exchange == NameExchange::Refused;
    g_killAt = n;
}

ChildEnd RunInChild(const std::function<void()>& work) {
    ChildEnd end;
    end.pid = fork();
    // _exit skips the exit-time cleanup the child copied from the test program.
    if (end.pid == 0) {
        work();
        _exit(0);
    }
    int status = 0;
    // If fork or waitpid fails, both flags stay false.
    if (end.pid < 0 || waitpid(end.pid, &status, 0) != end.pid) return end;
    end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    end.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return end;
}

// Declared as the C library declares them.
extern "C" int unlink(const char* path) noexcept {
    // The static local looks up the real function once, on the first call, and keeps it.
    static const auto real = Real<int (*)(const char*)>("unlink");
    BeforeNameChange();
    return real(path);
}

extern "C" int unlinkat(int folder, const char* path, int flags) noexcept {
    static const auto real = Real<int (*)(int, const char*, int)>("unlinkat");
    BeforeNameChange();
    return real(folder, path, flags);
}

extern "C" int rmdir(const char* path) noexcept {
    static const auto real = Real<int (*)(const char*)>("rmdir");
    BeforeNameChange();
    return real(path);
}

extern "C" int remove(const char* path) noexcept {
    static const auto real = Real<int (*)(const char*)>("remove");
    BeforeNameChange();
    return real(path);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto real = Real<int (*)(const char*, const char*)>("rename");
    BeforeNameChange();
    return real(from, to);
}

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) noexcept {
    static const auto real = Real<int (*)(int, const char*, int, const char*)>("renameat");
    BeforeNameChange();
    return real(fromFolder, from, toFolder, to);
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) noexcept {
    static const auto real = Real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    // A refused exchange fails before it is counted, so only the calls a caller falls back on
    // count toward the kill.
    if (g_killAt > 0 && g_exchangeRefused && (flags & RENAME_EXCHANGE)) {
        errno = EINVAL;
        return -1;
    }
    BeforeNameChange();
    return real(fromFolder, from, toFolder, to, flags);
}
