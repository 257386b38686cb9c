// The DVD title reader fed a title set's IFO and its VOB: piece 1 is VTS_01_0.IFO, piece 2
// VTS_01_1.VOB. The title is opened as the probe and the player open it, read to its end
// (reading must move forward and end) and sought once into its middle.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "DvdTitleInput.h"
#include "fuzz_support.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

namespace {

// Far more packets than any seed's few pictures and sound blocks: reaching it means the
// reader went round in circles.
constexpr int kPacketBound = 20000;

void ReadToTheEnd(AVFormatContext* ctx) {
    AVPacket* pkt = av_packet_alloc();
    int packets = 0;
    while (av_read_frame(ctx, pkt) >= 0) {
        av_packet_unref(pkt);
        if (++packets > kPacketBound) __builtin_trap();
    }
    av_packet_free(&pkt);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)quiet;
    const std::vector<std::string> pieces = FuzzSplitPieces(data, size);
    const std::string folder = FuzzScratchFolder() + "/VIDEO_TS";
    const std::string ifo = folder + "/VTS_01_0.IFO";
    const std::string vob = folder + "/VTS_01_1.VOB";
    for (const auto& [path, piece] : {std::pair{ifo, FuzzPiece(pieces, 0)}, std::pair{vob, FuzzPiece(pieces, 1)}})
        FuzzWriteFile(path, reinterpret_cast<const uint8_t*>(piece.data()), piece.size());

    AVFormatContext* ctx = nullptr;
    if (dvd_title_open_input(ifo.c_str(), &ctx) != 0) return 0;
    ReadToTheEnd(ctx);
    if (ctx->duration > 0) {
        av_seek_frame(ctx, -1, ctx->duration / 2, 0);
        ReadToTheEnd(ctx);
    }
    dvd_title_close_input(&ctx);
    return 0;
}
