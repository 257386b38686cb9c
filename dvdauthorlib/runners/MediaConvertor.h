#pragma once
// Runs the converter vidconvert on one source title, or one kept segment of it, giving an
// MPEG-2 video stream (".m2v") and, when the probe record lists sound, an AC-3 stream
// (".ac3"). Turns the converter's "|Time>>> SECONDS" lines into percentages of the
// duration for the progress callback.
#include <atomic>

#include "av_probe.h"
#include "dvdAuthorHelpBaseClass.h"
#include "myStrings.h"

// Longest command the converter is given; a longer one is refused, never cut.
constexpr size_t kMaxConverterCommand = 1023;

class MediaConvertor : public dvdAuthorHelpBaseClass {
public:
    MediaConvertor(ToolProgressCallback callback, void* userData);
    ~MediaConvertor() override { EndChild(); }

    // The seconds that progress percentages refer to. The title pipeline sets it before
    // Start when it converts segments (their total); otherwise Start takes the probe's.
    void SetDuration(int seconds) { m_duration = seconds; }
    int GetDuration() const { return m_duration; }

    // Builds the converter's command, echoes it and starts it. `commandFolder`: the tools'
    // folder without a trailing slash, as it is (nothing escaped). Paths are UTF-8.
    // `probe` may be null (plain resize, no sound). `bitrate` in bits per second,
    // `aspect` 0 for 4:3, else 16:9. `startSeconds`/`endSeconds` 0 and 0 for the whole
    // title. False when the child did not start, and also, with a line on standard
    // output, for an empty or reversed segment or a command over kMaxConverterCommand.
    bool Start(const char* commandFolder, const char* sourcePath, const char* m2vPath, const char* ac3Path,
               VideoFormat format, const av_info_s* probe, int zoomMode, int bitrate, unsigned aspect, int qmin,
               int qmax, unsigned startSeconds, unsigned endSeconds);

    // The size, pad and crop options that fit the probe's first video picture into a
    // frame of `width` x `height` with the display aspect `aspect` (0: 4:3) under
    // `zoomMode`. Each option string begins and ends with a blank.
    static void calResize(int width, int height, const av_info_s* probe, int zoomMode, unsigned aspect,
                          mstring& out);

    // Parses progress lines; calls the callback with 100 x seconds / duration.
    void OnChildStdOutWrite(const wxString& line, int) override;
    void OnChildStdErrWrite(const wxString& line, int) override;
    using dvdAuthorHelpBaseClass::OnChildStdErrWrite;
    using dvdAuthorHelpBaseClass::OnChildStdOutWrite;

private:
    av_info_s m_probe;
    std::atomic<int> m_duration{0};
};
