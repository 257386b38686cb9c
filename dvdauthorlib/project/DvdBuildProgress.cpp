// Progress accounting of a build: tasks (conversion, menus, authoring) made of sub-tasks,
// reported to the sink as an overall and a current percentage.
#include "DvdBuild.h"
#include "ParallelProgress.h"

namespace {
// Caps only at 100; lower values, negatives included, pass through unchanged.
int Clamp(int value) { return value > 100 ? 100 : value; }
}  // namespace

// The previous task's weight is added to the base whatever it reported, so the overall gauge jumps
// to that task's end. With weights 30 then 50, the second call sets base 30 and total 30, and the
// current gauge restarts at 0.
void DvdBuild::newTask(int weight, const char* name) {
    std::lock_guard<std::mutex> hold(m_progressLock);
    m_taskBase += m_taskWeight;
    m_total = Clamp(m_taskBase);
    m_taskWeight = weight;
    m_subTaskBase = 0;
    m_subTaskWeight = 0;
    m_current = 0;
    if (m_sink) {
        m_sink->SetTaskInfo(name);
        m_sink->SetTotalPos(m_total);
        m_sink->SetCurrentPos(0);
    }
}

// Earlier sub-task weights add up to the new sub-task's starting point within the task.
void DvdBuild::newSubTask(int weight, const char* name) {
    std::lock_guard<std::mutex> hold(m_progressLock);
    const int oldTotal = m_total;
    m_subTaskBase += m_subTaskWeight;
    m_subTaskWeight = weight;
    m_current = Clamp(m_subTaskBase);
    // The task's share is scaled by the current percentage: base 30, weight 50 and current 40 give
    // 30 + 20 = 50.
    m_total = Clamp(static_cast<int>(m_taskBase + m_taskWeight * m_current / 100.0));
    if (m_total < oldTotal) m_total = oldTotal;
    if (m_sink) {
        m_sink->SetCurrentTaskInfo(name);
        m_sink->SetTotalPos(m_total);
        m_sink->SetCurrentPos(m_current);
    }
}

void DvdBuild::subProgress(int percent) {
    std::lock_guard<std::mutex> hold(m_progressLock);
    const int oldTotal = m_total;
    // The percentage fills only this sub-task's share. With weight 60 and base 40, a report of 50
    // gives current 30 + 40 = 70.
    m_current = Clamp(percent * m_subTaskWeight / 100 + m_subTaskBase);
    m_total = Clamp(static_cast<int>(m_taskBase + m_taskWeight * m_current / 100.0));
    // The overall gauge never moves back here; taskProgress alone may lower it.
    if (m_total < oldTotal) m_total = oldTotal;
    if (m_sink) {
        if (m_total != oldTotal) m_sink->SetTotalPos(m_total);
        m_sink->SetCurrentPos(m_current);
    }
}

// Sets the task's percentage directly, ignoring sub-task bases and weights.
void DvdBuild::taskProgress(int percent) {
    std::lock_guard<std::mutex> hold(m_progressLock);
    m_current = Clamp(percent);
    m_total = Clamp(static_cast<int>(m_taskBase + m_taskWeight * m_current / 100.0));
    if (m_sink) {
        m_sink->SetTotalPos(m_total);
        m_sink->SetCurrentPos(m_current);
    }
}

void DvdBuild::stepsProgress(int percent, const char* name) {
    std::lock_guard<std::mutex> hold(m_progressLock);
    const int oldTotal = m_total;
    m_current = Clamp(percent);
    m_total = Clamp(static_cast<int>(m_taskBase + m_taskWeight * m_current / 100.0));
    if (m_total < oldTotal) m_total = oldTotal;
    if (m_sink) {
        if (name) m_sink->SetCurrentTaskInfo(name);
        if (m_total != oldTotal) m_sink->SetTotalPos(m_total);
        m_sink->SetCurrentPos(m_current);
    }
}

void DvdBuild::allTaskEnd() {
    std::lock_guard<std::mutex> hold(m_progressLock);
    m_current = 100;
    // The sum of the three stage weights, not clamped to 100.
    m_total = m_menusWeight + m_conversionWeight + m_authoringWeight;
    if (m_sink) {
        m_sink->SetTotalPos(m_total);
        m_sink->SetCurrentPos(100);
    }
}

void CGenProgress::progress(int p, void* userData) {
    auto* record = static_cast<CGenProgress*>(userData);
    // Maps the tool's percentage into the record's share: offset 0 and scale 50 turn a report of
    // 60 into 30. Repeated values are dropped.
    const int value = static_cast<int>((p + record->offset) * record->scale / 100.0);
    if (value == record->last) return;
    record->last = value;
    // A record without a build, as in MultiplexPart, only keeps its last value and reports
    // nothing.
    if (!record->build) return;
    if (record->board)
        record->board->Report(record->step, value);
    else
        record->build->subProgress(value);
}
