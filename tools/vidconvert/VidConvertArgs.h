#pragma once
// The converter's command line, as the authoring engine writes it:
//   vidconvert [-ss START] -y -i SOURCE  {OUTPUT-OPTIONS... OUTPUT}...  [-ss START -t LENGTH] -@
// Output options stand before the output they belong to. -ss and -t apply to the source
// wherever they stand; -@ closes the line and has no other meaning.
#include <string>
#include <vector>

enum class OutputKind { Video, Audio };

struct ConvertOutput {
    OutputKind kind = OutputKind::Video;
    std::string path;

    // Video: -b (bits per second), -r (frame rate text), -s, -aspect, -q*, pads and crops.
    long long bitrate = 0;        // 0: not given
    std::string frameRate;        // as written; empty: not given
    int width = 0, height = 0;    // 0: not given
    int padTop = 0, padBottom = 0, padLeft = 0, padRight = 0;
    int cropTop = 0, cropBottom = 0, cropLeft = 0, cropRight = 0;
    std::string aspect;           // "4:3" or "16:9"; empty: not given
    int qmin = 0, qmax = 0, qscale = 0;  // 0: not given

    // Audio: -ac, -ar, -ab (kbit/s).
    int channels = 0, sampleRate = 0, audioKbits = 0;
};

struct ConvertRequest {
    bool overwrite = false;  // -y
    std::string source;      // -i
    std::string start;       // -ss, a time ffmpeg reads ("01:02:05", "75", "12.5")
    std::string length;      // -t, likewise
    std::vector<ConvertOutput> outputs;
};

// Parses argv[1..argc-1] (argv[0] is the program's name). True with *request filled, or
// false with a one-line reason in *error. Never throws, never reads anything but its input.
bool ParseConvertArgs(int argc, const char* const argv[], ConvertRequest* request, std::string* error);

// True for a time text ffmpeg accepts: [[HH:]MM:]SS[.fraction] with digits only.
bool IsTimeText(const std::string& text);
