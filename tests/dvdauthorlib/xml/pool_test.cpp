/*
 * Tests the pool allocator and the string helpers built on it: block sharing and alignment in
 * pmalloc, growth by new blocks, pools without blocks, joining pieces with spool, XML escaping,
 * the null-tolerant j_ helpers, and the process abort on a null pool.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "pool.h"

namespace {

class PoolTest : public ::testing::Test {
protected:
    void TearDown() override { pool_free(p); }
    // Each test gets a pool whose block is 1024 bytes, freed in TearDown.
    pool p = _pool_new_heap(1024);
};

TEST_F(PoolTest, SmallRequestsShareABlockAndLargeOnesStandAlone) {
    const int blockOnly = pool_size(p);
    EXPECT_EQ(blockOnly, 1024);
    char* first = static_cast<char*>(pmalloc(p, 3));
    char* second = static_cast<char*>(pmalloc(p, 3));
    char* aligned = static_cast<char*>(pmalloc(p, 4));
    // The two 3-byte requests are packed back to back, but the 4-byte one starts at offset 8
    // rather than 6, which puts it on an 8-byte boundary.
    EXPECT_EQ(second - first, 3);
    EXPECT_EQ(aligned - first, 8);

    // 512 is exactly half of 1024 and still comes from the block; 513 is allocated alone and adds
    // exactly its own size.
    pmalloc(p, 512);
    EXPECT_EQ(pool_size(p), blockOnly) << "half a block still comes from the block";
    pmalloc(p, 513);
    EXPECT_EQ(pool_size(p), blockOnly + 513) << "more than half a block is its own allocation";
}

TEST_F(PoolTest, FullBlockIsFollowedByANewOneAndOldMemoryStaysValid) {
    char* early = pstrdup(p, "kept");
    // Ten 400-byte requests total 4000 bytes, and only two fit in one 1024-byte block, so the size
    // is expected to pass three blocks while the earlier string stays intact.
    for (int i = 0; i < 10; ++i) std::memset(pmalloc(p, 400), 0xAB, 400);
    EXPECT_GT(pool_size(p), 1024 * 3);
    EXPECT_STREQ(early, "kept");
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pmalloc(p, 16)) % 8, 0u);
}

TEST_F(PoolTest, PoolWithoutBlocksAllocatesEveryRequestAlone) {
    pool bare = _pool_new();
    void* memory = pmalloco(bare, 10);
    EXPECT_EQ(pool_size(bare), 10);
    EXPECT_EQ(std::memcmp(memory, "\0\0\0\0\0\0\0\0\0\0", 10), 0);
    pool_free(bare);
    pool_free(nullptr);
}

TEST_F(PoolTest, SpoolJoinsPiecesInOrder) {
    spool empty = spool_new(p);
    EXPECT_EQ(spool_print(empty), nullptr);
    spool_add(empty, "");
    // An empty string and a null piece add nothing, so the spool still prints as null.
    spool_add(empty, nullptr);
    EXPECT_EQ(spool_print(empty), nullptr);

    spool s = spool_new(p);
    spool_add(s, "a");
    spool_add(s, "bc");
    EXPECT_STREQ(spool_print(s), "abc");
    // The argument list of spooler ends with the spool itself, and that of spools ends with the
    // pool; the pieces are appended in order.
    spooler(s, "d", "", "ef", s);
    EXPECT_STREQ(spool_print(s), "abcdef");
    EXPECT_STREQ(spools(p, "x", "y", "z", p), "xyz");
    EXPECT_EQ(spool_print(nullptr), nullptr);
}

TEST_F(PoolTest, EscapingReplacesTheFiveEntitiesOnly) {
    const char* plain = "nothing special here";
    // A string with nothing to escape comes back as the same pointer, not as a copy.
    EXPECT_EQ(strescape(p, plain), plain);
    EXPECT_STREQ(strescape(p, "a<b"), "a&lt;b");
    EXPECT_STREQ(strescape(p, "&'\"<>"), "&amp;&apos;&quot;&lt;&gt;");
    EXPECT_EQ(strescape(nullptr, "a<b"), nullptr);
    EXPECT_EQ(strescape(p, nullptr), nullptr);
}

TEST(PoolTextHelpers, CompareAndChainedCopy) {
    EXPECT_EQ(j_strcmp("a", "a"), 0);
    EXPECT_EQ(j_strcmp("a", "b"), -1);
    // Null compares as -1 even against null, so two nulls are never equal.
    EXPECT_EQ(j_strcmp(nullptr, "a"), -1);
    EXPECT_EQ(j_strcmp(nullptr, nullptr), -1);
    char buffer[16];
    char* end = j_strcat(buffer, "ab");
    // A null piece is skipped; the returned pointer marks the terminator's position, ready for the
    // next call.
    end = j_strcat(end, nullptr);
    end = j_strcat(end, "cd");
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(end, buffer + 4);
}

TEST(PoolDeathTest, NullPoolEndsTheProcess) {
    EXPECT_DEATH(pmalloc(nullptr, 8), "pmalloc received NULL pool");
}

}  // namespace
