#pragma once
// JPEG pictures to raw YUV 4:2:0 planes laid out as one YUV4MPEG2 frame ("FRAME\n", then
// Y, U and V). Each converter belongs to the thread that made it.
//
// Order: create, init (once), decode (once per picture), get_data, destroy. A converter
// whose init failed may only be destroyed.
struct jpeg2yuv_s;

jpeg2yuv_s* jpeg2yuv_create();
void jpeg2yuv_destroy(jpeg2yuv_s* converter);

// Reads the JPEG's header. 0; -1 unreadable or not grayscale/YCbCr; -2/-3 unexpected
// component count; -4 odd width; -5 odd height.
int jpeg2yuv_init(jpeg2yuv_s* converter, const unsigned char* bytes, int length);
int jpeg2yuv_init_by_file(jpeg2yuv_s* converter, const char* path);

// Decodes one picture of the size read by init and appends one frame to the output.
// 0, or -1 when the picture does not decode or is cut off before its end (nothing is
// appended).
int jpeg2yuv_decode(jpeg2yuv_s* converter, const unsigned char* bytes, int length);
// -1 cannot open, -2 short read, -3 empty, else jpeg2yuv_decode's result.
int jpeg2yuv_decode_file(jpeg2yuv_s* converter, const char* path);

// The frames appended since the last call; their byte count goes into *length and the
// output starts afresh. Null (and *length untouched) when nothing is waiting. The buffer
// stays the converter's.
const unsigned char* jpeg2yuv_get_data(jpeg2yuv_s* converter, unsigned* length);
int jpeg2yuv_get_width(const jpeg2yuv_s* converter);
int jpeg2yuv_get_height(const jpeg2yuv_s* converter);
