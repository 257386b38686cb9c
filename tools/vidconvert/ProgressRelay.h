#pragma once
// Turns ffmpeg's -progress output (blocks of key=value lines, each closed by a
// "progress=" line) into the converter's own progress lines: "|Time>>> SECONDS", the
// seconds of output written so far, one line per block in which they advanced.
#include <string>

class ProgressRelay {
public:
    // One line of ffmpeg's progress output, without its end. Returns the line to print
    // (without its end) or an empty text.
    std::string Line(const std::string& line);

private:
    long long m_outTimeUs = -1;   // from the current block; -1 when not known
    long long m_reportedUs = -1;  // what the last printed line said
};
