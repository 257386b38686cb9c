/*
 * Each job runs on its own thread, which queues its id under the lock when it ends. WaitOne takes
 * ids in that order and joins the thread, so the map holds only threads not yet collected.
 */
#include "ParallelJobs.h"

#include <algorithm>

#include <sched.h>

ParallelJobs::~ParallelJobs() { WaitAll(); }

void ParallelJobs::Start(int id, std::function<void()> job) {
    m_threads[id] = std::thread([this, id, job = std::move(job)] {
        job();
        std::lock_guard<std::mutex> hold(m_lock);
        m_finished.push_back(id);
        m_ended.notify_all();
    });
}

int ParallelJobs::WaitOne() {
    // Ended but uncollected jobs keep their map entry, so their ids are still returned.
    if (m_threads.empty()) return -1;
    int id;
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_ended.wait(hold, [this] { return !m_finished.empty(); });
        id = m_finished.front();
        m_finished.pop_front();
    }
    auto it = m_threads.find(id);
    it->second.join();
    m_threads.erase(it);
    return id;
}

void ParallelJobs::WaitAll() {
    while (WaitOne() != -1) {
    }
}

int ParallelJobs::SlotsForMachine() {
    // The cores this process may run on (a pinned build gets fewer than the machine has).
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0
                          ? CPU_COUNT(&allowed)
                          : static_cast<int>(std::thread::hardware_concurrency());
    // Eight allowed cores give 4; two or three give 2.
    return std::max(2, cores / 2);
}
