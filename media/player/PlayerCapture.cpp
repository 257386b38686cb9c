// The capture copy of the last picture handed to the display, and its BMP file.
#include <cstdio>
#include <cstring>
#include <vector>

#include "PlayerEngine.h"

extern "C" {
#include <libavutil/imgutils.h>
}

namespace {

// YUV 4:2:0 copy, guarded by capture_mutex.
struct CapturePicture {
    // av_image_alloc places all planes in one buffer owned by data[0], so freeing data[0] frees
    // the whole picture.
    uint8_t* data[4] = {};
    int linesize[4] = {};
    int width = 0;
    int height = 0;
    bool have_picture = false;
};

// One copy for the process, filled by the display path and read by capture.
CapturePicture current_picture;

constexpr int kBmpHeaderBytes = 54;

// Stores v little-endian, as BMP header fields require.
void put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; i++) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Packed blue, green, red bytes of the picture, rows top-down without padding.
bool picture_as_bgr(const CapturePicture& pic, std::vector<uint8_t>& out) {
    // Accurate rounding and full-chroma interpolation are used; the context is created and freed
    // on every capture.
    SwsContext* sws = sws_getContext(pic.width, pic.height, AV_PIX_FMT_YUV420P, pic.width,
                                     pic.height, AV_PIX_FMT_BGR24,
                                     SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr,
                                     nullptr, nullptr);
    if (!sws) return false;
    out.assign(static_cast<size_t>(pic.width) * 3 * pic.height, 0);
    uint8_t* dst[4] = {out.data(), nullptr, nullptr, nullptr};
    int dst_linesize[4] = {pic.width * 3, 0, 0, 0};
    sws_scale(sws, pic.data, pic.linesize, 0, pic.height, dst, dst_linesize);
    sws_freeContext(sws);
    return true;
}

// 1 written, -1 null path, -2 a path of 3 characters or fewer, -3 not written.
int write_bitmap_file(const char* path, const CapturePicture& pic) {
    if (!path) return -1;
    if (strlen(path) <= 3) return -2;
    std::vector<uint8_t> bgr;
    if (!picture_as_bgr(pic, bgr)) return -3;
    FILE* file = fopen(path, "wb");
    if (!file) return -3;

    const int row_bytes = pic.width * 3;
    // BMP rows are padded to a multiple of four bytes. Example: width 101 gives 303 bytes, padded
    // to 304.
    const int padded_row_bytes = (row_bytes + 3) & ~3;
    uint8_t header[kBmpHeaderBytes] = {};
    header[0] = 'B';
    header[1] = 'M';
    // The file size is the header plus the padded rows. Example: 640x480 gives 54 + 1920 * 480 =
    // 921654.
    put32(header + 2, kBmpHeaderBytes + padded_row_bytes * pic.height);
    put32(header + 10, kBmpHeaderBytes);
    // 40 is the info header's size, followed by 1 plane and 24 bits per pixel. Compression and the
    // remaining fields stay zero.
    put32(header + 14, 40);
    put32(header + 18, pic.width);
    put32(header + 22, pic.height);  // positive: rows stored bottom-up
    put16(header + 26, 1);
    put16(header + 28, 24);
    bool ok = fwrite(header, 1, sizeof header, file) == sizeof header;

    std::vector<uint8_t> row(padded_row_bytes, 0);
    // Rows are written bottom to top to match the positive height. The zeroed tail of `row` serves
    // as the padding.
    for (int y = pic.height - 1; ok && y >= 0; y--) {
        memcpy(row.data(), bgr.data() + static_cast<size_t>(y) * row_bytes, row_bytes);
        ok = fwrite(row.data(), 1, row.size(), file) == row.size();
    }
    // fclose's result counts too, because buffered data may fail to reach the file only at
    // closing.
    ok = fclose(file) == 0 && ok;
    if (!ok) {
        // A partly written picture is not left behind looking like a capture.
        remove(path);
        return -3;
    }
    return 1;
}

}  // namespace

void store_capture_copy(const SDL_Overlay* overlay) {
    if (!capture_mutex) return;
    SDL_mutexP(capture_mutex);
    CapturePicture& pic = current_picture;
    // The buffer is reallocated only when it is missing or the overlay's size has changed;
    // otherwise every frame reuses it.
    if (!pic.data[0] || pic.width != overlay->w || pic.height != overlay->h) {
        av_freep(&pic.data[0]);
        pic.width = pic.height = 0;
        pic.have_picture = false;
        // If allocation fails, the copy stays empty with zero size and no picture.
        if (av_image_alloc(pic.data, pic.linesize, overlay->w, overlay->h, AV_PIX_FMT_YUV420P, 16) <
            0) {
            SDL_mutexV(capture_mutex);
            return;
        }
        pic.width = overlay->w;
        pic.height = overlay->h;
    }
    // The overlay holds Y, V, U; the copy Y, U, V.
    const uint8_t* planes[4] = {overlay->pixels[0], overlay->pixels[2], overlay->pixels[1],
                                nullptr};
    const int pitches[4] = {overlay->pitches[0], overlay->pitches[2], overlay->pitches[1], 0};
    av_image_copy(pic.data, pic.linesize, planes, pitches, AV_PIX_FMT_YUV420P, pic.width,
                  pic.height);
    pic.have_picture = true;
    SDL_mutexV(capture_mutex);
}

// Marks the copy as empty without freeing it, so a capture made before the next stored frame
// returns 0 and writes nothing.
void reset_capture_copy() {
    if (!capture_mutex) return;
    SDL_mutexP(capture_mutex);
    current_picture.have_picture = false;
    SDL_mutexV(capture_mutex);
}

void free_capture_copy() {
    // Frees through data[0], which owns all planes, then resets every field so the next store
    // allocates afresh.
    av_freep(&current_picture.data[0]);
    current_picture = CapturePicture();
}

int capture_a_picture(const char* path) {
    if (!capture_mutex) return 0;
    SDL_mutexP(capture_mutex);
    // The result is 0 when there is no mutex or no stored picture. The bitmap is written while
    // holding the lock, so the display cannot change the copy mid-write.
    const int result = current_picture.have_picture ? write_bitmap_file(path, current_picture) : 0;
    SDL_mutexV(capture_mutex);
    return result;
}
