#pragma once
// A generation sink for the benchmark that also finds out where a build spends its time:
// a sampling thread looks every few milliseconds at which child tools of this process
// run, and books the interval to the build's current task and those tools ("in process"
// when none runs, e.g. while the motion-menu frames are written).
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "IdvdGenerateSink.h"

class BuildTimeline : public IdvdGenerateSink {
public:
    BuildTimeline() = default;
    ~BuildTimeline();

    void Start();
    void Stop();
    // One line per task (in the order they ran) and tool, in seconds, largest first.
    void Print(FILE* out) const;

    void SetTaskInfo(const char* text) override;
    void SetTotalPos(int) override {}
    void SetCurrentTaskInfo(const char*) override {}
    void SetCurrentPos(int) override {}
    // A benchmark answers no question in the build's favour: both stop the build.
    int ShowMsgBoxYesNo(const char*) override { return SINK_ANSWER_NO; }
    int ShowMsgBoxRetryIgnoreCancel(const char*) override { return SINK_ANSWER_CANCEL; }

private:
    void Sample();

    mutable std::mutex m_lock;
    std::string m_task = "before the first task";
    std::vector<std::string> m_order;  // tasks as they started
    std::map<std::string, std::map<std::string, double>> m_seconds;  // task -> tools -> s
    std::atomic<bool> m_stop{false};
    std::thread m_sampler;
};
