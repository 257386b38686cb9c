#include "LinkOpener.h"

#include <sys/wait.h>

#include <cerrno>

#include <thread>

#include "ChildSpawn.h"
#include "Replaceable.h"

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

Replaceable<LinkOpener>& CurrentOpener() {
    static Replaceable<LinkOpener> opener(OpenWithDefault);
    return opener;
}

}  // namespace

LinkOpener SetLinkOpener(LinkOpener opener) { return CurrentOpener().Set(std::move(opener)); }

bool OpenLink(const std::string& address) { return (*CurrentOpener())(address); }

// Only the default opener can report a failure that comes after the start.
bool OpenLink(const std::string& address, LinkFailed whenFailed) {
    return CurrentOpener().IsDefault() ? OpenWithXdgOpen(address, std::move(whenFailed))
                                       : (*CurrentOpener())(address);
}
