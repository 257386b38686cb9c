// probethumb FILE
//
// Opens FILE with the media engine's probe and decodes its first video picture into a
// thumbnail. When both work and the video moves it prints "success" (no line feed) on
// standard output and exits 0. A file that opens but holds no moving pictures (sound
// only, a picture file, cover art, a video of one picture) gets "novideo" there and exit
// code 1. Otherwise it prints nothing there, says why on standard error and exits 1
// (2 for a wrong command line). The media library's own chatter is kept to fatal errors
// so that standard error carries only the verdict's reason. Libraries that print on
// standard output (libdvdread warns there about harmless reserved bytes) are sent to
// standard error: standard output carries the verdict and nothing else.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "ProbeStill.h"
#include "av_probe.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

// Writes the verdict word on the set-aside standard output; `exitCode`, or 1 when the
// word cannot be written.
int Verdict(int verdictFd, const char* word, int exitCode) {
    std::fflush(stdout);
    const size_t length = std::strlen(word);
    return write(verdictFd, word, length) == static_cast<ssize_t>(length) ? exitCode : 1;
}

// The file opens and is read, but it has no video stream at all (sound only, say).
bool OpensWithoutVideo(const char* path) {
    av_file_s* file = av_open(path);
    if (!file) return false;
    av_info_s info;
    const bool withoutVideo = av_get_video_info(file, &info) == 1;
    av_close(file);
    return withoutVideo;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: probethumb FILE\n");
        return 2;
    }
    std::fflush(stdout);
    const int verdictFd = dup(STDOUT_FILENO);
    if (verdictFd < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        std::fprintf(stderr, "probethumb: cannot set aside standard output\n");
        return 1;
    }
    av_log_set_level(AV_LOG_FATAL);
    v2p_s* handle = v2p_open(argv[1]);
    if (!handle) {
        if (OpensWithoutVideo(argv[1])) {
            std::fprintf(stderr, "probethumb: %s has no video stream\n", argv[1]);
            return Verdict(verdictFd, "novideo", 1);
        }
        std::fprintf(stderr, "probethumb: cannot open a video stream in %s\n", argv[1]);
        return 1;
    }
    unsigned char* rgb = nullptr;
    const int rc = v2p_getbitmap(handle, &rgb);
    const bool still = rc == 0 && av_video_is_still(handle->av);
    v2p_close(handle);
    if (rc != 0) {
        std::fprintf(stderr, "probethumb: no picture decodes in %s\n", argv[1]);
        return 1;
    }
    std::free(rgb);
    if (still) {
        std::fprintf(stderr, "probethumb: the video of %s holds no moving pictures\n", argv[1]);
        return Verdict(verdictFd, "novideo", 1);
    }
    return Verdict(verdictFd, "success", 0);
}
