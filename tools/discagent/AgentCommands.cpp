#include "AgentCommands.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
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
};

}  // namespace

int Fail(const std::string& why) {
    fprintf(stderr, "\ndiscagent: %s\n", why.c_str());
    fflush(stderr);
    return 1;
}

int RunAgentCommand(const AgentParams& params, AgentChannel& channel) {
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
    unlink(part.c_str());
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
    const bool ok = close(fd) == 0 && written == data.size() && rename(part.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(part.c_str());
        *error = "cannot write " + path;
    }
    return ok;
}

bool SumFileBytes(const std::string& path, uint64_t* bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (ec) return false;
    if (fs::is_regular_file(status)) {
        *bytes = fs::file_size(path, ec);
        return !ec;
    }
    if (!fs::is_directory(status)) return false;
    uint64_t sum = 0;
    for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && !it->is_symlink(ec)) sum += it->file_size(ec);
    }
    if (ec) return false;
    *bytes = sum;
    return true;
}
