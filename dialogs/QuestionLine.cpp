/*
 * Lets a job thread put one question at a time to the main thread and block until it is answered,
 * while Stop releases every waiter for good. Ask claims the line, posts, then waits for an answer
 * or a stop.
 */
#include "QuestionLine.h"

int QuestionLine::Ask(const std::function<void()>& post, int whenStopped) {
    {
        std::unique_lock<std::mutex> lock(m_lock);
        // A second asker blocks here until the previous Ask has closed the line.
        m_changed.wait(lock, [this] { return m_stopped || !m_open; });
        if (m_stopped) return whenStopped;
        m_open = true;
        m_answered = false;
    }
    // Posted outside the lock: the main thread may answer before this thread waits, and
    // the answer is kept until it does.
    post();
    std::unique_lock<std::mutex> lock(m_lock);
    m_changed.wait(lock, [this] { return m_stopped || m_answered; });
    // A stop that arrives after the answer still wins, so the asker gets `whenStopped`.
    const int answer = m_answered && !m_stopped ? m_answer : whenStopped;
    m_open = false;
    m_answered = false;
    // Wakes any asker waiting at the first wait to open the line.
    m_changed.notify_all();
    return answer;
}

void QuestionLine::Answer(int answer) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_open || m_answered || m_stopped) return;
    m_answer = answer;
    m_answered = true;
    m_changed.notify_all();
}

void QuestionLine::Stop() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_stopped = true;
    m_changed.notify_all();
}

bool QuestionLine::Stopped() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_stopped;
}
