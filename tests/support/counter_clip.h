#pragma once
// Clips whose pictures carry their own number, for tests that must see whether a picture
// was lost, repeated or moved on its way through the converter and the DVD tools. Picture n
// shows n as a row of black and white blocks along its top, a white square in its lower
// right corner while it flashes (pictures 0-4 of every flashEvery) and the sound beeps
// at 1 kHz at the same times. Pictures are 352 wide.
#include <string>
#include <vector>

struct ClipStandard {
    bool pal;
    const char* rate;       // for ffmpeg
    const char* rateText;   // for the converter's -r
    int height;
    int gop;
    int flashEvery;         // pictures between flashes, about ten seconds
    double framesPerSecond;
};
extern const ClipStandard kCounterPal;
extern const ClipStandard kCounterNtsc;

// A clip of `frames` pictures at `path`: an MPEG program stream for a name ending ".mpg"
// (as a camera or a recorder writes it), else MP4. False with ffmpeg's output in *log.
bool MakeCounterClip(const std::string& path, const ClipStandard& s, int frames, std::string* log);

struct CounterPicture {
    int counter = 0;
    bool flash = false;
};

// Every picture of a stream, decoded (through `scratch`), with the number and flash it shows.
std::vector<CounterPicture> ReadCounterPictures(const std::string& file, int height, const std::string& scratch);

// A test failure unless the pictures show first, first + 1, ... and are `count` in all.
void ExpectCountingFrom(const std::vector<CounterPicture>& pictures, int first, long long count);

// The converter's command for a title at half DVD width in low quality, `extra` words
// before its closing -@.
std::vector<std::string> CounterConvertCommand(const std::string& source, const std::string& m2v,
                                               const std::string& ac3, const ClipStandard& s,
                                               const std::vector<std::string>& extra = {});
