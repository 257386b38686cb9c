#pragma once
// The media library's decoders behind the DVD title reader: MPEG-2 video into pictures,
// and AC-3, MPEG audio, DTS or linear PCM into 16-bit stereo at a chosen rate.
// Each object belongs to one reader and its thread.
#include <cstdint>
#include <deque>
#include <vector>

#include "DvdTitleSet.h"

struct AVCodecContext;
struct AVCodecParserContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

// Feeds elementary stream data through a parser into a decoder.
class DvdElementaryDecoder {
public:
    DvdElementaryDecoder() = default;
    virtual ~DvdElementaryDecoder();
    DvdElementaryDecoder(const DvdElementaryDecoder&) = delete;
    DvdElementaryDecoder& operator=(const DvdElementaryDecoder&) = delete;

    // `codec_id` is an AVCodecID; `parse` false hands each piece to the decoder whole.
    bool Open(int codec_id, bool parse);
    // Elementary data with the 90 kHz time of the packet it came in (or kDvdNoPts).
    void Feed(const uint8_t* data, int size, int64_t pts);
    // Pushes out what the parser and decoder still hold (end of the title).
    void Drain();
    // Forgets everything buffered (after a seek or a read fault).
    void Flush();
    bool IsOpen() const { return m_ctx != nullptr; }

protected:
    // Each decoded frame, in output order; the frame is the decoder's until it returns.
    virtual void OnFrame(AVFrame* frame) = 0;
    AVCodecContext* m_ctx = nullptr;

private:
    void Decode(AVPacket* packet);
    void Close();
    AVCodecParserContext* m_parser = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    int m_codecId = 0;
    bool m_parse = false;
};

// MPEG-2 video: complete pictures with their 90 kHz times, in display order.
class DvdVideoDecoder : public DvdElementaryDecoder {
public:
    ~DvdVideoDecoder() override;
    bool Open();
    // The oldest decoded picture (the caller frees it with av_frame_free), or null.
    AVFrame* TakePicture();
    void DropPictures();
    // Seconds one picture lasts in the stream (from its frame rate; 1/25 when unknown).
    double PictureSeconds() const;

protected:
    void OnFrame(AVFrame* frame) override;

private:
    std::deque<AVFrame*> m_pictures;
};

// The chosen audio stream as interleaved 16-bit stereo at the output rate.
class DvdAudioDecoder : public DvdElementaryDecoder {
public:
    ~DvdAudioDecoder() override;
    bool Open(DvdAudioCoding coding, int output_rate, double gain_db);
    std::vector<int16_t>& Samples() { return m_samples; }

protected:
    void OnFrame(AVFrame* frame) override;

private:
    bool SetUpResampler(const AVFrame* frame);
    SwrContext* m_swr = nullptr;
    int m_inRate = 0, m_inFormat = -1, m_inChannels = 0;
    int m_outRate = 48000;
    double m_gain = 1.0;
    std::vector<int16_t> m_samples;
};
