#include "dvdMenuMpegCreate.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" {
#include <mjpegtools/yuv4mpeg.h>
}

#include "CommandSplit.h"
#include "CxImage.h"
#include "MenuPictureSource.h"
#include "YuvWriter.h"

dvdMenuMpegCreate::~dvdMenuMpegCreate() {
    EndChild();
    CloseSources();
}

void dvdMenuMpegCreate::CloseSources() {
    for (Source& s : m_sources) s.input->close(s.input);
    m_sources.clear();
}

int dvdMenuMpegCreate::Open(int width, int height, int seconds, MenuRate rate) {
    if (width <= 0 || height <= 0 || width % 2 || height % 2) return -1;
    m_width = width;
    m_height = height;
    m_seconds = seconds;
    m_rate = rate;
    const size_t luma = static_cast<size_t>(width) * height;
    m_frame.assign(luma + luma / 2, 0);
    // Black until a picture is painted: luma 16, chroma 128.
    std::fill(m_frame.begin(), m_frame.begin() + luma, 16);
    std::fill(m_frame.begin() + luma, m_frame.end(), 128);
    return 0;
}

static YuvPicture PictureOf(std::vector<unsigned char>& frame, int width, int height) {
    const size_t luma = static_cast<size_t>(width) * height;
    return YuvPicture{{frame.data(), frame.data() + luma, frame.data() + luma + luma / 4},
                      {width, width / 2, width / 2}};
}

void dvdMenuMpegCreate::AddVideo(const char* path, int x0, int y0, int x1, int y1, int startSeconds,
                                 int lengthSeconds) {
    av_input_s* input = video_input_open_file(path);
    if (!input) return;
    const int left = x0 + x0 % 2;
    const int top = y0 + y0 % 2;
    const int width = x1 - x1 % 2 - left;
    const int height = y1 - y1 % 2 - top;
    input->start = startSeconds;
    input->set_position(input, m_width, m_height, left, top, width, height);
    if (startSeconds != 0 && input->set_seek) input->set_seek(input, static_cast<unsigned>(startSeconds));
    m_sources.push_back({input, lengthSeconds});
}

void dvdMenuMpegCreate::AddImage(CxImage* image, int x0, int y0, int x1, int y1) {
    if (!image || m_frame.empty()) return;
    uint8_t* jpeg = nullptr;
    long size = 0;
    if (!image->Encode(jpeg, size, KIT_FORMAT_JPG) || !jpeg) return;
    av_input_s* still = jpeg_open_data(jpeg, static_cast<int>(size));
    free(jpeg);
    if (!still) return;
    still->set_position(still, m_width, m_height, x0, y0, x1 > 0 ? x1 - x0 : x1, y1 > 0 ? y1 - y0 : y1);
    YuvPicture picture = PictureOf(m_frame, m_width, m_height);
    still->draw_picture(still, &picture);
    still->close(still);
}

bool dvdMenuMpegCreate::Generate(const char* commandFolder, const char* yuvPath, const char* m2vPath,
                                 ToolProgressCallback callback, void* userData, const std::atomic<int>* abort,
                                 const std::vector<TitleFile*>& /*titles*/) {
    if (m_frame.empty()) return false;
    y4m_stream_info_t description;
    y4m_init_stream_info(&description);
    y4m_si_set_width(&description, m_width);
    y4m_si_set_height(&description, m_height);
    y4m_si_set_framerate(&description, y4m_ratio_t{m_rate.numerator, m_rate.denominator});
    y4m_si_set_interlace(&description, Y4M_ILACE_TOP_FIRST);
    // The pixel shape that makes the frame a 4:3 picture.
    y4m_si_set_sampleaspect(&description, m_height == 576 ? y4m_sar_PAL_CCIR601 : y4m_sar_NTSC_CCIR601);
    const int started = generate_YUV_start(&description, yuvPath);
    y4m_fini_stream_info(&description);
    if (started != 0) {
        printf("dvdMenuMpegCreate::Generate error!");
        return false;
    }
    const long long total = m_seconds ? static_cast<long long>(m_seconds) * m_rate.numerator * m_rate.denominator : 1;
    YuvPicture picture = PictureOf(m_frame, m_width, m_height);
    const size_t luma = static_cast<size_t>(m_width) * m_height;
    const auto aborted = [abort] { return abort && *abort != 0; };
    for (long long t = 0; t < static_cast<long long>(m_rate.numerator) * m_seconds + 1 && !aborted();
         t += m_rate.denominator) {
        for (Source& s : m_sources) {
            if (static_cast<long long>(s.lengthSeconds) * m_rate.numerator + 1 >= t) s.input->draw_picture(s.input, &picture);
        }
        generate_YUV_put_frame(m_frame.data(), m_frame.data() + luma, m_frame.data() + luma * 5 / 4);
        if (callback) callback(static_cast<int>(t * 100 * m_rate.denominator / total), userData);
    }
    generate_YUV_end();
    // The decoders and the frame are not needed by the encoder: a build keeps every page's
    // runner until it ends, so holding them would grow the process with each page.
    CloseSources();
    std::vector<unsigned char>().swap(m_frame);
    if (aborted()) return false;

    // FFmpeg's MPEG-2 encoder reads the frames on its standard input; every setting keeps the
    // stream a DVD menu: Main profile at Main level, closed groups of at most 15 (PAL) or 18
    // (NTSC) pictures with no extra ones at scene cuts, peak rate and buffer within the DVD
    // limits, and the menu's 4:3 display. The peak leaves room for the menu's sound and the
    // packs' headers inside the page's mux rate (9,000 kbit/s), so moving buttons showing
    // detailed footage never make the multiplexer under-run; the buffer starts half full, so
    // that the first picture arrives in time too. The output name is marked as a file so a name
    // with a colon is never taken for a protocol.
    const bool pal = m_rate.numerator == 25;
    const std::vector<std::string> words = {std::string(commandFolder) + "/ffmpeg", "-hide_banner", "-nostdin",
                                            "-loglevel", "error", "-y", "-f", "yuv4mpegpipe", "-i", "pipe:0", "-an",
                                            "-c:v", "mpeg2video", "-profile:v", "4", "-level:v", "8", "-g",
                                            pal ? "15" : "18", "-bf", "2", "-flags", "+cgop", "-sc_threshold",
                                            "1000000000", "-b:v", "3000k", "-maxrate", "8000k", "-bufsize",
                                            "1835008", "-rc_init_occupancy", "917504", "-aspect", "4:3", "-pix_fmt", "yuv420p", "-f", "mpeg2video",
                                            std::string("file:") + m2vPath};
    std::string echo, command;
    for (const std::string& word : words) {
        const bool blank = word.find(' ') != std::string::npos;
        echo += (echo.empty() ? "" : " ") + (blank ? "\"" + word + "\"" : word);
        command += (command.empty() ? "" : " ") + QuoteCommandWord(word);
    }
    echo += std::string(" < \"") + yuvPath + "\"";
    RedirectStdIn(wxString::FromUTF8(yuvPath));
    m_m2vPath = m2vPath;
    return StartTool(wxString::FromUTF8(echo.c_str()), wxString::FromUTF8(command.c_str()));
}

void dvdMenuMpegCreate::OnChildTerminate(int exitCode) {
    if (exitCode == 0) {
        static const unsigned char kSequenceEnd[4] = {0x00, 0x00, 0x01, 0xB7};
        FILE* stream = fopen(m_m2vPath.c_str(), "ab");
        const bool written = stream && fwrite(kSequenceEnd, 1, sizeof kSequenceEnd, stream) == sizeof kSequenceEnd;
        if ((stream && fclose(stream) != 0) || !written) exitCode = 1;
    }
    dvdAuthorHelpBaseClass::OnChildTerminate(exitCode);
}
