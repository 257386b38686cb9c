#pragma once
// Probing a media file and taking pictures from its first video stream.
//
// Plain functions with no threads and no global state: each handle belongs to one thread
// at a time. None of them prints anything of its own (the media library may still log on
// standard error). Pictures are the media library's frame records (AVFrame).
#include <cstdint>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVInputFormat;
struct AVPacket;
struct SwsContext;

constexpr int AV_INFO_MAX_STREAMS = 32;
// Audio streams the record lists; the three slots after them hold the sample aspect and
// the turn.
constexpr int AV_INFO_MAX_AUDIO_STREAMS = AV_INFO_MAX_STREAMS - 3;

struct av_video_stream_s {
    int32_t index;            // the stream's number in the file
    int32_t width;
    int32_t height;
    int32_t frame_rate;       // frames per second = frame_rate / frame_rate_base
    int32_t frame_rate_base;
};

// The probe record of one media file. Users copy it whole, so its layout is fixed
// (808 bytes, no pointers); every field not filled reads 0.
struct av_info_s {
    int64_t duration;          // microseconds; the guessed value when the file states none
    int64_t file_size;         // bytes, 0 when unknown
    int64_t guessed_duration;  // the substitute length, 0 when the file states a length
    int32_t video_count;
    av_video_stream_s video[AV_INFO_MAX_STREAMS];  // sizes as the pictures are stored
    // Size of the first video stream as it is shown: a stream stored turned (see
    // first_rotation) has its stored width and height swapped here for a quarter turn.
    int32_t first_width;
    int32_t first_height;
    int32_t audio_count;
    int32_t audio_index[AV_INFO_MAX_AUDIO_STREAMS];  // stream numbers of the audio streams
    // Shape of one pixel of the first video stream as shown (display width = first_width
    // x sar_num / sar_den); 0/0 when the file does not say, which means square pixels.
    int32_t first_sar_num;
    int32_t first_sar_den;
    // The clockwise turn (0, 90, 180 or 270) that shows the first video stream's decoded
    // pictures upright (PictureRotation.h). v2p_* hand out pictures turned upright;
    // av_decode_video_frame gives them as stored.
    int32_t first_rotation;
};
static_assert(sizeof(av_info_s) == 808, "the probe record is copied whole by its users");

// An opened media file. Made by av_open, freed by av_close.
struct av_file_s {
    AVFormatContext* format_ctx;
    const AVInputFormat* forced_format;  // always null: the format is detected
    AVPacket* packet;                    // the packet most recently read
    int video_index;                     // first video stream, -1 when there is none
    AVCodecContext** decoders;           // one slot per stream, null until opened
    int decoder_slots;
};

// A picture-extraction handle. Made by v2p_open, freed by v2p_close.
struct v2p_s {
    av_file_s* av;
    av_info_s info;          // read directly by callers
    SwsContext* resample;    // copies each picture into the caller's picture; null until set
};

// Null when the file cannot be opened or probed.
av_file_s* av_open(const char* file_name);
// Closes every opened decoder and the file, and frees the record.
void av_close(av_file_s* file);

// Fills `info` (zeroed first). 0 when the file has a video stream, 1 when it has none.
int av_get_video_info(av_file_s* file, av_info_s* info);

// -1 for a stream number out of range, no decoder for its codec or a failed open;
// 1 when that stream's decoder is already open; 0 when it was opened now.
int av_open_decoder(av_file_s* file, int stream);

// The next complete picture of stream `video_index` into `frame` (the caller's, made with
// av_frame_alloc). 0 with a picture, 1 at the end of the file (every picture the decoder
// held back has been delivered by then), -1 when the decoder failed. With `key_only`
// set, pictures that are not key frames are skipped. The decoder of `video_index` must
// be open.
int av_decode_video_frame(av_file_s* file, AVFrame* frame, int key_only);

// Opens the file, fills the handle's record and opens the first video stream's decoder.
// Null when any of that fails (nothing stays open), also for a file without video.
v2p_s* v2p_open(const char* file_name);

// Decodes the next picture of the first video stream and, when the handle has a scaling
// context, converts it upright (info.first_rotation) into `out` (a YUV 4:2:0 frame with
// its buffers, whose width and height say the size wanted). With `key_only` set, pictures that are not key frames are
// passed over, giving up once more than `max_tries` have been when that is above 0.
// 0 or -1.
int v2p_decodeframe(v2p_s* handle, AVFrame* out, int key_only, int max_tries);

// The first picture the decoder completes, key frame or not, upright, as a new RGB24 buffer of
// info.first_width x info.first_height pixels (malloc'd; the caller frees it or hands it
// to an image that adopts it). 0 with *rgb set, -1 on failure (*rgb untouched), -2 for a
// null handle.
int v2p_getbitmap(v2p_s* handle, unsigned char** rgb);

// Closes the file, frees the scaling context and the handle. Null is ignored.
void v2p_close(v2p_s* handle);

// A new malloc'd RGB24 buffer (bytes red, green, blue; rows top-down, no padding) of
// width x height pixels converted from a YUV 4:2:0 picture; null on failure.
unsigned char* yuv2bmp(const AVFrame* yuv420, int width, int height);
