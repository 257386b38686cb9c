#include "RunningConversions.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <thread>

namespace {

const char kMarkPrefix[] = ".vidconvert-running-";

}  // namespace

RunningConversions::~RunningConversions() {
    if (m_fd < 0) return;
    unlink(m_path.c_str());
    close(m_fd);  // the lock goes with it
}

bool RunningConversions::Join(const std::string& folder) {
    m_folder = folder.empty() ? "." : folder;
    m_path = m_folder + "/" + kMarkPrefix + std::to_string(getpid());
    // A mark left by a killed process of the same id is taken over.
    m_fd = open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0 || flock(m_fd, LOCK_EX) != 0) {
        if (m_fd >= 0) close(m_fd);
        m_fd = -1;
        m_path.clear();
        return false;
    }
    return true;
}

int RunningConversions::Count() const {
    int count = m_fd >= 0 ? 1 : 0;
    DIR* dir = opendir(m_folder.empty() ? "." : m_folder.c_str());
    if (!dir) return count > 0 ? count : 1;
    while (const dirent* entry = readdir(dir)) {
        if (strncmp(entry->d_name, kMarkPrefix, sizeof kMarkPrefix - 1) != 0) continue;
        const std::string path = m_folder + "/" + entry->d_name;
        if (path == m_path) continue;
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        // Held by its process while it runs; a mark left by a killed one is free.
        if (flock(fd, LOCK_SH | LOCK_NB) != 0) ++count;
        close(fd);
    }
    closedir(dir);
    return count > 0 ? count : 1;
}

int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware > 0 ? static_cast<int>(hardware) : 1;
}
