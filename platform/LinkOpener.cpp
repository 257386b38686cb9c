#include "LinkOpener.h"

#include <sys/wait.h>

#include <cerrno>

#include <thread>

#include "ChildSpawn.h"

namespace {

bool OpenWithXdgOpen(const std::string& address) {
    ChildSpawnOptions options;
    options.stdoutPath = "/dev/null";
    options.pipeStderr = false;
    // The browser it starts must outlive us, and so must xdg-open while it hands over.
    options.dieWithParent = false;
    SpawnedChild child;
    std::string error;
    if (!SpawnChild({"xdg-open", address}, options, &child, &error)) return false;
    const pid_t pid = child.pid;
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

LinkOpener& CurrentOpener() {
    static LinkOpener opener = OpenWithXdgOpen;
    return opener;
}

}  // namespace

LinkOpener SetLinkOpener(LinkOpener opener) {
    LinkOpener previous = CurrentOpener();
    CurrentOpener() = opener ? std::move(opener) : LinkOpener(OpenWithXdgOpen);
    return previous;
}

bool OpenLink(const std::string& address) { return CurrentOpener()(address); }
