#pragma once
// Turns ffmpeg's -progress output (blocks of key=value lines, each closed by a
// "progress=" line) into the converter's own progress lines: "|Time>>> SECONDS", the
// seconds of output written so far, one line per block in which they advanced.
#include <string>
#include <vector>

class ProgressRelay {
public:
    // One line of ffmpeg's progress output, without its end. Returns the line to print
    // (without its end) or an empty text.
    std::string Line(const std::string& line);

private:
    long long m_outTimeUs = -1;   // from the current block; -1 when not known
    long long m_reportedUs = -1;  // what the last printed line said
};

// The progress of a title converted in pieces side by side: every piece's ffmpeg reports
// the pictures it has encoded ("frame=" in each block); the line printed counts the
// pictures of all pieces together, as seconds at the output rate, and never goes back.
class PieceProgress {
public:
    PieceProgress(int pieces, double framesPerSecond);

    // One line of piece `piece`'s progress output. Returns the line to print or an empty text.
    std::string Line(int piece, const std::string& line);

private:
    std::vector<long long> m_frames;  // per piece, as its last block said
    double m_framesPerSecond;
    long long m_reportedHundredths = 0;
};
