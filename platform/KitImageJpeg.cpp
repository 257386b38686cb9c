// JPEG reading and writing through libjpeg-turbo. libjpeg's own error handler ends
// the process; ours jumps back to the call that started the work instead.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "KitImageCodecs.h"

namespace {

struct JpegErrorTrap {
    jpeg_error_mgr manager;
    jmp_buf back;
};

[[noreturn]] void JumpBack(j_common_ptr info) {
    longjmp(reinterpret_cast<JpegErrorTrap*>(info->err)->back, 1);
}

// Warnings about damaged data are not printed; a picture that still decodes is kept.
void StayQuiet(j_common_ptr) {}

// Progressive files can ask for endless scans over little data; they are cut short.
constexpr int kMaxScans = 500;

void LimitScans(j_common_ptr info) {
    if (info->is_decompressor) {
        j_decompress_ptr decompress = reinterpret_cast<j_decompress_ptr>(info);
        if (decompress->input_scan_number > kMaxScans) JumpBack(info);
    }
}

void InstallTrap(JpegErrorTrap& trap) {
    jpeg_std_error(&trap.manager);
    trap.manager.error_exit = JumpBack;
    trap.manager.output_message = StayQuiet;
}

constexpr long kJpegMemoryLimit = 512L << 20;

}  // namespace

// Everything that must survive a long jump lives in the caller's frame or in `image`,
// and no C++ object with a destructor is created between setjmp and the jump.
static bool DecodeJpegRows(jpeg_decompress_struct& info, JpegErrorTrap& trap, jpeg_progress_mgr& progress,
                           KitImage& image, const uint8_t* data, size_t size, const char** error) {
    if (setjmp(trap.back)) {
        *error = "damaged JPEG";
        return false;
    }
    jpeg_create_decompress(&info);
    info.progress = &progress;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        *error = "not a JPEG";
        return false;
    }
    if (!KitSizeAllowed(static_cast<long>(info.image_width), static_cast<long>(info.image_height))) {
        *error = "JPEG picture too large";
        return false;
    }
    info.out_color_space = JCS_EXT_BGR;
    info.mem->max_memory_to_use = kJpegMemoryLimit;
    jpeg_start_decompress(&info);
    if (info.output_components != 3 || !image.Create(info.output_width, info.output_height)) {
        *error = "unsupported JPEG";
        return false;
    }
    const long height = image.GetHeight();
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.GetBits(height - 1 - static_cast<long>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

bool DecodeJpeg(KitImage& image, const uint8_t* data, size_t size, const char** error) {
    jpeg_decompress_struct info{};
    JpegErrorTrap trap;
    InstallTrap(trap);
    info.err = &trap.manager;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = LimitScans;
    const bool decoded = DecodeJpegRows(info, trap, progress, image, data, size, error);
    jpeg_destroy_decompress(&info);
    return decoded;
}

static bool EncodeJpegRows(jpeg_compress_struct& info, JpegErrorTrap& trap, const KitImage& image,
                           int quality, unsigned char** buffer, unsigned long* size) {
    if (setjmp(trap.back)) return false;
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(image.GetWidth());
    info.image_height = static_cast<JDIMENSION>(image.GetHeight());
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const long height = image.GetHeight();
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.GetBits(height - 1 - static_cast<long>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

bool EncodeJpeg(const KitImage& image, int quality, std::vector<uint8_t>& out) {
    if (!image.IsValid()) return false;
    jpeg_compress_struct info{};
    JpegErrorTrap trap;
    InstallTrap(trap);
    info.err = &trap.manager;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool encoded = EncodeJpegRows(info, trap, image, quality, &buffer, &size);
    jpeg_destroy_compress(&info);
    if (encoded) out.assign(buffer, buffer + size);
    std::free(buffer);
    return encoded;
}
