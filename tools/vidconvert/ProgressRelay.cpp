/*
 * Reads ffmpeg's progress lines and turns them into "|Time>>>" lines. ProgressRelay keeps the
 * current block's out_time_us and prints it when the block's "progress=" line arrives, but only if
 * it changed. PieceProgress keeps each piece's highest frame count and, at each "progress=" line,
 * prints their sum as seconds whenever it grew. Both parse with ParseCount and format with
 * TimeLine.
 */
#include "ProgressRelay.h"

#include <cstdio>

namespace {

// A count of digits only (microseconds, pictures).
bool ParseCount(const std::string& text, long long* value) {
    // At most 18 digits, so v * 10 + 9 cannot overflow a long long.
    if (text.empty() || text.size() > 18) return false;
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    *value = v;
    return true;
}

// 12345 hundredths gives "|Time>>> 123.45".
std::string TimeLine(long long hundredths) {
    char text[64];
    snprintf(text, sizeof text, "|Time>>> %lld.%02lld", hundredths / 100, hundredths % 100);
    return text;
}

}  // namespace

std::string ProgressRelay::Line(const std::string& line) {
    static const std::string timeKey = "out_time_us=";
    static const std::string endKey = "progress=";
    if (line.compare(0, timeKey.size(), timeKey) == 0) {
        long long us = 0;
        // "N/A" until the first packet is written; a negative time is the same.
        m_outTimeUs = ParseCount(line.substr(timeKey.size()), &us) ? us : -1;
        return std::string();
    }
    if (line.compare(0, endKey.size(), endKey) != 0) return std::string();
    // The block's time is used once and cleared, so a block without out_time_us prints nothing,
    // and a repeated time is not printed again.
    const long long us = m_outTimeUs;
    m_outTimeUs = -1;
    if (us < 0 || us == m_reportedUs) return std::string();
    m_reportedUs = us;
    // Microseconds are truncated to hundredths: 1234567 gives "1.23".
    return TimeLine(us / 10000);
}

PieceProgress::PieceProgress(int pieces, double framesPerSecond)
    : m_frames(static_cast<size_t>(pieces > 0 ? pieces : 1), 0), m_framesPerSecond(framesPerSecond) {}

std::string PieceProgress::Line(int piece, const std::string& line) {
    static const std::string frameKey = "frame=";
    static const std::string endKey = "progress=";
    // Drops lines from pieces outside the range, such as the sound job's -1.
    if (piece < 0 || piece >= static_cast<int>(m_frames.size())) return std::string();
    if (line.compare(0, frameKey.size(), frameKey) == 0) {
        long long frames = 0;
        // A piece's count only grows; a line it cannot be read from changes nothing.
        if (ParseCount(line.substr(frameKey.size()), &frames) && frames > m_frames[piece])
            m_frames[piece] = frames;
        return std::string();
    }
    if (line.compare(0, endKey.size(), endKey) != 0) return std::string();
    long long total = 0;
    for (long long frames : m_frames) total += frames;
    // 3000 pictures in all at 25 a second give 12000 hundredths ("120.00"); at 30000/1001 they
    // give 10010 ("100.10").
    const long long hundredths = static_cast<long long>(total * 100 / m_framesPerSecond);
    if (hundredths <= m_reportedHundredths) return std::string();
    m_reportedHundredths = hundredths;
    return TimeLine(hundredths);
}
