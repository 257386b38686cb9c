#include "LinkOpener.h"

#include <sys/wait.h>

#include <cerrno>

#include <thread>

#include "ChildSpawn.h"

namespace {

bool OpenWithXdgOpen(const std::string& address, LinkFailed whenFailed) {
    ChildSpawnOptions options;
    options.stdoutPath = "/dev/null";
    options.pipeStderr = false;
    // The browser it starts must outlive us, and so must xdg-open while it hands over.
    options.dieWithParent = false;
    SpawnedChild child;
    std::string error;
    if (!SpawnChild({"xdg-open", address}, options, &child, &error)) return false;
    const pid_t pid = child.pid;
    std::thread([pid, whenFailed] {
        int status = 0;
        pid_t reaped;
        while ((reaped = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        if (whenFailed && reaped == pid && ChildExitCode(status) != 0) whenFailed();
    }).detach();
    return true;
}

bool OpenWithDefault(const std::string& address) { return OpenWithXdgOpen(address, nullptr); }

// Whether the opener in use is the default, which can report a late failure.
bool& DefaultInUse() {
    static bool inUse = true;
    return inUse;
}

LinkOpener& CurrentOpener() {
    static LinkOpener opener = OpenWithDefault;
    return opener;
}

}  // namespace

LinkOpener SetLinkOpener(LinkOpener opener) {
    LinkOpener previous = CurrentOpener();
    DefaultInUse() = !opener;
    CurrentOpener() = opener ? std::move(opener) : LinkOpener(OpenWithDefault);
    return previous;
}

bool OpenLink(const std::string& address) { return CurrentOpener()(address); }

bool OpenLink(const std::string& address, LinkFailed whenFailed) {
    return DefaultInUse() ? OpenWithXdgOpen(address, std::move(whenFailed)) : CurrentOpener()(address);
}
