#pragma once
// One question at a time from a job's thread to the user, and its one answer.
//
// The job's thread asks and waits; the main thread, which alone may show the question,
// answers once. A stop answers the open question and every later one at once with the
// asker's stop value: the main thread may be waiting for the job to end, and then no
// answer would ever come. A second asker waits until the open question is answered.
#include <condition_variable>
#include <functional>
#include <mutex>

class QuestionLine {
public:
    // Job thread. Opens a question, calls `post` (which hands it to the main thread) and
    // returns the answer; returns `whenStopped` without posting anything once Stop was
    // called, and as soon as Stop is called while it waits.
    int Ask(const std::function<void()>& post, int whenStopped);
    // Main thread: the answer to the open question. Dropped when no question is open (it
    // was stopped, or answered already).
    void Answer(int answer);
    // Any thread: ends the open question's wait and every later one. For good.
    void Stop();
    bool Stopped() const;

private:
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_open = false;      // a question is out and has no answer yet
    bool m_answered = false;  // the open question's answer is in m_answer
    int m_answer = 0;
    bool m_stopped = false;
};
