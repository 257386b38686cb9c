// Opening and closing a probed file and its decoders.
#include <cstdlib>

#include "MediaInputOpen.h"
#include "av_probe.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

// Builds and tears down av_file_s: av_open opens the input, allocates the shared packet and one
// empty decoder slot per stream, and notes the first video stream; av_open_decoder fills a slot on
// demand; av_close frees whatever was set. Decoders exist only between av_open and av_close.
av_file_s* av_open(const char* file_name) {
    av_file_s* file = static_cast<av_file_s*>(std::calloc(1, sizeof(av_file_s)));
    if (!file) return nullptr;
    // Set before anything else: the zero calloc left here would name stream 0.
    file->video_index = -1;
    if (media_open_input(file_name, &file->format_ctx) < 0) {
        std::free(file);
        return nullptr;
    }
    AVFormatContext* ctx = file->format_ctx;
    file->packet = av_packet_alloc();
    file->decoder_slots = static_cast<int>(ctx->nb_streams);
    file->decoders = static_cast<AVCodecContext**>(
        std::calloc(file->decoder_slots > 0 ? file->decoder_slots : 1, sizeof(AVCodecContext*)));
    if (!file->packet || !file->decoders) {
        av_close(file);
        return nullptr;
    }
    for (unsigned i = 0; i < ctx->nb_streams; ++i) {
        if (ctx->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            file->video_index = static_cast<int>(i);
            break;
        }
    }
    return file;
}

void av_close(av_file_s* file) {
    if (!file) return;
    for (int i = 0; i < file->decoder_slots; ++i) avcodec_free_context(&file->decoders[i]);
    std::free(file->decoders);
    av_packet_free(&file->packet);
    media_close_input(&file->format_ctx);
    std::free(file);
}

int av_open_decoder(av_file_s* file, int stream) {
    if (!file || stream < 0 || stream >= file->decoder_slots) return -1;
    // An open decoder is kept as it is; 1 tells the caller nothing changed.
    if (file->decoders[stream]) return 1;
    const AVStream* st = file->format_ctx->streams[stream];
    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    if (!codec) return -1;
    AVCodecContext* dec = avcodec_alloc_context3(codec);
    if (!dec) return -1;
    if (avcodec_parameters_to_context(dec, st->codecpar) < 0) {
        avcodec_free_context(&dec);
        return -1;
    }
    dec->pkt_timebase = st->time_base;
    media_limit_decoder(dec);
    if (avcodec_open2(dec, codec, nullptr) < 0) {
        avcodec_free_context(&dec);
        return -1;
    }
    // Stored only after a successful open, so a failure leaves the slot null for a later try.
    file->decoders[stream] = dec;
    return 0;
}
