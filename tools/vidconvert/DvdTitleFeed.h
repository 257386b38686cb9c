#pragma once
// A DVD title (a VTS_nn_0.IFO of an unencrypted VIDEO_TS folder) as ffmpeg's input. The
// sectors of the title's first program chain, the ones the media engine's title reader
// decodes, go to ffmpeg's standard input in cell order as one MPEG-2 program stream: ffmpeg
// decodes the original pictures and sound with their own time stamps, so nothing is decoded
// twice and sound stays with its pictures. A thread of its own writes the sectors; each is
// checked on the way, so a damaged or cut-short VOB fails the conversion instead of being
// passed on.
#include <atomic>
#include <string>
#include <thread>

#include "DvdChainSectors.h"
#include "FfmpegCommand.h"

// True for a source that names a DVD title: its name ends in ".ifo" in any case.
bool IsDvdTitlePath(const std::string& path);

class DvdTitleFeed {
public:
    DvdTitleFeed() = default;
    ~DvdTitleFeed();
    DvdTitleFeed(const DvdTitleFeed&) = delete;
    DvdTitleFeed& operator=(const DvdTitleFeed&) = delete;

    // Opens the title whose IFO is `ifo_path` and its VOB files beside it. False with a
    // one-line reason when the IFO cannot be read as a title set's, or a VOB is missing.
    bool Open(const std::string& ifo_path, std::string* error);

    // How ffmpeg reads the feed: a program stream on its standard input, with the title's
    // own first sound track (the one the title reader plays) as the sound to convert.
    FfmpegInput Input() const;

    // The title's playing time in seconds, from its cells' times in the IFO.
    double Seconds() const;

    // Starts the writing thread on `fd`, which the feed owns from now on and closes once the
    // title was written, a sector could not be, ffmpeg stopped reading or a stop was asked.
    bool Start(int fd, std::string* error);

    // Ends the writing at the next sector. Safe in a signal handler.
    void RequestStop() { m_stop.store(true); }

    // Waits for the thread. False with the reason when a sector could not be read or was
    // damaged; ffmpeg leaving early (its own result tells why) or a stop is no fault here.
    bool Finish(std::string* error);

private:
    void Write();
    bool WriteAll(const uint8_t* data, size_t size);

    std::string m_ifoPath;
    DvdChainSectors m_chain;
    int m_fd = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::string m_fault;  // set by the thread, read after it ended
};
