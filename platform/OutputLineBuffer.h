#pragma once
// Cuts a child's output stream into lines as it arrives in pieces. A line ends at a
// line feed, a carriage return, or a carriage return followed by a line feed (also when
// the two arrive in different pieces); the end is not part of the line.
#include <functional>
#include <string>

class OutputLineBuffer {
public:
    using LineSink = std::function<void(const std::string& line)>;

    // Calls `sink` once per complete line in `data`, in order. Empty lines are reported.
    void Feed(const char* data, size_t size, const LineSink& sink);
    // At end of stream: reports a last line that had no end, if any.
    void Finish(const LineSink& sink);

private:
    std::string m_partial;
    bool m_afterCarriageReturn = false;
};
