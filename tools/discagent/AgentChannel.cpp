/*
 * Carries the agent's messages to the application. Open maps the shared file, opens the message
 * FIFO for writing and opens the acknowledgement FIFO for reading. Each Send* call first stores
 * its data in the mapped block, then writes one message byte and waits on the acknowledgement
 * FIFO. The object owns the mapping and both descriptors until its destructor releases them, and
 * this still holds after a failed Open. Open must succeed before any Send call, because those
 * calls use the mapping and the descriptors without checking them.
 */
#include "AgentChannel.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "DiscAgentProtocol.h"

namespace {

// Opens a FIFO without waiting for the other side, then checks that it is one.
int OpenFifo(const std::string& path, int access) {
    // O_NONBLOCK keeps a read-only open from waiting for a writer. O_NOFOLLOW makes the open fail
    // on a symbolic link, and the fstat check then refuses anything that is not a FIFO.
    const int fd = open(path.c_str(), access | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

std::string FifoName(const char* format, const AgentParams& params) {
    char name[2 * AGENT_TEXT_WIDTH + 64];
    // The format takes the application folder first and the marker second. snprintf cuts a name
    // longer than the buffer rather than writing past it.
    snprintf(name, sizeof name, format, params.appFolder.c_str(), params.marker);
    return name;
}

}  // namespace

AgentChannel::~AgentChannel() {
    if (m_shared) munmap(m_shared, AGENT_SHARED_SIZE);
    if (m_messageFd >= 0) close(m_messageFd);
    if (m_ackFd >= 0) close(m_ackFd);
}

bool AgentChannel::Open(const AgentParams& params, std::string* error) {
    const int fd = open(params.sharedFile.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    struct stat st;
    // The file must be a regular file at least AGENT_SHARED_SIZE long, so that every byte of the
    // mapping is backed by the file.
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size < static_cast<off_t>(AGENT_SHARED_SIZE)) {
        if (fd >= 0) close(fd);
        *error = "cannot use the shared file " + params.sharedFile;
        return false;
    }
    void* map = mmap(nullptr, AGENT_SHARED_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    // The mapping stays valid after its descriptor is closed.
    close(fd);
    if (map == MAP_FAILED) {
        *error = "cannot map the shared file " + params.sharedFile;
        return false;
    }
    m_shared = static_cast<unsigned char*>(map);

    const std::string messageFifo = FifoName(AGENT_MESSAGE_FIFO_FORMAT, params);
    const std::string ackFifo = FifoName(AGENT_ACK_FIFO_FORMAT, params);
    // A write-only open fails at once (ENXIO) when nobody reads: the application is gone.
    m_messageFd = OpenFifo(messageFifo, O_WRONLY);
    // Both FIFOs are opened before either failure is reported. Whichever one did open is closed by
    // the destructor.
    m_ackFd = OpenFifo(ackFifo, O_RDONLY);
    if (m_messageFd < 0 || m_ackFd < 0) {
        *error = "cannot open the FIFOs " + messageFifo + " and " + ackFifo;
        return false;
    }
    // Messages are written blocking; acknowledgements are waited for with poll.
    fcntl(m_messageFd, F_SETFL, fcntl(m_messageFd, F_GETFL) & ~O_NONBLOCK);
    return true;
}

bool AgentChannel::Send(unsigned char message) {
    ssize_t n;
    do {
        n = write(m_messageFd, &message, 1);
    } while (n < 0 && errno == EINTR);
    // Anything other than exactly one byte written fails the message without waiting for an
    // acknowledgement.
    if (n != 1) return false;
    if (message == AGENT_MSG_END) return true;
    pollfd p{m_ackFd, POLLIN, 0};
    for (;;) {
        // poll returns 0 when m_ackTimeoutMs milliseconds pass with no byte. That counts as a
        // failure, and so does any poll error other than EINTR.
        const int ready = poll(&p, 1, m_ackTimeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            fprintf(stderr, "\nno acknowledgement from the application.\n");
            return false;
        }
        unsigned char ack = 0;
        n = read(m_ackFd, &ack, 1);
        // The acknowledgement descriptor is still non-blocking, so a wake-up with nothing to read
        // gives EAGAIN and goes back to poll. Any acknowledgement byte other than AGENT_MSG_END
        // fails the message.
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // End of file: the application closed its side.
        return n == 1 && ack == AGENT_MSG_END;
    }
}

bool AgentChannel::SendPid() {
    // The process id is stored as a 64-bit value in the SHM_TOTAL_BYTES field.
    AgentPutU64(m_shared, SHM_TOTAL_BYTES, static_cast<uint64_t>(getpid()));
    return Send(AGENT_MSG_PID);
}

bool AgentChannel::SendInfo(int32_t code, const std::string& text) {
    AgentPutI32(m_shared, SHM_INFO_CODE, code);
    // The text is informative only; a long one is cut at its field.
    const size_t length = std::min(text.size(), SHM_INFO_TEXT_WIDTH - 1);
    std::memcpy(m_shared + SHM_INFO_TEXT, text.data(), length);
    m_shared[SHM_INFO_TEXT + length] = '\0';
    return Send(AGENT_MSG_INFO);
}

bool AgentChannel::SendProgress(uint64_t totalBytes, uint64_t doneBytes) {
    AgentPutU64(m_shared, SHM_TOTAL_BYTES, totalBytes);
    AgentPutU64(m_shared, SHM_DONE_BYTES, doneBytes);
    return Send(AGENT_MSG_PROGRESS);
}

void AgentChannel::SendEnd() { Send(AGENT_MSG_END); }
