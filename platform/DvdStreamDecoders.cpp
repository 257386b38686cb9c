/*
 * Runs the DVD streams through libavcodec and libswresample. A base class owns the codec context,
 * an optional parser, one packet and one frame. Feed cuts or wraps incoming bytes into packets,
 * and Decode sends them and passes each output frame to the subclass's OnFrame. The video subclass
 * queues frames for the caller to take. The audio subclass converts each frame to interleaved
 * 16-bit stereo at the output rate, applies gain and appends to a buffer the caller empties. Open
 * comes before Feed; Drain follows the last data, and Flush follows a jump.
 */
#include "DvdStreamDecoders.h"

#include <algorithm>
#include <cmath>

#include "DvdPackDemux.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
}

DvdElementaryDecoder::~DvdElementaryDecoder() { Close(); }

void DvdElementaryDecoder::Close() {
    // These libav free calls accept null, so Close also works on a half-opened or unopened object
    // and leaves every pointer null.
    av_parser_close(m_parser);
    m_parser = nullptr;
    avcodec_free_context(&m_ctx);
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
}

bool DvdElementaryDecoder::Open(int codec_id, bool parse) {
    // Reopening first releases whatever an earlier Open left.
    Close();
    m_codecId = codec_id;
    m_parse = parse;
    const AVCodec* codec = avcodec_find_decoder(static_cast<AVCodecID>(codec_id));
    if (!codec) return false;
    m_ctx = avcodec_alloc_context3(codec);
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    if (parse) m_parser = av_parser_init(codec_id);
    if (!m_ctx || !m_packet || !m_frame || (parse && !m_parser)) {
        Close();
        return false;
    }
    // Setting the 90 kHz packet time base keeps frame timestamps in the same ticks as the PES
    // stamps.
    m_ctx->pkt_timebase = {1, 90000};
    if (avcodec_open2(m_ctx, codec, nullptr) < 0) {
        Close();
        return false;
    }
    return true;
}

void DvdElementaryDecoder::Decode(AVPacket* packet) {
    // A damaged packet is dropped; the decoder finds its footing on a later one.
    if (avcodec_send_packet(m_ctx, packet) < 0 && packet) return;
    while (avcodec_receive_frame(m_ctx, m_frame) == 0) {
        OnFrame(m_frame);
        // Unref makes m_frame reusable for the next frame.
        av_frame_unref(m_frame);
    }
}

void DvdElementaryDecoder::Feed(const uint8_t* data, int size, int64_t pts) {
    if (!m_ctx) return;
    const int64_t stamp = pts == kDvdNoPts ? AV_NOPTS_VALUE : pts;
    if (!m_parse) {
        // Without a parser, each piece becomes one packet whose bytes are copied into its own
        // buffer.
        if (av_new_packet(m_packet, size) < 0) return;
        std::copy(data, data + size, m_packet->data);
        m_packet->pts = stamp;
        Decode(m_packet);
        av_packet_unref(m_packet);
        return;
    }
    while (size > 0) {
        uint8_t* out = nullptr;
        int outSize = 0;
        // The parser consumes part of the input and may hand back a complete frame, stamped from
        // the bytes it began in.
        const int used = av_parser_parse2(m_parser, m_ctx, &out, &outSize, data, size, stamp, AV_NOPTS_VALUE, 0);
        if (used < 0) return;
        data += used;
        size -= used;
        if (outSize > 0) {
            // The packet only borrows the parser's buffer; clearing data and size afterwards keeps
            // later unref or free calls off that buffer.
            m_packet->data = out;
            m_packet->size = outSize;
            m_packet->pts = m_parser->pts;
            m_packet->dts = m_parser->dts;
            Decode(m_packet);
            m_packet->data = nullptr;
            m_packet->size = 0;
        }
        // Stops when the parser neither consumes nor emits bytes, which would otherwise loop
        // forever.
        if (used == 0 && outSize == 0) return;
    }
}

void DvdElementaryDecoder::Drain() {
    if (!m_ctx) return;
    if (m_parse) {
        uint8_t* out = nullptr;
        int outSize = 0;
        // Empty input makes the parser give up the frame it was still assembling.
        av_parser_parse2(m_parser, m_ctx, &out, &outSize, nullptr, 0, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        if (outSize > 0) {
            m_packet->data = out;
            m_packet->size = outSize;
            m_packet->pts = m_parser->pts;
            Decode(m_packet);
            m_packet->data = nullptr;
            m_packet->size = 0;
        }
    }
    // A null packet switches the decoder to draining, and every remaining frame reaches OnFrame.
    Decode(nullptr);
}

void DvdElementaryDecoder::Flush() {
    if (!m_ctx) return;
    // A drained decoder accepts nothing more until flushed; a parser keeps half a frame
    // unless made anew.
    avcodec_flush_buffers(m_ctx);
    if (m_parse) {
        av_parser_close(m_parser);
        // m_codecId kept from Open makes the parser anew.
        m_parser = av_parser_init(m_codecId);
    }
}

DvdVideoDecoder::~DvdVideoDecoder() { DropPictures(); }

// MPEG-2 pictures span PES packets, so the parser reassembles them.
bool DvdVideoDecoder::Open() { return DvdElementaryDecoder::Open(AV_CODEC_ID_MPEG2VIDEO, true); }

void DvdVideoDecoder::OnFrame(AVFrame* frame) {
    // The clone keeps its own reference, because m_frame is unreferenced once OnFrame returns.
    AVFrame* copy = av_frame_clone(frame);
    if (copy) m_pictures.push_back(copy);
}

AVFrame* DvdVideoDecoder::TakePicture() {
    if (m_pictures.empty()) return nullptr;
    AVFrame* f = m_pictures.front();
    m_pictures.pop_front();
    return f;
}

void DvdVideoDecoder::DropPictures() {
    for (AVFrame* f : m_pictures) av_frame_free(&f);
    m_pictures.clear();
}

double DvdVideoDecoder::PictureSeconds() const {
    if (m_ctx && m_ctx->framerate.num > 0 && m_ctx->framerate.den > 0)
        return static_cast<double>(m_ctx->framerate.den) / m_ctx->framerate.num;
    return 1.0 / 25;
}

DvdAudioDecoder::~DvdAudioDecoder() { swr_free(&m_swr); }

bool DvdAudioDecoder::Open(DvdAudioCoding coding, int output_rate, double gain_db) {
    m_outRate = output_rate;
    // Converts decibels to an amplitude factor: +6 dB gives about 1.995 and -6 dB about 0.501.
    // Exactly 0 gives 1.0, which skips the scaling loop.
    m_gain = gain_db == 0 ? 1.0 : std::pow(10.0, gain_db / 20.0);
    switch (coding) {
        case DvdAudioCoding::kAc3: return DvdElementaryDecoder::Open(AV_CODEC_ID_AC3, true);
        case DvdAudioCoding::kMpeg: return DvdElementaryDecoder::Open(AV_CODEC_ID_MP2, true);
        case DvdAudioCoding::kDts: return DvdElementaryDecoder::Open(AV_CODEC_ID_DTS, true);
        // Linear PCM needs no parser; each piece is one packet.
        case DvdAudioCoding::kLpcm: return DvdElementaryDecoder::Open(AV_CODEC_ID_PCM_DVD, false);
        default: return false;
    }
}

bool DvdAudioDecoder::SetUpResampler(const AVFrame* frame) {
    // A resampler is reused while rate, format and channel count stay the same; a change
    // mid-stream rebuilds it.
    if (m_swr && frame->sample_rate == m_inRate && frame->format == m_inFormat &&
        frame->ch_layout.nb_channels == m_inChannels)
        return true;
    swr_free(&m_swr);
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    AVChannelLayout in;
    // A layout with no channel order gets the default layout for its channel count.
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&in, frame->ch_layout.nb_channels);
    else if (av_channel_layout_copy(&in, &frame->ch_layout) < 0)
        return false;
    const int rc = swr_alloc_set_opts2(&m_swr, &stereo, AV_SAMPLE_FMT_S16, m_outRate, &in,
                                       static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    if (rc < 0 || swr_init(m_swr) < 0) {
        swr_free(&m_swr);
        return false;
    }
    // These values are recorded only on success, so after a failure m_swr stays null and the next
    // frame tries again.
    m_inRate = frame->sample_rate;
    m_inFormat = frame->format;
    m_inChannels = frame->ch_layout.nb_channels;
    return true;
}

void DvdAudioDecoder::OnFrame(AVFrame* frame) {
    if (frame->nb_samples <= 0 || frame->sample_rate <= 0 || !SetUpResampler(frame)) return;
    // swr_get_out_samples gives an upper bound on output for this input plus what the resampler
    // still holds.
    const int room = swr_get_out_samples(m_swr, frame->nb_samples);
    if (room <= 0) return;
    const size_t start = m_samples.size();
    // Each stereo sample takes two int16 values: room 1152 reserves 2304.
    m_samples.resize(start + static_cast<size_t>(room) * 2);
    uint8_t* out = reinterpret_cast<uint8_t*>(m_samples.data() + start);
    const int made = swr_convert(m_swr, &out, room, const_cast<const uint8_t**>(frame->extended_data),
                                 frame->nb_samples);
    // Shrinks to what swr_convert made; an error (negative count) adds nothing.
    m_samples.resize(start + static_cast<size_t>(made > 0 ? made : 0) * 2);
    if (m_gain == 1.0) return;
    for (size_t i = start; i < m_samples.size(); ++i) {
        const double v = m_samples[i] * m_gain;
        // Clamps to the 16-bit range: 30000 × 1.995 = 59850 is stored as 32767.
        m_samples[i] = static_cast<int16_t>(std::max(-32768.0, std::min(32767.0, v)));
    }
}
