#pragma once
// Turns one menu page into its MPEG-2 video: the page picture is painted once into a
// frame, the video buttons play their titles' pictures inside their rectangles, the
// frames go to a YUV4MPEG2 file and FFmpeg's MPEG-2 encoder encodes it.
//
// Generation thread: Open, AddVideo per video button, AddImage for the page, Generate,
// then WaitEnd and IsSucceed.
#include <atomic>
#include <string>
#include <vector>

#include "TitleFile.h"
#include "dvdAuthorHelpBaseClass.h"

class CxImage;
struct av_input_s;

struct MenuRate {
    int numerator;    // 25 or 30000
    int denominator;  // 1 or 1001
};

class dvdMenuMpegCreate : public dvdAuthorHelpBaseClass {
public:
    dvdMenuMpegCreate() = default;
    ~dvdMenuMpegCreate() override;

    // 0, or -1 when the frame cannot be made (odd or empty size).
    int Open(int width, int height, int seconds, MenuRate rate);
    // A video button showing `path` from (x0, y0) to (x1, y1), `startSeconds` into the file,
    // for `lengthSeconds` of the menu. A file that cannot be opened adds nothing.
    void AddVideo(const char* path, int x0, int y0, int x1, int y1, int startSeconds, int lengthSeconds);
    // Paints a still picture into the frame once; x1/y1 of 0 or less mean "to the edge".
    void AddImage(CxImage* image, int x0, int y0, int x1, int y1);
    // Writes the frames to `yuvPath` and starts the encoder (the bundle's `ffmpeg`) into
    // `m2vPath`. False when the frames cannot be written, the abort word was set, or the
    // encoder did not start. The picture sources are closed once the frames are written,
    // so a page is Generated once.
    bool Generate(const char* commandFolder, const char* yuvPath, const char* m2vPath, ToolProgressCallback callback,
                  void* userData, const std::atomic<int>* abort, const std::vector<TitleFile*>& titles);

    // The encoder's output is not used.
    void OnChildStdOutWrite(const wxString&, int) override {}
    void OnChildStdErrWrite(const wxString&, int) override {}
    using dvdAuthorHelpBaseClass::OnChildStdErrWrite;
    using dvdAuthorHelpBaseClass::OnChildStdOutWrite;
    // A stream the encoder finished gets the sequence end code, which FFmpeg leaves out
    // and mplex needs on a one-picture (still menu) stream; when it cannot be written the
    // step fails. Monitor thread, before the end is reported.
    void OnChildTerminate(int exitCode) override;

private:
    void CloseSources();

    struct Source {
        av_input_s* input;
        int lengthSeconds;
    };

    int m_width = 0;
    int m_height = 0;
    int m_seconds = 5;
    MenuRate m_rate{25, 1};
    std::vector<Source> m_sources;
    std::vector<unsigned char> m_frame;  // Y, then U and V of a quarter each
    std::string m_m2vPath;
};
