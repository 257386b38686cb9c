#pragma once
// Writes one YUV4MPEG2 file at a time per thread (the state is the calling thread's): the
// stream header, then one frame per call; start, frames and end on the same thread.
extern "C" {
#include <mjpegtools/yuv4mpeg.h>
}

// Takes width, height, interlacing, frame rate and sample aspect from `description`.
// 0; -1 for a null or empty path; -2 when the file cannot be created.
int generate_YUV_start(const y4m_stream_info_t* description, const char* path);
// Writes one 4:2:0 frame; 0 on success.
int generate_YUV_put_frame(unsigned char* y, unsigned char* u, unsigned char* v);
// Closes the file; 0 on success.
int generate_YUV_end();
