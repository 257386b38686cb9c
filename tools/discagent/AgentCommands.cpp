/*
 * Dispatches a parsed command code to its handler through a fixed table. It also provides the
 * helpers those handlers share: failure reporting, writing a result file in one piece, and
 * measuring a file or folder. A folder is measured by walking it with nftw, whose callback takes
 * no context. The callback therefore sums into file-scope counters, which SumFileBytes resets
 * before each walk.
 */
#include "AgentCommands.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <ftw.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "DiscAgentProtocol.h"

namespace {

struct CommandEntry {
    int32_t code;
    int (*run)(const AgentParams&, AgentChannel&);
};

const CommandEntry COMMANDS[] = {
    {AGENT_CMD_LIST_DRIVES, RunListDrives},
    {AGENT_CMD_DRIVE, RunDriveOperation},
    {AGENT_CMD_SOURCE_INFO, RunSourceInfo},
    {AGENT_CMD_WRITE_IMAGE, RunWriteImage},
    {AGENT_CMD_BURN_IMAGE, RunBurnImage},
    {AGENT_CMD_BURN_FOLDER, RunBurnFolder},
};

}  // namespace

int Fail(const std::string& why) {
    fprintf(stderr, "\ndiscagent: %s\n", why.c_str());
    fflush(stderr);
    return 1;
}

int RunAgentCommand(const AgentParams& params, AgentChannel& channel) {
    // The first entry whose code matches runs. An unknown code falls through to Fail, which gives
    // exit code 1.
    for (const CommandEntry& c : COMMANDS)
        if (c.code == params.command) return c.run(params, channel);
    return Fail("unknown command " + std::to_string(params.command));
}

bool WriteResultFile(const std::string& path, const std::string& data, std::string* error) {
    if (path.empty()) {
        *error = "no result file was named";
        return false;
    }
    const std::string part = path + ".part";
    // A temporary file left by an earlier run is removed first, since O_EXCL would otherwise
    // refuse to create it.
    unlink(part.c_str());
    // O_EXCL together with O_NOFOLLOW creates a new file and never follows a symbolic link found
    // at that name.
    const int fd = open(part.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = "cannot create " + part;
        return false;
    }
    size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = write(fd, data.data() + written, data.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    // The rename happens only after every byte is written and close has succeeded. The path
    // therefore holds either what it held before or the complete new data.
    const bool ok = close(fd) == 0 && written == data.size() && rename(part.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(part.c_str());
        *error = "cannot write " + path;
    }
    return ok;
}

namespace {

// nftw passes no user data; the agent is single-threaded.
uint64_t g_blocks = 0;
std::set<std::pair<dev_t, ino_t>> g_seenLinks;

int AddEntry(const char*, const struct stat* st, int type, struct FTW*) {
    // A returned 1 stops nftw, which passes it back as its own result, so one unreadable entry
    // fails the whole measurement.
    if (type == FTW_NS || type == FTW_DNR) return 1;
    // A file with more than one link is counted only at its first (device, inode) pair. Later
    // links return 0 without adding blocks.
    if (st->st_nlink > 1 && !S_ISDIR(st->st_mode) && !g_seenLinks.insert({st->st_dev, st->st_ino}).second) return 0;
    g_blocks += static_cast<uint64_t>(st->st_blocks);
    return 0;
}

}  // namespace

bool SumFileBytes(const std::string& path, uint64_t* bytes) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return false;
    if (S_ISREG(st.st_mode)) {
        *bytes = static_cast<uint64_t>(st.st_size);
        return true;
    }
    if (!S_ISDIR(st.st_mode)) return false;
    g_blocks = 0;
    g_seenLinks.clear();
    // FTW_PHYS reports symbolic links instead of following them. The 16 is the most descriptors
    // nftw keeps open at once.
    if (nftw(path.c_str(), AddEntry, 16, FTW_PHYS) != 0) return false;
    *bytes = (g_blocks + 1) / 2 * 1024;
    return true;
}
