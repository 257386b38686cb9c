// Preloaded into the program by a test (LD_PRELOAD) to hold it at one moment of a work
// folder's removal, so that the test kills it there and not at a moment the machine's
// speed picks: the first removal in a folder "Mavelin-*" inside $MAVELIN_TEST_PAUSE_BESIDE
// after that folder's owner mark was removed is never made; the thread creates the file
// $MAVELIN_TEST_PAUSE_NOTE and waits for the kill. The variables and LD_PRELOAD are
// taken out of the environment at load, so the program's own children run unchanged.
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <string>
#include <unistd.h>

namespace {

struct Settings {
    std::string beside;  // "<folder>/Mavelin-", or "" when the test set nothing
    std::string note;
    Settings() {
        const char* folder = getenv("MAVELIN_TEST_PAUSE_BESIDE");
        const char* made = getenv("MAVELIN_TEST_PAUSE_NOTE");
        if (folder && made) {
            beside = std::string(folder) + "/Mavelin-";
            note = made;
        }
        unsetenv("MAVELIN_TEST_PAUSE_BESIDE");
        unsetenv("MAVELIN_TEST_PAUSE_NOTE");
        unsetenv("LD_PRELOAD");
    }
};
const Settings g_settings;  // made at load, before the program's main; then only read
std::atomic<bool> g_markGone{false};

std::string FullPath(int folder, const char* path) {
    if (path[0] == '/') return path;
    char base[PATH_MAX];
    const std::string link = folder == AT_FDCWD ? "/proc/self/cwd" : "/proc/self/fd/" + std::to_string(folder);
    const ssize_t n = readlink(link.c_str(), base, sizeof base);
    return n > 0 ? std::string(base, n) + "/" + path : path;
}

// Called before a removal; holds the thread when the removal is the one to stop at.
// True when the removal removes a work folder's mark.
bool BeforeRemoval(int folder, const char* path) {
    const std::string& beside = g_settings.beside;
    if (beside.empty()) return false;
    const std::string full = FullPath(folder, path);
    if (full.compare(0, beside.size(), beside) != 0) return false;
    const size_t slash = full.find('/', beside.size());
    if (slash != std::string::npos && full.compare(slash, std::string::npos, "/owner") == 0) return true;
    if (!g_markGone) return false;
    const int made = open(g_settings.note.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (made >= 0) close(made);
    for (;;) pause();
}

template <typename Call>
Call Real(const char* name) {
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

int Noted(bool mark, int result) {
    if (mark && result == 0) g_markGone = true;
    return result;
}

}  // namespace

extern "C" int unlink(const char* path) noexcept {
    static const auto real = Real<int (*)(const char*)>("unlink");
    const bool mark = BeforeRemoval(AT_FDCWD, path);
    return Noted(mark, real(path));
}

extern "C" int unlinkat(int folder, const char* path, int flags) noexcept {
    static const auto real = Real<int (*)(int, const char*, int)>("unlinkat");
    const bool mark = BeforeRemoval(folder, path);
    return Noted(mark, real(folder, path, flags));
}

extern "C" int rmdir(const char* path) noexcept {
    static const auto real = Real<int (*)(const char*)>("rmdir");
    const bool mark = BeforeRemoval(AT_FDCWD, path);
    return Noted(mark, real(path));
}

extern "C" int remove(const char* path) noexcept {
    static const auto real = Real<int (*)(const char*)>("remove");
    const bool mark = BeforeRemoval(AT_FDCWD, path);
    return Noted(mark, real(path));
}
