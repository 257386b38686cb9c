#pragma once
// Messages to a client's top-level window through the X server, as a window manager
// sends them: the close request of a title bar's close box, and the _NET_WM_PING that
// tells whether the client still answers its event loop. Xvfb runs no window manager,
// so tests send them themselves.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

// Asks the window to close (WM_DELETE_WINDOW), as a click on its close box does.
bool SendCloseRequest(const std::string& display, const std::string& window);

// True when the window answers a ping within `seconds`: its event loop runs again.
bool WindowAnswers(const std::string& display, const std::string& window, double seconds);

// Pings a window every `periodMs` from its own thread and its own connection and times
// each answer: an answer comes only while the client's event loop runs, so the longest
// time to an answer bounds the longest time the window was blocked (to within the
// period). Each ping goes at the same moment to a control window whose client only
// answers pings: the program's answer time less the control's is the program's own
// block, free of what a loaded machine adds to every client. A ping that is not
// answered before Stop counts with its time so far.
class WindowPingProbe {
public:
    WindowPingProbe(const std::string& display, const std::string& window, int periodMs = 100);
    ~WindowPingProbe();
    bool Started() const { return m_started; }
    // Ends the pinging; the program's blocks (answer time less the control's) in
    // milliseconds, in order.
    std::vector<double> Stop();
    // When the ping with the longest answer was sent, in seconds after the first one.
    double LongestSentAt() const { return m_longestSentAt; }
    // Seconds since the first ping, on the clock the next two use.
    double Now() const;
    // The blocks (ms) of the pings sent from `from` to `to` seconds, or with `raw` the
    // program's whole answer times; after Stop.
    std::vector<double> AnswersBetween(double from, double to, bool raw = false) const;

private:
    void Run(const std::string& display, unsigned long window, int periodMs);

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_started{false};
    std::vector<double> m_answers;
    std::vector<double> m_raw;     // the program's answer times
    std::vector<double> m_sentAt;  // seconds after the first ping, one per answer
    double m_longestSentAt = 0;
    std::chrono::steady_clock::time_point m_first = std::chrono::steady_clock::now();
    std::thread m_thread;
};

// The longest of the answer times, and a one-line summary for the test's log.
double LongestAnswer(const std::vector<double>& answersMs);
std::string AnswerSummary(const std::vector<double>& answersMs);
