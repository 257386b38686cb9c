#pragma once
// Our DVD title decoder: reads one title set of an unencrypted VIDEO_TS folder (its IFO
// through libdvdread, its VOB sectors from the files it is given) and hands out decoded
// pictures (YUV 4:2:0) and sound (16-bit stereo) in playing order, at the picture and
// sample rates the caller asked for.
//
// One object reads one title; several objects may read different titles at once, each
// on one thread at a time. Only GetTime may be called from another thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DvdDecoderOptions.h"

// The cell table of the title set: valid from a successful InitDec until EndDec.
struct DvdCellInfo {
    int32_t first_sector;  // sector numbers count from the start of the title's VOBs
    int32_t last_sector;
    double seconds;        // the cell's playing time
};
struct DvdProgramChainInfo {
    int32_t cell_count;
    const DvdCellInfo* cells;
};
struct DvdIfoInfo {
    int32_t pgc_count;
    const DvdProgramChainInfo* pgcs;
};

// A decoded picture: tightly packed planes (Y width x height, U and V a quarter each),
// valid until the next call on the reader.
struct DvdPicture {
    const uint8_t* planes[3];
    int width;
    int height;
};

// Results of InitDec.
enum DvdReaderResult {
    kDvdOk = 0,
    kDvdNoVobFiles = -1,      // no VOB file to read
    kDvdBadIfo = -2,          // the IFO cannot be read as a title set's IFO
    kDvdNoSuchChain = -3,     // the program chain asked for does not exist or has no cells
    kDvdNoPicture = -4,       // the title's first picture could not be decoded
    kDvdEncrypted = -5,       // the sectors are scrambled
    kDvdNoDecoder = -6,       // the media library lacks a decoder we need
};

// Display aspect codes of GetRatio.
enum DvdAspect { kDvdAspectUnknown = 0, kDvdAspect4x3 = 1, kDvdAspect16x9 = 2, kDvdAspect221x100 = 3 };

class DvdTitleReader {
public:
    DvdTitleReader();
    ~DvdTitleReader();
    DvdTitleReader(const DvdTitleReader&) = delete;
    DvdTitleReader& operator=(const DvdTitleReader&) = delete;

    // Pass mode 1 (the only one): pictures and sound. False for any other mode.
    bool SetPass(int mode);

    // Opens the title set of `ifo_path` over `vob_files` (in order; their sectors are
    // numbered as one run) and decodes up to the first picture of the options' program
    // chain. kDvdOk with *width and *height set, else a DvdReaderResult below 0 and the
    // reader stays closed. Honoured options: pgc, track, downsampling, out_frame_rate,
    // volume; the others are accepted and change nothing.
    int InitDec(const std::string& ifo_path, const std::vector<std::string>& vob_files,
                const DvdDecoderOptions& options, int* width, int* height);

    // Sample rate of the sound handed out, in Hz.
    int GetSampleFrequency() const;
    // A DvdAspect code.
    int GetRatio() const;

    // The next picture and/or the sound decoded with it. True when at least one of them
    // was delivered (the other is cleared: null planes or a null sample pointer);
    // false at the end of the title or when nothing more can be read. `sample_count`
    // counts 16-bit values (two per stereo frame).
    bool GetFrameData(DvdPicture* picture, const int16_t** samples, int* sample_count);

    // Seconds from the start of the program chain to the picture (or sound, when the
    // title has no pictures) last handed out. Any thread.
    double GetTime() const { return m_time.load(); }

    // Goes on reading from the first VOBU at or after `sector` (in the program chain's
    // cells). False when the sector lies outside them or the reader is closed.
    bool Seek(int32_t sector);

    // Where reading stands in the program chain: grows as sectors are read, so a value
    // above an earlier one means reading moved forward. -1 while closed.
    int64_t ChainPosition() const;
    // True once every sector of the chain's last cell was read: the title's normal end,
    // as opposed to a read fault.
    bool ReachedChainEnd() const;

    // Drops every decoded and half-decoded item so that reading can start afresh after a
    // read fault; the position stays where it was. False when the reader is closed.
    bool ReInit();

    // Closes the title; the reader may be initialised again.
    void EndDec();

    // The cell table, null while closed.
    const DvdIfoInfo* IfoInfo() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
    std::atomic<double> m_time{0};
};
