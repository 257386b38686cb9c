#pragma once
// Scales a whole picture into a rectangle of a larger YUV 4:2:0 picture: an output of
// W x H with pads top, bottom, left and right receives the input in the rectangle from
// (left, top) of (W - left - right) x (H - top - bottom); nothing outside it is written.
// Chroma planes use the pads halved.
struct SwsContext;
struct YuvPicture;

class PaddedResampler {
public:
    PaddedResampler() = default;
    ~PaddedResampler();
    PaddedResampler(const PaddedResampler&) = delete;
    PaddedResampler& operator=(const PaddedResampler&) = delete;

    // `inFormat` is the input's FFmpeg pixel format. False when the rectangle is empty or
    // lies outside the output.
    bool Init(int outWidth, int outHeight, int inWidth, int inHeight, int inFormat, int top, int bottom, int left,
              int right);
    // Scales `in` (planes and line sizes as FFmpeg gives them) into `out`.
    bool Scale(const unsigned char* const in[], const int inLinesize[], YuvPicture* out) const;
    bool Ready() const { return m_context != nullptr; }

private:
    SwsContext* m_context = nullptr;
    int m_inHeight = 0;
    int m_top = 0;
    int m_left = 0;
};
