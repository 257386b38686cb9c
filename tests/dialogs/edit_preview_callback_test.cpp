/*
 * Checks EditPreviewValue against an ordered table of positions and lengths: whether it posts, and
 * which value it posts.
 */
#include <gtest/gtest.h>

#include "EditPreviewCallback.h"

TEST(EditPreviewCallback, PostsNewStepsZeroForRepeatsAndMinusTwoPastTheEnd) {
    int last = -1;
    struct {
        double position, length;
        bool posts;
        int value;
    } steps[] = {
        {0, 0, false, 0},      {1, 10, true, 1000}, {1.00001, 10, true, 0}, {5, 10, true, 5000},
        {10, 10, true, 10000}, {10.5, 10, true, -2}, {5, 10, true, 5000}, {5, 10, true, 0},
    };
    // The steps share one `last`, so each result depends on the one before: 1 of 10 posts 1000,
    // 1.00001 of 10 posts 0 as a repeat of that step, and 10.5 past the length of 10 posts -2.
    for (const auto& s : steps) {
        int value = 12345;
        EXPECT_EQ(s.posts, EditPreviewValue(s.position, s.length, &last, &value)) << s.position;
        if (s.posts) {
            EXPECT_EQ(s.value, value) << s.position;
        }
    }
}
