#pragma once
// A small file system of its own mounted over a test's folder, so that writing into it
// fails as on a full disk (ENOSPC, for root too). Mounting needs the right to mount
// (root); Mounted() says whether it worked and Error() why not. Unmounted when it goes.
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <string>

class SmallTmpfs {
public:
    SmallTmpfs(const std::string& folder, size_t bytes) : m_folder(folder) {
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        m_mounted = mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
        if (!m_mounted) m_error = std::strerror(errno);
    }
    ~SmallTmpfs() {
        if (m_mounted) umount2(m_folder.c_str(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool Mounted() const { return m_mounted; }
    const std::string& Error() const { return m_error; }

private:
    std::string m_folder;
    bool m_mounted = false;
    std::string m_error;
};
