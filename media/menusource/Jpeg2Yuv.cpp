/*
 * Turns JPEG pictures into YUV 4:2:0 frames in YUV4MPEG form, collected in one growing output
 * buffer. jpeg2yuv_create sets the stream defaults, and jpeg2yuv_init or jpeg2yuv_init_by_file
 * reads the first picture's header to fix the size and colour space and allocate the planes.
 * jpeg2yuv_decode refuses any picture that differs from that header or is cut off, decodes it into
 * the planes and appends a frame through the writer callback. jpeg2yuv_get_data hands over
 * everything appended since its last call. Decoding before a successful init fails.
 */
#include "Jpeg2Yuv.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>

extern "C" {
#include <mjpegtools/jpegutils.h>
#include <mjpegtools/mjpeg_logging.h>
#include <mjpegtools/yuv4mpeg.h>
}

#include "Jpeg2YuvLog.h"

// Frame rate, aspect and interlacing are set by jpeg2yuv_create; width, height and colourSpace are
// fixed by a successful init and checked against every decoded picture.
struct jpeg2yuv_s {
    y4m_ratio_t frameRate;
    y4m_ratio_t sampleAspect;
    int interlacing;
    int width = 0;
    int height = 0;
    int colourSpace = 0;
    y4m_stream_info_t stream;
    y4m_frame_info_t frame;
    // Planes are allocated for a height rounded up to 16 lines: the JPEG decoder writes
    // whole blocks of 16 lines.
    std::vector<unsigned char> y, u, v;
    std::vector<unsigned char> output;
    // Bytes of output not yet handed out. get_data resets it to 0 without shrinking output, so the
    // next frames overwrite the start of the same buffer.
    size_t used = 0;
};

namespace {

// base must come first: libjpeg holds a pointer to it, and FailToCaller casts that pointer back to
// the whole struct to reach jump.
struct ErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
};

// libjpeg's own handler ends the process; ours returns to the caller instead.
void FailToCaller(j_common_ptr info) { longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }
// Drops every libjpeg message, warnings included.
void Quiet(j_common_ptr) {}

// Appends what the frame writer hands over; returns the bytes not taken (0).
ssize_t AppendToOutput(void* data, const void* bytes, size_t length) {
    // Grows output only when the new bytes do not fit. With used 100, length 50 and size 120, it
    // is resized to 150.
    auto* c = static_cast<jpeg2yuv_s*>(data);
    if (c->output.size() < c->used + length) c->output.resize(c->used + length);
    std::memcpy(c->output.data() + c->used, bytes, length);
    c->used += length;
    return 0;
}

// Returns 0, -1 when libjpeg fails or the colour space is neither grey nor YCbCr, -2 or -3 when
// the component count is wrong, -4 for an odd width and -5 for an odd height. fromFile only
// switches on the mjpeg log lines.
int ReadHeader(jpeg2yuv_s* c, const unsigned char* bytes, unsigned long length, bool fromFile) {
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = FailToCaller;
    errors.base.output_message = Quiet;
    // Runs again with a nonzero result when FailToCaller jumps back out of a libjpeg call.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return -1;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, length);
    jpeg_read_header(&info, TRUE);
    if (info.jpeg_color_space == JCS_GRAYSCALE) {
        if (fromFile) mjpeg_info("Grayscale colorspace detected.\n");
        info.out_color_space = JCS_GRAYSCALE;
    } else if (info.jpeg_color_space == JCS_YCbCr) {
        if (fromFile) mjpeg_info("YUV colorspace detected.\n");
        info.out_color_space = JCS_YCbCr;
    } else {
        if (fromFile) mjpeg_error("Unsupported colorspace detected.\n");
        jpeg_destroy_decompress(&info);
        return -1;
    }
    if (fromFile) mjpeg_info("Starting decompression");
    // Decompression is started only so that libjpeg fills in the output size and component count;
    // nothing is decoded.
    jpeg_start_decompress(&info);
    c->width = static_cast<int>(info.output_width);
    c->height = static_cast<int>(info.output_height);
    c->colourSpace = info.jpeg_color_space;
    const int components = info.output_components;
    jpeg_destroy_decompress(&info);

    if (c->colourSpace == JCS_YCbCr && components != 3) {
        lg_error("Output components of color JPEG image = %d, must be 3.", components);
        return -2;
    }
    if (c->colourSpace == JCS_GRAYSCALE && components != 1) {
        mjpeg_error("Output components of grayscale JPEG image = %d, must be 1.", components);
        return -3;
    }
    lg_info("Image dimensions are %dx%d", c->width, c->height);
    if (c->width % 2) {
        lg_error("The image width has to be a even number, rescale the image");
        return -4;
    }
    if (c->height % 2) return -5;
    lg_info("Movie frame rate is:  %f frames/second", Y4M_RATIO_DBL(c->frameRate));
    lg_info("Frame size:  %d x %d", c->width, c->height);

    y4m_si_set_width(&c->stream, c->width);
    y4m_si_set_height(&c->stream, c->height);
    y4m_si_set_interlace(&c->stream, c->interlacing);
    y4m_si_set_framerate(&c->stream, c->frameRate);
    y4m_si_set_sampleaspect(&c->stream, c->sampleAspect);
    // Rounds up to whole 16-line blocks: height 576 stays 576, while 578 becomes 592. Each chroma
    // plane is a quarter of the luma plane.
    const size_t rows = (static_cast<size_t>(c->height) + 15) / 16 * 16;
    c->y.assign(static_cast<size_t>(c->width) * rows, 0);
    c->u.assign(static_cast<size_t>(c->width) * rows / 4, 0);
    c->v.assign(static_cast<size_t>(c->width) * rows / 4, 0);
    return 0;
}

// The size and colour space of a JPEG, without decoding it.
bool PeekHeader(const unsigned char* bytes, unsigned long length, int* width, int* height, int* colourSpace) {
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = FailToCaller;
    errors.base.output_message = Quiet;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, length);
    jpeg_read_header(&info, TRUE);
    *width = static_cast<int>(info.image_width);
    *height = static_cast<int>(info.image_height);
    *colourSpace = info.jpeg_color_space;
    jpeg_destroy_decompress(&info);
    return true;
}

// Whether the picture's data runs to its end-of-image marker. The decoder fills what a
// cut-off file lacks with grey and reports success, so a truncated picture is caught
// here. Marker segments are stepped over by their lengths (an embedded thumbnail has an
// end marker of its own); inside entropy-coded data a marker is 0xFF followed by a byte
// other than 0x00 (stuffing) or a restart marker.
bool ReachesEndOfImage(const unsigned char* bytes, unsigned long length) {
    // Trace: for FF E0 00 10, the length 16 counts its own two bytes, so pos moves 18 bytes on.
    // Outside a scan, any byte that is not a marker means the data is damaged.
    unsigned long pos = 2;  // after the start-of-image marker
    bool inScan = false;
    while (pos + 1 < length) {
        if (bytes[pos] != 0xFF) {
            if (!inScan) return false;
            ++pos;
            continue;
        }
        const unsigned char marker = bytes[pos + 1];
        if (marker == 0xD9) return true;
        if (marker == 0xFF) {  // fill byte
            ++pos;
            continue;
        }
        if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7)) {
            if (!inScan) return false;
            pos += 2;
            continue;
        }
        // Both length bytes must lie inside the buffer.
        if (pos + 3 >= length) return false;
        const unsigned long segment = static_cast<unsigned long>(bytes[pos + 2]) << 8 | bytes[pos + 3];
        if (segment < 2) return false;
        pos += 2 + segment;
        // Only a start-of-scan segment is followed by entropy-coded data. Any other segment ends
        // the scan.
        inScan = marker == 0xDA;
    }
    // Fewer than two bytes remain and no end marker was found.
    return false;
}

// Status is -1 when the file cannot be opened, -3 when it is empty or its size is unknown, and -2
// on a short read.
bool ReadWholeFile(const char* path, std::vector<unsigned char>* bytes, int* status) {
    FILE* f = fopen(path, "rb");
    if (!f) {
        *status = -1;
        return false;
    }
    fseek(f, 0, SEEK_END);
    const long length = ftell(f);
    fseek(f, 0, SEEK_SET);
    if (length <= 0) {
        fclose(f);
        *status = -3;
        return false;
    }
    bytes->resize(static_cast<size_t>(length));
    const size_t got = fread(bytes->data(), 1, bytes->size(), f);
    fclose(f);
    if (got != bytes->size()) {
        *status = -2;
        return false;
    }
    return true;
}

}  // namespace

// PAL rate, square samples and top-field-first, with JPEG-sited 4:2:0 chroma. Release with
// jpeg2yuv_destroy.
jpeg2yuv_s* jpeg2yuv_create() {
    auto* c = new jpeg2yuv_s;
    c->frameRate = y4m_fps_PAL;
    c->sampleAspect = y4m_sar_SQUARE;
    c->interlacing = Y4M_ILACE_TOP_FIRST;
    y4m_init_stream_info(&c->stream);
    y4m_init_frame_info(&c->frame);
    y4m_si_set_chroma(&c->stream, Y4M_CHROMA_420JPEG);
    return c;
}

void jpeg2yuv_destroy(jpeg2yuv_s* c) {
    if (!c) return;
    y4m_fini_stream_info(&c->stream);
    y4m_fini_frame_info(&c->frame);
    delete c;
}

// Reassigns the planes, so a later init resizes them for a new picture size.
int jpeg2yuv_init(jpeg2yuv_s* c, const unsigned char* bytes, int length) {
    if (!c || !bytes || length <= 0) return -1;
    return ReadHeader(c, bytes, static_cast<unsigned long>(length), false);
}

int jpeg2yuv_init_by_file(jpeg2yuv_s* c, const char* path) {
    if (!c || !path) return -1;
    std::vector<unsigned char> bytes;
    int status = 0;
    if (!ReadWholeFile(path, &bytes, &status)) return -1;
    return ReadHeader(c, bytes.data(), bytes.size(), true);
}

int jpeg2yuv_decode(jpeg2yuv_s* c, const unsigned char* bytes, int length) {
    // Empty planes mean no init has succeeded yet.
    if (!c || !bytes || length <= 0 || c->y.empty()) return -1;
    // A picture of another size or kind would not fit the planes made for the first one.
    int width = 0, height = 0, colourSpace = 0;
    if (!PeekHeader(bytes, static_cast<unsigned long>(length), &width, &height, &colourSpace) ||
        width != c->width || height != c->height || colourSpace != c->colourSpace ||
        !ReachesEndOfImage(bytes, static_cast<unsigned long>(length)))
        return -1;
    // The decoder reads but never writes its input; it only lacks the const.
    auto* data = const_cast<unsigned char*>(bytes);
    // The picture is decoded as progressive. The interlacing value reaches only the stream info.
    const int rc = c->colourSpace == JCS_GRAYSCALE
                       ? decode_jpeg_gray_raw(data, length, Y4M_ILACE_NONE, 0, c->width, c->height, c->y.data(),
                                              c->u.data(), c->v.data())
                       : decode_jpeg_raw(data, length, Y4M_ILACE_NONE, 0, c->width, c->height, c->y.data(),
                                         c->u.data(), c->v.data());
    if (rc != 0) return -1;
    // Each frame is appended after any frames still waiting in output.
    y4m_cb_writer_t writer{c, AppendToOutput};
    unsigned char* planes[3] = {c->y.data(), c->u.data(), c->v.data()};
    y4m_write_frame_cb(&writer, &c->stream, &c->frame, planes);
    return 0;
}

// Passes on ReadWholeFile's status, while jpeg2yuv_init_by_file turns every read failure into -1.
int jpeg2yuv_decode_file(jpeg2yuv_s* c, const char* path) {
    std::vector<unsigned char> bytes;
    int status = 0;
    if (!ReadWholeFile(path, &bytes, &status)) return status;
    return jpeg2yuv_decode(c, bytes.data(), static_cast<int>(bytes.size()));
}

// Returns null, leaving *length unchanged, when nothing is waiting. The pointer is into output and
// holds only until the next decode may resize it.
const unsigned char* jpeg2yuv_get_data(jpeg2yuv_s* c, unsigned* length) {
    if (!c || c->used == 0) return nullptr;
    *length = static_cast<unsigned>(c->used);
    c->used = 0;
    return c->output.data();
}

// Both getters return 0 until an init has succeeded.
int jpeg2yuv_get_width(const jpeg2yuv_s* c) { return c ? c->width : 0; }
int jpeg2yuv_get_height(const jpeg2yuv_s* c) { return c ? c->height : 0; }
