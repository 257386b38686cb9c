/*
 * Runs the vidconvert tool to turn a source file, or one time range of it, into an MPEG-2 video
 * file and, when the source has audio, an AC-3 file. Start picks the frame size and rate for the
 * video standard and works out scale, crop and pad options from the probe and zoom mode. It then
 * builds the command line twice: once plain for the echo, once escaped for running. While the
 * child runs, its "|Time>>>" stdout lines become progress against the stored duration.
 */
#include "MediaConvertor.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CommandSplit.h"

namespace {

struct FrameSize {
    int format;
    int width;
    int height;
    const char* rate;
};
// The last row ends the table and serves any other standard.
const FrameSize v_s[] = {{PAL, 720, 576, "25"}, {NTSC, 720, 480, "29.9"}, {-1, 720, 480, "25"}};

const char* const s_default_aspect[] = {"-aspect 4:3", "-aspect 16:9"};
const char* const s_time_pre = "|Time>>> ";

// An unknown format falls through to the last row: 720x480 at rate "25".
const FrameSize& FrameSizeOf(int format) {
    const FrameSize* row = v_s;
    while (row->format != -1 && row->format != format) ++row;
    return *row;
}

// Only these exact bitrates get their own qscale; any other value gives 1.
int QscaleOf(int bitrate) {
    switch (bitrate) {
        case 10 * 1048576: return 2;
        case 6 * 1048576: return 3;
        case 3 * 1048576: return 5;
        default: return 1;
    }
}

// An amount split into an even total: the first part (top or left) even and not smaller
// than the second.
void SplitAmount(double amount, int* first, int* second) {
    // For example, 25.7 becomes 25, then 26; its half 13 is odd, so the parts are 14 and 12. For
    // 12 the parts are 6 and 6.
    int total = static_cast<int>(amount);
    if (total % 2) ++total;
    const int half = total / 2;
    *first = half % 2 ? half + 1 : half;
    *second = total - *first;
}

// The attribute lets the compiler check the arguments. Output longer than 255 characters is cut
// off.
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// The example is a 1920x1080 square-pixel source, 4:3 frame, PAL 720x576, letterbox. missing =
// (1920*3-1080*4)/4 = 360 and bars = 576/1440*360 = 144. That gives " -s 720x432 -padtop 72
// -padbottom 72 ".
std::string FitOptions(int W, int H, const av_info_s& probe, int mode, unsigned aspect) {
    // The picture's shape on screen: its width in square pixels. Columns to cut off are
    // worked out on that width and turned back into source columns.
    const double sar = probe.first_sar_num > 0 && probe.first_sar_den > 0
                           ? static_cast<double>(probe.first_sar_num) / probe.first_sar_den
                           : 1.0;
    const double w = probe.first_width * sar, h = probe.first_height;
    const double n = aspect ? 16 : 4, d = aspect ? 9 : 3;
    const std::string plain = Printf(" -s %dx%d ", W, H);
    if (w <= 0 || h <= 0) return plain;
    const double S = w / h, T = n / d;
    int a = 0, b = 0, c = 0, e = 0;
    // Shapes within 0.02 of the frame's ratio count as matching and are only scaled.
    if (S - T > 0.02) {  // wider than the frame
        if (mode == VIDEO_ZOOM_LETTERBOX) {
            const double missing = (w * d - h * n) / n;
            const double bars = H / (h + missing) * missing;
            // Bars of 6 lines or fewer are not worth padding, so the picture is only scaled.
            if (bars <= 6) return plain;
            SplitAmount(bars, &a, &b);
            return Printf(" -s %dx%d -padtop %d -padbottom %d ", W, H - a - b, a, b);
        }
        if (mode == VIDEO_ZOOM_PAN_SCAN) {
            // For 1920x1080 into 4:3, surplus = 1920-1440 = 480 columns, split 240 and 240. The
            // scale width grows to 720+480.
            const double surplus = (w - h * n / d) / sar;
            if (surplus <= 6) return plain;
            SplitAmount(surplus, &a, &b);
            return Printf(" -s %dx%d -cropleft %d -cropright %d ", W + a + b, H, a, b);
        }
        if (mode == VIDEO_ZOOM_CROP_AND_PAD) {
            // Cut half the mismatch off the sides, show the other half as bars.
            const double keptWidth = h * (S + T) / 2;
            const double surplus = (w - keptWidth) / sar;
            const double missing = (keptWidth * d - h * n) / n;
            const double bars = H / (h + missing) * missing;
            if (surplus > 6) SplitAmount(surplus, &a, &b);
            if (bars > 6) SplitAmount(bars, &c, &e);
            if (a + b + c + e == 0) return plain;
            return Printf(" -s %dx%d -cropleft %d -cropright %d -padtop %d -padbottom %d ", W + a + b, H - c - e,
                          a, b, c, e);
        }
    } else if (T - S > 0.02) {  // narrower than the frame
        if (mode == VIDEO_ZOOM_LETTERBOX) {
            const double missing = (h * n - w * d) / d;
            const double bars = W / (w + missing) * missing;
            if (bars <= 6) return plain;
            SplitAmount(bars, &a, &b);
            return Printf(" -s %dx%d -padleft %d -padright %d ", W - a - b, H, a, b);
        }
        if (mode == VIDEO_ZOOM_PAN_SCAN) {
            const double surplus = h - w * d / n;
            if (surplus <= 6) return plain;
            SplitAmount(surplus, &a, &b);
            return Printf(" -s %dx%d -croptop %d -cropbottom %d ", W, H + a + b, a, b);
        }
        if (mode == VIDEO_ZOOM_CROP_AND_PAD) {
            // This mirrors the wide case, with rows cropped top and bottom and bars added at the
            // sides.
            const double keptHeight = w / ((S + T) / 2);
            const double surplus = h - keptHeight;
            const double missing = (keptHeight * n - w * d) / d;
            const double bars = W / (w + missing) * missing;
            if (surplus > 6) SplitAmount(surplus, &a, &b);
            if (bars > 6) SplitAmount(bars, &c, &e);
            if (a + b + c + e == 0) return plain;
            return Printf(" -s %dx%d -croptop %d -cropbottom %d -padleft %d -padright %d ", W - c - e, H + a + b,
                          a, b, c, e);
        }
    }
    return plain;
}

// A number written as a whole: digits with at most one decimal point.
bool ParseSeconds(const std::string& text, double* seconds) {
    // Signs, exponents and a second point are rejected, and "." alone fails because it has no
    // digit.
    if (text.empty()) return false;
    bool digit = false, point = false;
    for (char ch : text) {
        if (ch >= '0' && ch <= '9')
            digit = true;
        else if (ch == '.' && !point)
            point = true;
        else
            return false;
    }
    if (!digit) return false;
    *seconds = strtod(text.c_str(), nullptr);
    return true;
}

}  // namespace

MediaConvertor::MediaConvertor(ToolProgressCallback callback, void* userData)
    : dvdAuthorHelpBaseClass(callback, userData) {
    // The probe is zeroed so that a convertor started without a probe holds no stale counts.
    memset(&m_probe, 0, sizeof m_probe);
}

void MediaConvertor::calResize(int width, int height, const av_info_s* probe, int zoomMode, unsigned aspect,
                               mstring& out) {
    if (!probe) {
        out = Printf(" -s %dx%d ", width, height).c_str();
        return;
    }
    out = FitOptions(width, height, *probe, zoomMode, aspect).c_str();
}

bool MediaConvertor::Start(const char* commandFolder, const char* sourcePath, const char* m2vPath,
                           const char* ac3Path, VideoFormat format, const av_info_s* probe, int zoomMode,
                           int bitrate, unsigned aspect, int qmin, int qmax, unsigned startSeconds,
                           unsigned endSeconds) {
    const FrameSize& frame = FrameSizeOf(format);
    if (probe) {
        m_probe = *probe;
        // A duration set earlier, as GenerateTitleM2vAc3File_Sub does for segments, is kept.
        // Otherwise the probe's duration is divided by 1000000, the same as in the title size
        // estimate.
        if (m_duration == 0) m_duration = static_cast<int>(probe->duration / 1000000);
    }
    mstring sizeOptions;
    if (!probe || zoomMode == VIDEO_ZOOM_RESIZE)
        sizeOptions = Printf(" -s %dx%d ", frame.width, frame.height).c_str();
    else
        calResize(frame.width, frame.height, probe, zoomMode, aspect, sizeOptions);
    // endSeconds 0 means the whole file. Otherwise the range must end after it starts.
    if (endSeconds != 0 && endSeconds <= startSeconds) {
        printf("run in : MediaConvertor::Start -- the segment %u..%u of %s is empty.\n", startSeconds, endSeconds,
               sourcePath);
        return false;
    }

    // The echoed command shows the names as they are; the command that runs escapes
    // quotes and backslashes inside them so that each name stays one whole word.
    auto build = [&](bool forRunning) {
        auto name = [forRunning](const char* path) {
            return forRunning ? EscapeInsideQuotes(path) : std::string(path);
        };
        const std::string tool = std::string(commandFolder) + "/vidconvert";
        std::string command = (forRunning ? QuoteCommandWord(tool) : tool) + " -y -i \"" + name(sourcePath) + "\" ";
        command += Printf("-f mpeg1video -vcodec mpeg2video -b %u -r %s %s %s -qmin %d -qmax %d -qscale %d ",
                          static_cast<unsigned>(bitrate), frame.rate, sizeOptions.c_str(),
                          s_default_aspect[aspect ? 1 : 0], qmin, qmax, QscaleOf(bitrate));
        command += "\"" + name(m2vPath) + "\" ";
        // With no audio stream no AC-3 output is asked for. The project's AddPart points such a
        // part at the silence file instead.
        if (probe && probe->audio_count > 0)
            command += Printf("-f ac3 -ac 2 -r %s -ar 48000 -ab 128 ", frame.rate) + "\"" + name(ac3Path) + "\" ";
        if (endSeconds != 0) {
            const unsigned length = endSeconds - startSeconds;
            // The start is written as hours:minutes:seconds. For example, 3725 becomes 01:02:05,
            // followed by the length in seconds.
            command += Printf(" -ss \"%02u:%02u:%02u\" -t \"%u\" ", startSeconds / 3600, startSeconds / 60 % 60,
                              startSeconds % 60, length);
        }
        return command + "-@";
    };
    const std::string echo = build(false);
    // The limit is checked on the plain echo text, which can be shorter than the escaped command
    // that actually runs.
    if (echo.size() > kMaxConverterCommand) {
        printf("run in : MediaConvertor::Start -- the converter command for %s is longer than %zu characters.\n",
               sourcePath, kMaxConverterCommand);
        return false;
    }
    return StartTool(wxString::FromUTF8(echo), wxString::FromUTF8(build(true)));
}

void MediaConvertor::OnChildStdOutWrite(const wxString& line, int) {
    const wxScopedCharBuffer text = line.utf8_str();
    const size_t markerLength = strlen(s_time_pre);
    // Only lines that begin with the time marker count. For example, "|Time>>> 45.5" with a
    // 91-second duration reports 50.
    if (strncmp(text.data(), s_time_pre, markerLength) != 0) return;
    double seconds = 0;
    if (!ParseSeconds(text.data() + markerLength, &seconds)) return;
    const int duration = m_duration;
    // A zero duration would divide by zero, so such lines report nothing.
    if (!HasProgressCallback() || duration == 0) return;
    ReportProgress(static_cast<int>(100 * seconds / duration));
}

void MediaConvertor::OnChildStdErrWrite(const wxString&, int) {}
