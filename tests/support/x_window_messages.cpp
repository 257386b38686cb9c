/*
 * Measures how quickly an X window answers _NET_WM_PING and asks windows to close, all through
 * Xlib client messages. ProtocolMessage builds the WM_PROTOCOLS message every sender uses.
 * PingOnce and PingPair send pings and poll their own connection for the answers. WindowPingProbe
 * runs PingPair on its own thread, pairing each ping to the program's window with one to a control
 * window answered over a second connection. Stop joins that thread before handing back the
 * answers.
 */
#include "x_window_messages.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <poll.h>

#include <X11/Xlib.h>

namespace {

using Clock = std::chrono::steady_clock;

// A window may go away while it is messaged (the application quits): the default
// handler would end the test program over it.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The waiting loops match answers on l[0], the protocol atom, and l[1], the stamp. The window also
// travels in l[2].
XEvent ProtocolMessage(Display* display, Window window, const char* protocol, long stamp) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, protocol, False));
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = static_cast<long>(window);
    return event;
}

// The client answers by sending the ping back to the root window for the window
// manager's substructure masks; any one of them selected receives it.
Display* OpenForPings(const std::string& displayName) {
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display) return nullptr;
    XSetErrorHandler(IgnoreXError);
    // Selecting SubstructureNotifyMask on the root makes this connection one of the receivers of
    // answers sent to the root.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    return display;
}

// Sends one ping and waits for its answer; the milliseconds until it came (or until
// `stop` was set or `timeoutMs` passed).
double PingOnce(Display* display, Window window, long stamp, const std::atomic<bool>& stop, double timeoutMs) {
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    XEvent message = ProtocolMessage(display, window, "_NET_WM_PING", stamp);
    // With no event mask the message goes only to the client that owns the window.
    XSendEvent(display, window, False, NoEventMask, &message);
    XFlush(display);
    const Clock::time_point sent = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - sent).count(); };
    while (!stop && elapsed() < timeoutMs) {
        // Queued events are drained before waiting again, so an answer already read off the socket
        // is not left waiting.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == ping &&
                event.xclient.data.l[1] == stamp)
                return elapsed();
        }
        pollfd fd = {ConnectionNumber(display), POLLIN, 0};
        // Waits at most 10 ms for data, so stop and the timeout are checked at least that often.
        poll(&fd, 1, 10);
    }
    // On stop or timeout the result is the time already spent, which in the timeout case is at
    // least timeoutMs.
    return elapsed();
}

// Pings two windows at once and waits for both answers: their times in ms.
void PingPair(Display* display, Window first, Window second, long stamp, const std::atomic<bool>& stop,
              double* firstMs, double* secondMs) {
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    XEvent a = ProtocolMessage(display, first, "_NET_WM_PING", stamp);
    // The negated stamp tells the second window's answer apart from the first's on the same
    // connection. Run's stamps start at 1, so the two never coincide.
    XEvent b = ProtocolMessage(display, second, "_NET_WM_PING", -stamp);
    XSendEvent(display, first, False, NoEventMask, &a);
    XSendEvent(display, second, False, NoEventMask, &b);
    XFlush(display);
    const Clock::time_point sent = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - sent).count(); };
    *firstMs = *secondMs = -1;
    // -1 marks a time not yet measured, and the loop runs until both are measured or stop is set.
    while (!stop && (*firstMs < 0 || *secondMs < 0)) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != ClientMessage || static_cast<Atom>(event.xclient.data.l[0]) != ping) continue;
            // Only the first answer per stamp counts, and a late answer to an earlier ping carries
            // another stamp and is passed over.
            if (event.xclient.data.l[1] == stamp && *firstMs < 0) *firstMs = elapsed();
            if (event.xclient.data.l[1] == -stamp && *secondMs < 0) *secondMs = elapsed();
        }
        pollfd fd = {ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, 10);
    }
    // After a stop, a window that has not answered gets the time waited so far.
    if (*firstMs < 0) *firstMs = elapsed();
    if (*secondMs < 0) *secondMs = elapsed();
}

}  // namespace

bool SendCloseRequest(const std::string& displayName, const std::string& window) {
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display) return false;
    XSetErrorHandler(IgnoreXError);
    // The window is given as a decimal id, and stoul throws on text that is not a number.
    const Window target = std::stoul(window);
    XEvent event = ProtocolMessage(display, target, "WM_DELETE_WINDOW", CurrentTime);
    const bool sent = XSendEvent(display, target, False, NoEventMask, &event) != 0;
    // XSync sends the request and waits until the server has handled it, before the connection
    // closes.
    XSync(display, False);
    XCloseDisplay(display);
    return sent;
}

WindowPingProbe::WindowPingProbe(const std::string& display, const std::string& window, int periodMs) {
    // stoul runs before the thread exists, so a bad id throws with no thread started. The wait
    // below ends when Run sets m_started, when Run fails and sets m_stop, or after 5 seconds.
    m_thread = std::thread(&WindowPingProbe::Run, this, display, std::stoul(window), periodMs);
    // Started() tells the caller whether the connection opened.
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (!m_started && !m_stop && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

WindowPingProbe::~WindowPingProbe() { Stop(); }

std::vector<double> WindowPingProbe::Stop() {
    // Setting m_stop ends both the ping loop and the answering thread, and the join means
    // m_answers is complete before it is copied. When the destructor calls Stop a second time, the
    // join is skipped.
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    return m_answers;
}

void WindowPingProbe::Run(const std::string& displayName, unsigned long window, int periodMs) {
    Display* display = OpenForPings(displayName);
    Display* control = XOpenDisplay(displayName.c_str());
    // If either connection fails, the other is closed and m_stop is set, which ends the
    // constructor's wait with m_started still false.
    if (!display || !control) {
        if (display) XCloseDisplay(display);
        if (control) XCloseDisplay(control);
        m_stop = true;
        return;
    }
    // The control: a window of our own whose client does nothing but answer pings, on
    // its own thread. It is slowed by what slows the whole machine (other processes, the
    // X server), not by the program.
    const Window controlWindow = XCreateSimpleWindow(control, DefaultRootWindow(control), 0, 0, 1, 1, 0, 0, 0);
    XSync(control, False);
    // The lambda captures control by reference, so it is joined before that connection is closed
    // below.
    std::thread answering([&] {
        const Atom ping = XInternAtom(control, "_NET_WM_PING", False);
        while (!m_stop) {
            while (XPending(control) > 0) {
                XEvent event;
                XNextEvent(control, &event);
                if (event.type != ClientMessage || static_cast<Atom>(event.xclient.data.l[0]) != ping) continue;
                // The ping is sent to the root with substructure masks, as a client's answer is,
                // so the connection that selected SubstructureNotifyMask receives it.
                event.xclient.window = DefaultRootWindow(control);
                XSendEvent(control, DefaultRootWindow(control), False, SubstructureNotifyMask | SubstructureRedirectMask,
                           &event);
                XFlush(control);
            }
            pollfd fd = {ConnectionNumber(control), POLLIN, 0};
            poll(&fd, 1, 10);
        }
    });
    // m_first is the zero of m_sentAt and Now(), and it is set before m_started so that a caller
    // never sees an unset start.
    m_first = Clock::now();
    m_started = true;
    for (long stamp = 1; !m_stop; ++stamp) {
        const Clock::time_point sent = Clock::now();
        double programMs = 0, controlMs = 0;
        PingPair(display, window, controlWindow, stamp, m_stop, &programMs, &controlMs);
        // Subtracting the control's time removes the delay the whole machine adds. 120 ms for the
        // program and 100 ms for the control gives 20, and a control slower than the program gives
        // 0.
        m_answers.push_back(std::max(0.0, programMs - controlMs));
        // m_raw keeps the unadjusted time, which AnswersBetween returns when raw is true.
        m_raw.push_back(programMs);
        m_sentAt.push_back(std::chrono::duration<double>(sent - m_first).count());
        // With `>=`, a later ping that equals the longest takes over, so m_longestSentAt is the
        // send time of the last longest answer. On the first ping it is always set.
        if (m_answers.back() >= LongestAnswer(m_answers)) m_longestSentAt = m_sentAt.back();
        // Each ping is due periodMs after the previous send. If the answers took longer than that,
        // the next ping goes out at once.
        const Clock::time_point next = sent + std::chrono::milliseconds(periodMs);
        while (!m_stop && Clock::now() < next) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    answering.join();
    XDestroyWindow(control, controlWindow);
    XCloseDisplay(control);
    XCloseDisplay(display);
}

bool WindowAnswers(const std::string& displayName, const std::string& window, double seconds) {
    Display* display = OpenForPings(displayName);
    if (!display) return false;
    const std::atomic<bool> never{false};
    // Stamp 1 is enough, because this connection sends a single ping.
    const double ms = PingOnce(display, std::stoul(window), 1, never, seconds * 1000);
    if (getenv("MAVELIN_E2E_TRACE")) fprintf(stderr, "ping answered after %.0f ms\n", ms);
    XCloseDisplay(display);
    // A ping that ran to the timeout returns at least the limit, so only an answer in time yields
    // true.
    return ms < seconds * 1000;
}

double WindowPingProbe::Now() const { return std::chrono::duration<double>(Clock::now() - m_first).count(); }

std::vector<double> WindowPingProbe::AnswersBetween(double from, double to, bool raw) const {
    std::vector<double> found;
    const std::vector<double>& source = raw ? m_raw : m_answers;
    // Both bounds are seconds since m_first, with from included and to excluded. The loop stops at
    // the shorter of the two vectors.
    for (size_t i = 0; i < m_sentAt.size() && i < source.size(); ++i)
        if (m_sentAt[i] >= from && m_sentAt[i] < to) found.push_back(source[i]);
    return found;
}

double LongestAnswer(const std::vector<double>& answersMs) {
    // An empty list gives 0.
    return answersMs.empty() ? 0 : *std::max_element(answersMs.begin(), answersMs.end());
}

std::string AnswerSummary(const std::vector<double>& answersMs) {
    std::vector<double> sorted = answersMs;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double share) {
        // The index is share times the count, rounded down and capped at the last one. For 10
        // answers, 0.5 picks index 5 and 0.99 picks index 9.
        return sorted.empty() ? 0.0 : sorted[std::min(sorted.size() - 1, static_cast<size_t>(share * sorted.size()))];
    };
    // The line gives the count with the median, the 99th percentile and the longest answer, each
    // rounded to whole milliseconds.
    char line[160];
    snprintf(line, sizeof line, "%zu pings: median %.0f ms, 99th %.0f ms, longest %.0f ms", sorted.size(), at(0.5),
             at(0.99), LongestAnswer(answersMs));
    return line;
}
