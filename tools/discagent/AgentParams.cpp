/*
 * Turns the application's fixed-size parameter block into AgentParams. ReadAgentParamFile reads
 * the file's bytes and hands them to ParseAgentParams. The parser checks the size, reads the
 * common fields, then reads only the fields the command code uses. Last, it checks that every path
 * the command will write is absolute. Each text field is copied only up to a terminator found
 * within its field's width, and nothing is stored in *out unless every check passes.
 */
#include "AgentParams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "DiscAgentProtocol.h"

namespace {

bool TakeText(const unsigned char* block, size_t offset, size_t width, std::string* out, const char* what,
              std::string* error) {
    // A negative length means there is no terminator within the field's width. In that case
    // nothing is copied, so no read goes past the field.
    const long length = AgentTextLength(block, offset, width);
    if (length < 0) {
        *error = std::string("the ") + what + " is not terminated";
        return false;
    }
    out->assign(reinterpret_cast<const char*>(block + offset), static_cast<size_t>(length));
    return true;
}

}  // namespace

bool ParseAgentParams(const unsigned char* data, size_t size, AgentParams* out, std::string* error) {
    // With any of these pointers null there is nowhere to put a result or a reason, so the call
    // fails without a message.
    if (!data || !out || !error) return false;
    if (size != AGENT_PARAM_BLOCK_SIZE) {
        *error = "the parameter file has " + std::to_string(size) + " bytes instead of " +
                 std::to_string(AGENT_PARAM_BLOCK_SIZE);
        return false;
    }
    // Fields are gathered in a local and moved into *out only at the end, so a failed parse leaves
    // *out as it was.
    AgentParams p;
    p.command = AgentGetI32(data, PARAM_COMMAND);
    p.marker = AgentGetU32(data, PARAM_MARKER);
    if (!TakeText(data, PARAM_SHARED_FILE, AGENT_TEXT_WIDTH, &p.sharedFile, "shared file path", error) ||
        !TakeText(data, PARAM_RESULT_FILE, AGENT_TEXT_WIDTH, &p.resultFile, "result file path", error) ||
        !TakeText(data, PARAM_APP_FOLDER, AGENT_TEXT_WIDTH, &p.appFolder, "application folder", error))
        return false;
    if (p.sharedFile.empty() || p.sharedFile[0] != '/' || p.appFolder.empty() || p.appFolder[0] != '/') {
        *error = "the shared file and the application folder must be absolute paths";
        return false;
    }
    bool ok = true;
    switch (p.command) {
    case AGENT_CMD_DRIVE:
        ok = TakeText(data, PARAM_ARG1, AGENT_TEXT_WIDTH, &p.arg1, "drive name", error);
        p.driveOperation = AgentGetI32(data, PARAM_EJECT_OP);
        break;
    case AGENT_CMD_SOURCE_INFO:
        p.sourceValue = AgentGetU32(data, PARAM_SOURCE_VALUE);
        // The source path has a field width of its own instead of AGENT_TEXT_WIDTH.
        ok = TakeText(data, PARAM_SOURCE_PATH, PARAM_SOURCE_PATH_WIDTH, &p.arg1, "source path", error);
        break;
    case AGENT_CMD_BURN_IMAGE:
        ok = TakeText(data, PARAM_ARG1, AGENT_TEXT_WIDTH, &p.arg1, "image path", error) &&
             TakeText(data, PARAM_ARG2, AGENT_TEXT_WIDTH, &p.arg2, "drive name", error);
        p.burnFlags = AgentGetI32(data, PARAM_BURN_FLAGS);
        p.burnMode = AgentGetU32(data, PARAM_BURN_MODE);
        break;
    case AGENT_CMD_BURN_FOLDER:
    // Both folder commands read the same four texts. Only the image command also reads a work
    // file; for a burn, the short-circuit skips that read.
    case AGENT_CMD_WRITE_IMAGE:
        ok = TakeText(data, PARAM_ARG1, AGENT_TEXT_WIDTH, &p.arg1, "source folder", error) &&
             TakeText(data, PARAM_ARG2, AGENT_TEXT_WIDTH, &p.arg2, "target", error) &&
             TakeText(data, PARAM_ARG3, AGENT_TEXT_WIDTH, &p.arg3, "source folder", error) &&
             TakeText(data, PARAM_ARG4, AGENT_TEXT_WIDTH, &p.arg4, "volume name", error) &&
             (p.command != AGENT_CMD_WRITE_IMAGE ||
              TakeText(data, PARAM_ARG5, AGENT_TEXT_WIDTH, &p.workFile, "work file", error));
        break;
    default: break;  // no arguments; an unknown command is refused when it is run
    }
    if (!ok) return false;
    // A relative path would be read or written in whatever folder the agent runs in.
    const std::pair<std::string, const char*> written[] = {
        {p.resultFile, "result file"},
        {p.command == AGENT_CMD_BURN_IMAGE ? p.arg1 : std::string(), "image"},
        {p.command == AGENT_CMD_WRITE_IMAGE ? p.arg2 : std::string(), "target image"},
        {p.workFile, "image's work file"},
    };
    // An entry that the command does not use is empty and is skipped. Every other entry must start
    // with '/'.
    for (const auto& [path, what] : written) {
        if (!path.empty() && path[0] != '/') {
            *error = std::string("the ") + what + " must be an absolute path";
            return false;
        }
    }
    *out = std::move(p);
    return true;
}

bool ReadAgentParamFile(const char* path, AgentParams* out, std::string* error) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = std::string("cannot open the parameter file ") + path;
        return false;
    }
    // One byte more than a block, so that a longer file is seen as such.
    std::vector<unsigned char> data(AGENT_PARAM_BLOCK_SIZE + 1);
    size_t got = 0;
    while (got < data.size()) {
        const ssize_t n = read(fd, data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR) continue;
        // Zero at end of file, or a read error, ends the loop. Whatever was read goes to the
        // parser, which refuses a short count.
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    // A file exactly one block long gives got equal to the block size. A longer file also fills
    // the extra byte and is refused for its size.
    return ParseAgentParams(data.data(), got, out, error);
}
