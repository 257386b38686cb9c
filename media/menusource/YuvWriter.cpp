/*
 * Writes a YUV4MPEG2 file through the yuv4mpeg calls, keeping the open file and its stream and
 * frame descriptions in thread-local state between start, put_frame and end. Start copies the
 * description's picture settings and always sets 4:2:0 JPEG chroma.
 */
#include "YuvWriter.h"

#include <cstdio>

namespace {
// One file per thread, so menu pages made side by side each write their own.
thread_local FILE* g_file = nullptr;
thread_local y4m_stream_info_t g_stream;
thread_local y4m_frame_info_t g_frame;
}  // namespace

int generate_YUV_start(const y4m_stream_info_t* description, const char* path) {
    if (!path || !*path || !description) return -1;
    // Starting again on the same thread closes the earlier file first.
    if (g_file) generate_YUV_end();
    g_file = fopen(path, "w");
    if (!g_file) return -2;
    y4m_init_stream_info(&g_stream);
    y4m_init_frame_info(&g_frame);
    y4m_si_set_width(&g_stream, y4m_si_get_width(description));
    y4m_si_set_height(&g_stream, y4m_si_get_height(description));
    y4m_si_set_interlace(&g_stream, y4m_si_get_interlace(description));
    y4m_si_set_framerate(&g_stream, y4m_si_get_framerate(description));
    y4m_si_set_sampleaspect(&g_stream, y4m_si_get_sampleaspect(description));
    y4m_si_set_chroma(&g_stream, Y4M_CHROMA_420JPEG);
    y4m_write_stream_header(fileno(g_file), &g_stream);
    return 0;
}

int generate_YUV_put_frame(unsigned char* y, unsigned char* u, unsigned char* v) {
    if (!g_file) return -1;
    unsigned char* planes[3] = {y, u, v};
    return y4m_write_frame(fileno(g_file), &g_stream, &g_frame, planes);
}

int generate_YUV_end() {
    if (!g_file) return -1;
    // The descriptions are finalized before the file is closed. The result is fclose's own, or -1
    // when no file is open.
    y4m_fini_stream_info(&g_stream);
    y4m_fini_frame_info(&g_frame);
    const int rc = fclose(g_file);
    g_file = nullptr;
    return rc;
}
