/*
 * Feed keeps the unfinished line and whether the last byte was a carriage return between calls, so
 * a CR and LF split across pieces end one line; Finish flushes that line and resets both.
 */
#include "OutputLineBuffer.h"

void OutputLineBuffer::Feed(const char* data, size_t size, const LineSink& sink) {
    for (size_t i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == '\n' && m_afterCarriageReturn) {
            m_afterCarriageReturn = false;
            continue;
        }
        m_afterCarriageReturn = (c == '\r');
        if (c == '\n' || c == '\r') {
            sink(m_partial);
            m_partial.clear();
        } else {
            m_partial += c;
        }
    }
}

void OutputLineBuffer::Finish(const LineSink& sink) {
    if (!m_partial.empty()) sink(m_partial);
    m_partial.clear();
    m_afterCarriageReturn = false;
}
