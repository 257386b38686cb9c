#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "QuestionLine.h"

namespace {

constexpr int kStopped = -1;

// Waits (bounded) until `done` holds; a hang shows as a failed expectation, not a stuck run.
template <class F>
bool Eventually(F done) {
    for (int i = 0; i < 5000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

}  // namespace

// What an asker gets back for each way its question can end.
TEST(QuestionLine, EachWayAQuestionEndsGivesItsAnswer) {
    struct Case {
        const char* name;
        bool stopBefore;        // the line was stopped before the question
        bool answerInPost;      // the main thread answers before the asker waits
        bool answerLater;       // the main thread answers while the asker waits
        bool stopWhileWaiting;  // the line is stopped while the asker waits
        int expected;
        int posts;
    } cases[] = {
        {"answered at once", false, true, false, false, 7, 1},
        {"answered while waiting", false, false, true, false, 7, 1},
        {"stopped while waiting", false, false, false, true, kStopped, 1},
        {"stopped before", true, false, false, false, kStopped, 0},
    };
    for (const Case& c : cases) {
        QuestionLine line;
        if (c.stopBefore) line.Stop();
        std::atomic<int> posts{0};
        auto asked = std::async(std::launch::async, [&] {
            return line.Ask(
                [&] {
                    ++posts;
                    if (c.answerInPost) line.Answer(7);
                },
                kStopped);
        });
        if (c.answerLater || c.stopWhileWaiting) {
            ASSERT_TRUE(Eventually([&] { return posts.load() == 1; })) << c.name;
            EXPECT_EQ(std::future_status::timeout, asked.wait_for(std::chrono::milliseconds(20))) << c.name;
            if (c.answerLater) line.Answer(7);
            if (c.stopWhileWaiting) line.Stop();
        }
        ASSERT_EQ(std::future_status::ready, asked.wait_for(std::chrono::seconds(5))) << c.name;
        EXPECT_EQ(c.expected, asked.get()) << c.name;
        EXPECT_EQ(c.posts, posts.load()) << c.name;
        EXPECT_EQ(c.stopBefore || c.stopWhileWaiting, line.Stopped()) << c.name;
    }
}

// An answer that comes when no question is open (late, or twice) must not answer the
// next question.
TEST(QuestionLine, AnAnswerWithNoOpenQuestionIsDropped) {
    QuestionLine line;
    line.Answer(1);
    int first = 0;
    std::thread asker([&] {
        first = line.Ask(
            [&] {
                line.Answer(2);
                line.Answer(3);
            },
            kStopped);
    });
    asker.join();
    EXPECT_EQ(2, first);
    auto second = std::async(std::launch::async, [&] { return line.Ask([] {}, kStopped); });
    EXPECT_EQ(std::future_status::timeout, second.wait_for(std::chrono::milliseconds(50)))
        << "no stale answer waits for the next question";
    line.Answer(4);
    EXPECT_EQ(4, second.get());
}

// Two threads ask the same line: the first question is out, the second asker waits.
class TwoAskers : public testing::Test {
protected:
    void SetUp() override {
        first = std::async(std::launch::async, [this] { return Ask(); });
        ASSERT_TRUE(Eventually([this] { return out.load() == 1; }));
        second = std::async(std::launch::async, [this] { return Ask(); });
    }
    // A failed expectation must not leave an asker waiting for the futures to end.
    void TearDown() override { line.Stop(); }
    int Ask() { return line.Ask([this] { ++out; }, kStopped); }

    QuestionLine line;
    std::atomic<int> out{0};  // questions posted
    std::future<int> first, second;
};

// The second question goes out only once the first is answered, and each asker gets its
// own answer.
TEST_F(TwoAskers, TheSecondAskerWaitsForTheFirstAnswer) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(1, out.load()) << "one question at a time";
    line.Answer(10);
    ASSERT_TRUE(Eventually([this] { return out.load() == 2; }));
    line.Answer(20);
    const int a = first.get(), b = second.get();
    EXPECT_EQ(30, a + b);
    EXPECT_NE(a, b);
}

// A stop also frees an asker that waits for its turn.
TEST_F(TwoAskers, AStopFreesBoth) {
    line.Stop();
    ASSERT_EQ(std::future_status::ready, first.wait_for(std::chrono::seconds(5)));
    ASSERT_EQ(std::future_status::ready, second.wait_for(std::chrono::seconds(5)));
    EXPECT_EQ(kStopped, first.get());
    EXPECT_EQ(kStopped, second.get());
    EXPECT_EQ(1, out.load()) << "a stopped line posts nothing more";
}
