/*
 * Keeps each step's percentage and finished flag under one mutex. Report and Finish update them,
 * and Publish, which is only reached with the lock held, turns them into a weighted task
 * percentage for the callback. Finish also moves the named step past every leading finished step.
 */
#include "ParallelProgress.h"

#include <algorithm>

ParallelProgress::ParallelProgress(std::function<void(int, const char*)> show, std::vector<std::string> names,
                                   std::vector<int> weights)
    : m_show(std::move(show)),
      m_names(std::move(names)),
      m_weights(std::move(weights)),
      m_percent(m_names.size(), 0),
      m_finished(m_names.size(), false) {
    // Pads missing weights with 0 and drops surplus ones, so Publish can index a weight for every
    // step.
    m_weights.resize(m_names.size(), 0);
    std::lock_guard<std::mutex> hold(m_lock);
    Publish(m_names.empty() ? nullptr : m_names[0].c_str());
}

void ParallelProgress::Report(int step, int percent) {
    // A step outside the list is ignored before the lock is taken.
    if (step < 0 || static_cast<size_t>(step) >= m_names.size()) return;
    std::lock_guard<std::mutex> hold(m_lock);
    const int clamped = std::min(100, std::max(0, percent));
    // Progress only rises. For example, 40 after 50 is dropped, and a finished step keeps its 100.
    if (m_finished[step] || clamped <= m_percent[step]) return;
    m_percent[step] = clamped;
    Publish(nullptr);
}

void ParallelProgress::Finish(int step) {
    if (step < 0 || static_cast<size_t>(step) >= m_names.size()) return;
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_finished[step]) return;
    m_finished[step] = true;
    m_percent[step] = 100;
    // Steps that ended while an earlier one still ran are named as the line reaches them.
    while (m_named < m_names.size() && m_finished[m_named]) {
        ++m_named;
        if (m_named < m_names.size()) Publish(m_names[m_named].c_str());
    }
    // The percentage is published even when no new name was.
    Publish(nullptr);
}

void ParallelProgress::Publish(const char* name) {
    long sum = 0;
    // Weights 60 and 40 at 50% and 100% give 3000 + 4000 = 7000, and 7000 / 100 is 70. The minimum
    // caps weights that sum above 100.
    for (size_t i = 0; i < m_names.size(); ++i) sum += static_cast<long>(m_weights[i]) * m_percent[i];
    if (m_show) m_show(static_cast<int>(std::min(100L, sum / 100)), name);
}
