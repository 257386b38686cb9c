#pragma once
// Runs jobs side by side, each on a thread of its own, for a build's steps that may
// overlap (title conversions, menu pages). The owner's thread starts the jobs, decides
// how many run at once, and collects them as they end.
//
// Owner's thread only: Start, WaitOne, Running, WaitAll. A job runs on its own thread
// and must not call back into this object.
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

class ParallelJobs {
public:
    ParallelJobs() = default;
    // Waits for every job still running.
    ~ParallelJobs();
    ParallelJobs(const ParallelJobs&) = delete;
    ParallelJobs& operator=(const ParallelJobs&) = delete;

    // Starts `job` on a new thread; `id` names it to WaitOne (distinct among running jobs).
    void Start(int id, std::function<void()> job);
    // Waits until a job has ended and returns its id, or -1 at once when none runs.
    int WaitOne();
    int Running() const { return static_cast<int>(m_threads.size()); }
    void WaitAll();

    // How many conversions or pages suit this machine at once: half the cores this process
    // may use (a converter keeps about two busy), at least two, so that one slow title
    // never holds up the others.
    static int SlotsForMachine();

private:
    std::mutex m_lock;
    std::condition_variable m_ended;
    std::deque<int> m_finished;  // ids of jobs that ended and were not collected
    std::map<int, std::thread> m_threads;
};
