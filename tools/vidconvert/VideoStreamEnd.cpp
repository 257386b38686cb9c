/*
 * Appends the four-byte MPEG sequence end code to each video output that does not already end with
 * it, so running it twice on a file adds the code only once.
 */
#include "VideoStreamEnd.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr unsigned char kSequenceEnd[4] = {0x00, 0x00, 0x01, 0xB7};

bool EndsWithSequenceEnd(int fd) {
    // pread reads the last four bytes at an explicit offset, which O_APPEND leaves unaffected; a
    // file shorter than four bytes counts as not ended.
    const off_t size = lseek(fd, 0, SEEK_END);
    unsigned char tail[sizeof kSequenceEnd];
    return size >= static_cast<off_t>(sizeof tail) &&
           pread(fd, tail, sizeof tail, size - static_cast<off_t>(sizeof tail)) == static_cast<ssize_t>(sizeof tail) &&
           memcmp(tail, kSequenceEnd, sizeof tail) == 0;
}

}  // namespace

bool EndVideoStream(const std::string& path, std::string* error) {
    const int fd = open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
        *error = "cannot open '" + path + "' to end its video stream: " + strerror(errno);
        return false;
    }
    bool ok = true;
    if (!EndsWithSequenceEnd(fd)) {
        ssize_t n;
        // Retries a write that a signal cut off before any byte went out; a short write counts as
        // a failure.
        while ((n = write(fd, kSequenceEnd, sizeof kSequenceEnd)) < 0 && errno == EINTR) {
        }
        ok = n == static_cast<ssize_t>(sizeof kSequenceEnd);
    }
    // A failed close fails the call too.
    if (close(fd) != 0) ok = false;
    if (!ok) *error = "cannot end the video stream of '" + path + "'";
    return ok;
}

bool EndVideoStreams(const ConvertRequest& request, std::string* error) {
    for (const ConvertOutput& output : request.outputs)
        if (output.kind == OutputKind::Video && !EndVideoStream(output.path, error)) return false;
    return true;
}
