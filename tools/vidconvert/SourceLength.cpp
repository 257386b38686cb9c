#include "SourceLength.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

SourceTiming ReadSourceTiming(const std::string& path, SourceRead how) {
    av_log_set_level(AV_LOG_QUIET);
    SourceTiming timing;
    AVFormatContext* format = nullptr;
    // The explicit file protocol keeps a name with a colon a file name, as for ffmpeg.
    if (avformat_open_input(&format, ("file:" + path).c_str(), nullptr, nullptr) < 0) return timing;
    const bool read = how == SourceRead::Header || avformat_find_stream_info(format, nullptr) >= 0;
    if (read && format->duration > 0) timing.seconds = static_cast<double>(format->duration) / AV_TIME_BASE;
    timing.clockMayJump = (format->iformat->flags & AVFMT_TS_DISCONT) != 0;
    avformat_close_input(&format);
    return timing;
}
