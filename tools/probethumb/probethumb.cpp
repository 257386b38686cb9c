// probethumb FILE
//
// Opens FILE with the media engine's probe and decodes its first video picture into a
// thumbnail. When both work it prints "success" (no line feed) on standard output and
// exits 0; otherwise it prints nothing there, says why on standard error and exits 1
// (2 for a wrong command line). The media library's own chatter is kept to fatal errors
// so that standard error carries only the verdict's reason. Libraries that print on
// standard output (libdvdread warns there about harmless reserved bytes) are sent to
// standard error: standard output carries the verdict and nothing else.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "av_probe.h"

extern "C" {
#include <libavutil/log.h>
}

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
        std::fprintf(stderr, "probethumb: cannot open a video stream in %s\n", argv[1]);
        return 1;
    }
    unsigned char* rgb = nullptr;
    const int rc = v2p_getbitmap(handle, &rgb);
    v2p_close(handle);
    if (rc != 0) {
        std::fprintf(stderr, "probethumb: no picture decodes in %s\n", argv[1]);
        return 1;
    }
    std::free(rgb);
    std::fflush(stdout);
    static const char kVerdict[] = "success";
    return write(verdictFd, kVerdict, sizeof kVerdict - 1) == static_cast<ssize_t>(sizeof kVerdict - 1) ? 0 : 1;
}
