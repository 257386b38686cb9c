// Decoding the pictures of a probed file's first video stream, in order.
#include "av_probe.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

// Hands the decoder the next packet of the video stream, or the end-of-file marker once
// the file has no more, so that the pictures it still holds come out. False when not even
// the marker could be handed over: the decoder will give nothing more.
static bool FeedDecoder(av_file_s* file, AVCodecContext* dec) {
    for (;;) {
        if (av_read_frame(file->format_ctx, file->packet) < 0) {
            return avcodec_send_packet(dec, nullptr) == 0;
        }
        if (file->packet->stream_index != file->video_index) {
            av_packet_unref(file->packet);
            continue;
        }
        // A packet the decoder rejects (damaged data) yields no picture; a later one may,
        // so reading goes on.
        avcodec_send_packet(dec, file->packet);
        av_packet_unref(file->packet);
        return true;
    }
}

int av_decode_video_frame(av_file_s* file, AVFrame* frame, int key_only) {
    if (!file || !frame || file->video_index < 0 || file->video_index >= file->decoder_slots) return -1;
    AVCodecContext* dec = file->decoders[file->video_index];
    if (!dec) return -1;
    for (;;) {
        const int rc = avcodec_receive_frame(dec, frame);
        if (rc == 0) {
            if (key_only && !frame->key_frame) {
                av_frame_unref(frame);
                continue;
            }
            return 0;
        }
        if (rc == AVERROR_EOF) return 1;
        if (rc != AVERROR(EAGAIN)) return -1;
        if (!FeedDecoder(file, dec)) return 1;
    }
}
