#pragma once
// Pictures stored turned. A phone keeps a portrait video as landscape frames and says in
// the stream's display matrix how far a player must turn them. Everything in the program
// counts with the picture as it is shown (the probe record's size, thumbnails, the frame
// fit, the preview, motion-menu buttons), and the ffmpeg command that converts titles
// turns the pictures by itself (its autorotate), so the turn is read here the way ffmpeg
// reads it (FFmpeg 5.1): only quarter turns count, and a mirror in the matrix is not made.
#include <cstdint>

extern "C" {
#include <libavutil/rational.h>
}

struct AVFrame;
struct AVStream;
struct SwsContext;

// The clockwise turn in degrees that shows the stream's pictures upright: 0, 90, 180 or
// 270. No display matrix, or one turning by another angle, gives 0.
int StreamRotation(const AVStream* stream);

// The clockwise turn that a display matrix (nine 16.16 and 2.30 fixed-point values, as
// FFmpeg stores it) asks for, rounded as ffmpeg does: 0, 90, 180 or 270. Null gives 0.
int DisplayMatrixRotation(const int32_t* matrix);

// A pixel's shape once the picture is turned: a quarter turn swaps its sides.
AVRational RotatedSampleAspect(AVRational sampleAspect, int rotation);

// Turns one plane of `width` x `height` one-byte samples clockwise by `rotation` (90, 180
// or 270; anything else copies) into `dst`, which holds the turned size.
void RotatePlane(const uint8_t* src, int srcLinesize, int width, int height, int rotation, uint8_t* dst,
                 int dstLinesize);

// Gives decoded pictures upright. Belongs to one thread; each picture it returns stays
// valid until its next call or its end.
class PictureTurner {
public:
    explicit PictureTurner(int rotation = 0) : m_rotation(rotation) {}
    ~PictureTurner();
    PictureTurner(const PictureTurner&) = delete;
    PictureTurner& operator=(const PictureTurner&) = delete;

    void SetRotation(int rotation) { m_rotation = rotation; }
    int Rotation() const { return m_rotation; }

    // `decoded` itself when there is nothing to turn; else a YUV 4:2:0 picture of the
    // shown size holding the decoded one turned (colour range and matrix kept, times and
    // key-frame mark copied). Null when it cannot be made.
    const AVFrame* Upright(const AVFrame* decoded);

private:
    int m_rotation = 0;
    SwsContext* m_converter = nullptr;  // other pixel formats into YUV 4:2:0 first
    AVFrame* m_plain = nullptr;         // that YUV 4:2:0 picture at the stored size
    AVFrame* m_turned = nullptr;
};
