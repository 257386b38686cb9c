#include "SourceLength.h"

#include <dlfcn.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include "ContainerHeader.h"

namespace {

#define MAVELIN_TEXT(x) #x
#define MAVELIN_SONAME(name, major) "lib" name ".so." MAVELIN_TEXT(major)

// libavformat's entry points, loaded on the first measurement only: most titles are
// settled by their header, and loading the library and all it needs takes longer than
// reading one.
struct FormatLibrary {
    decltype(&avformat_open_input) open = nullptr;
    decltype(&avformat_find_stream_info) findStreamInfo = nullptr;
    decltype(&avformat_close_input) close = nullptr;
    decltype(&av_log_set_level) setLogLevel = nullptr;

    static const FormatLibrary* Loaded() {
        static const FormatLibrary library = Load();
        return library.open ? &library : nullptr;
    }

private:
    static FormatLibrary Load() {
        // The major version the headers were built against: its interface is the one we call.
        void* handle = dlopen(MAVELIN_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
        FormatLibrary library;
        if (!handle) return library;
        library.findStreamInfo = reinterpret_cast<decltype(findStreamInfo)>(dlsym(handle, "avformat_find_stream_info"));
        library.close = reinterpret_cast<decltype(close)>(dlsym(handle, "avformat_close_input"));
        library.setLogLevel = reinterpret_cast<decltype(setLogLevel)>(dlsym(handle, "av_log_set_level"));
        if (library.findStreamInfo && library.close && library.setLogLevel)
            library.open = reinterpret_cast<decltype(open)>(dlsym(handle, "avformat_open_input"));
        return library;
    }
};

SourceTiming Measure(const std::string& path) {
    SourceTiming timing;
    const FormatLibrary* av = FormatLibrary::Loaded();
    if (!av) return timing;
    av->setLogLevel(AV_LOG_QUIET);
    AVFormatContext* format = nullptr;
    // The explicit file protocol keeps a name with a colon a file name, as for ffmpeg.
    if (av->open(&format, ("file:" + path).c_str(), nullptr, nullptr) < 0) return timing;
    if (av->findStreamInfo(format, nullptr) >= 0 && format->duration > 0)
        timing.seconds = static_cast<double>(format->duration) / AV_TIME_BASE;
    timing.clockMayJump = (format->iformat->flags & AVFMT_TS_DISCONT) != 0;
    av->close(&format);
    return timing;
}

}  // namespace

SourceTiming ReadSourceTiming(const std::string& path, SourceRead how) {
    if (how == SourceRead::Measured) return Measure(path);
    const ContainerFacts facts = ReadContainerFacts(path);
    return SourceTiming{facts.seconds, facts.mpegStream};
}
