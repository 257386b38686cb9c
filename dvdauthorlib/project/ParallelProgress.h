#pragma once
// Progress of steps of one task that run side by side (title conversions, menu pages).
// The task's percentage is the weighted sum of every step's own progress. The
// current-step line names the steps one after another in list order, each once all steps
// before it have ended, so that it names a step still being worked on and every step
// exactly once, as when they ran one after another.
//
// Report and Finish may be called from any thread (the tools' reader threads, the
// build's threads); `show` is called under this object's lock, in order.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class ParallelProgress {
public:
    // `show(taskPercent, name)`: name is null when the line stays. `weights` are percent
    // of the task, one per step, in list order with `names`. Names the first step.
    ParallelProgress(std::function<void(int, const char*)> show, std::vector<std::string> names,
                     std::vector<int> weights);

    // The step's own progress, 0 to 100; a value lower than one already seen is ignored.
    void Report(int step, int percent);
    // The step has ended (done, failed or skipped): its whole weight counts.
    void Finish(int step);

private:
    void Publish(const char* name);

    std::mutex m_lock;
    std::function<void(int, const char*)> m_show;
    std::vector<std::string> m_names;
    std::vector<int> m_weights;
    std::vector<int> m_percent;
    std::vector<bool> m_finished;
    size_t m_named = 0;  // the step the line names
};
