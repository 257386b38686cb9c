#include "dvdMenuMpegCreate.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" {
#include <mjpegtools/yuv4mpeg.h>
}

#include "CommandSplit.h"
#include "CxImage.h"
#include "MenuPictureSource.h"
#include "YuvWriter.h"

dvdMenuMpegCreate::~dvdMenuMpegCreate() {
    EndChild();
    for (Source& s : m_sources) s.input->close(s.input);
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
    // The pixel shape that makes the frame a 4:3 picture, so mpeg2enc marks the stream 4:3.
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
    if (aborted()) return false;

    char echo[1024];
    snprintf(echo, sizeof echo, "\"%s/mpeg2enc\" -b 3000 -f 8 -a 2 -o \"%s\" < \"%s\"", commandFolder, m2vPath,
             yuvPath);
    // mpeg2enc reads the frames on its standard input. The DVD profile keeps the groups of
    // pictures within what a DVD player accepts.
    RedirectStdIn(wxString::FromUTF8(yuvPath));
    const std::string command = QuoteCommandWord(std::string(commandFolder) + "/mpeg2enc") +
                                " -b 3000 -f 8 -a 2 -o " + QuoteCommandWord(m2vPath);
    return StartTool(wxString::FromUTF8(echo), wxString::FromUTF8(command));
}
