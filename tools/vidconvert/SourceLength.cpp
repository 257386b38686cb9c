#include "SourceLength.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

double SourceSeconds(const std::string& path) {
    av_log_set_level(AV_LOG_QUIET);
    AVFormatContext* format = nullptr;
    // The explicit file protocol keeps a name with a colon a file name, as for ffmpeg.
    if (avformat_open_input(&format, ("file:" + path).c_str(), nullptr, nullptr) < 0) return 0;
    double seconds = 0;
    if (avformat_find_stream_info(format, nullptr) >= 0 && format->duration > 0)
        seconds = static_cast<double>(format->duration) / AV_TIME_BASE;
    avformat_close_input(&format);
    return seconds;
}
