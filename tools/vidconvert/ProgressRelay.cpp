#include "ProgressRelay.h"

#include <cstdio>

namespace {

bool ParseMicroseconds(const std::string& text, long long* value) {
    if (text.empty() || text.size() > 18) return false;
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    *value = v;
    return true;
}

}  // namespace

std::string ProgressRelay::Line(const std::string& line) {
    static const std::string timeKey = "out_time_us=";
    static const std::string endKey = "progress=";
    if (line.compare(0, timeKey.size(), timeKey) == 0) {
        long long us = 0;
        // "N/A" until the first packet is written; a negative time is the same.
        m_outTimeUs = ParseMicroseconds(line.substr(timeKey.size()), &us) ? us : -1;
        return std::string();
    }
    if (line.compare(0, endKey.size(), endKey) != 0) return std::string();
    const long long us = m_outTimeUs;
    m_outTimeUs = -1;
    if (us < 0 || us == m_reportedUs) return std::string();
    m_reportedUs = us;
    char text[64];
    snprintf(text, sizeof text, "|Time>>> %lld.%02lld", us / 1000000, (us % 1000000) / 10000);
    return text;
}
