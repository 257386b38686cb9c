#pragma once
// A generation sink for tests: records what a build reports and answers its questions
// from prepared lists (then with a default). Safe to call from the tools' reader threads.
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "IdvdGenerateSink.h"

class RecordingSink : public IdvdGenerateSink {
public:
    void SetTaskInfo(const char* text) override {
        record("task", text);
        if (onName) onName("task", text ? text : "");
    }
    void SetTotalPos(int p) override {
        std::lock_guard<std::mutex> l(m_lock);
        totals.push_back(p);
    }
    void SetCurrentTaskInfo(const char* text) override {
        record("subtask", text);
        if (onName) onName("subtask", text ? text : "");
    }
    void SetCurrentPos(int p) override {
        std::lock_guard<std::mutex> l(m_lock);
        currents.push_back(p);
    }
    int ShowMsgBoxYesNo(const char* text) override { return answer("yesno", text, yesNo, SINK_ANSWER_NO); }
    int ShowMsgBoxRetryIgnoreCancel(const char* text) override {
        return answer("retry", text, retryIgnoreCancel, SINK_ANSWER_CANCEL);
    }

    std::vector<std::string> eventsOf(const std::string& kind) {
        std::lock_guard<std::mutex> l(m_lock);
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.first == kind) out.push_back(e.second);
        return out;
    }

    // Whether a current position was reported yet; any thread, while a build reports.
    bool AnyCurrent() {
        std::lock_guard<std::mutex> l(m_lock);
        return !currents.empty();
    }

    std::deque<int> yesNo;
    std::deque<int> retryIgnoreCancel;
    std::vector<std::pair<std::string, std::string>> events;
    std::vector<int> totals, currents;
    // Runs on the generation thread when a question is asked, before it is answered.
    std::function<void(const std::string& kind)> onQuestion;
    // Runs on the reporting thread after a task or sub-task name was recorded, with the
    // kind ("task", "subtask") and the text.
    std::function<void(const std::string& kind, const std::string& text)> onName;

private:
    void record(const char* kind, const char* text) {
        std::lock_guard<std::mutex> l(m_lock);
        events.emplace_back(kind, text ? text : "");
    }
    int answer(const char* kind, const char* text, std::deque<int>& answers, int fallback) {
        record(kind, text);
        if (onQuestion) onQuestion(kind);
        std::lock_guard<std::mutex> l(m_lock);
        if (answers.empty()) return fallback;
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    std::mutex m_lock;
};
