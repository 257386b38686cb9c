// Progress of steps that run side by side: the gauge never goes back, and the current-step
// line names every step once, in list order, each while it is still being worked on.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ParallelProgress.h"

namespace {

struct Event {
    char kind;  // 'r' report, 'f' finish
    int step;
    int percent;
};

struct OrderCase {
    const char* name;
    std::vector<Event> events;
    std::vector<std::string> names;  // as the line shows them
};

const OrderCase kOrders[] = {
    {"InOrder", {{'f', 0, 0}, {'f', 1, 0}, {'f', 2, 0}}, {"a", "b", "c"}},
    // The last step ends first: the line stays on the first until it ends, then passes
    // the others in order.
    {"LastEndsFirst", {{'r', 2, 50}, {'f', 2, 0}, {'r', 0, 40}, {'f', 0, 0}, {'f', 1, 0}}, {"a", "b", "c"}},
    {"MiddleEndsFirst", {{'f', 1, 0}, {'f', 0, 0}, {'f', 2, 0}}, {"a", "b", "c"}},
    {"FinishedTwice", {{'f', 0, 0}, {'f', 0, 0}, {'f', 2, 0}, {'f', 1, 0}}, {"a", "b", "c"}},
};

class ParallelProgressOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(ParallelProgressOrder, NamesEveryStepOnceInListOrderAndNeverGoesBack) {
    std::vector<std::string> shown;
    std::vector<int> percents;
    ParallelProgress board(
        [&](int percent, const char* name) {
            if (name) shown.push_back(name);
            percents.push_back(percent);
        },
        {"a", "b", "c"}, {50, 30, 20});
    for (const Event& e : GetParam().events) {
        if (e.kind == 'r')
            board.Report(e.step, e.percent);
        else
            board.Finish(e.step);
    }
    EXPECT_EQ(GetParam().names, shown);
    for (size_t i = 1; i < percents.size(); ++i) EXPECT_LE(percents[i - 1], percents[i]) << "at " << i;
    EXPECT_EQ(100, percents.back());
}

INSTANTIATE_TEST_SUITE_P(Orders, ParallelProgressOrder, testing::ValuesIn(kOrders),
                         [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// A tool's progress is weighted by its step's share; a lower report than one seen (a
// tool restarting its count) does not move the gauge back.
TEST(ParallelProgress, WeightsTheStepsAndIgnoresStepsBackwards) {
    std::vector<int> percents;
    ParallelProgress board([&](int percent, const char*) { percents.push_back(percent); }, {"a", "b"}, {80, 20});
    board.Report(0, 50);
    EXPECT_EQ(40, percents.back());
    board.Report(1, 50);
    EXPECT_EQ(50, percents.back());
    const size_t before = percents.size();
    board.Report(0, 10);
    board.Report(7, 90);  // no such step
    EXPECT_EQ(before, percents.size());
}

// Reports come from several tools' reader threads at once.
TEST(ParallelProgress, ReportsFromManyThreadsEndAtTheWhole) {
    std::vector<int> percents;
    ParallelProgress board([&](int percent, const char*) { percents.push_back(percent); }, {"a", "b", "c", "d"},
                           {25, 25, 25, 25});
    std::vector<std::thread> tools;
    for (int step = 0; step < 4; ++step)
        tools.emplace_back([&board, step] {
            for (int p = 0; p <= 100; ++p) board.Report(step, p);
            board.Finish(step);
        });
    for (std::thread& t : tools) t.join();
    for (size_t i = 1; i < percents.size(); ++i) ASSERT_LE(percents[i - 1], percents[i]);
    EXPECT_EQ(100, percents.back());
}

}  // namespace
