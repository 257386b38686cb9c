/*
 * Each pool keeps one current block, handed out by moving an offset, and a singly linked list of
 * clean-up entries, one per block or per single allocation, that pool_free runs in the order they
 * were added. pmalloc takes small requests from the current block; a request above half the block
 * size, or any request in a pool without a block, gets its own system allocation. A builder keeps
 * its pieces as a linked list in the same pool and counts their bytes, so spool_print can allocate
 * the joined text once and fill it with chained j_strcat calls.
 */
#include "pool.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// The current block of a pool: `used` bytes of `size` are handed out and the rest is free.
struct PoolBlock {
    char* memory;
    int size;
    int used;
};

// One step of pool_free: `run(argument)`. Entries form a list in order of appending.
struct CleanupEntry {
    void (*run)(void*);
    void* argument;
    PoolBlock* block;
    CleanupEntry* next;
};

// One piece of a builder, in a list kept in the builder's pool.
struct SpoolPiece {
    char* text;
    SpoolPiece* next;
};

// Out of memory is waited out rather than reported: every caller of the pool relies
// on never seeing null.
void* SystemAlloc(size_t size) {
    // A request for 0 bytes asks the system for 1, so a null result only ever means a refusal.
    void* memory;
    while ((memory = std::malloc(size ? size : 1)) == nullptr) usleep(1);
    return memory;
}

// Frees the block's memory and then the block record, which were taken from the system separately.
void FreeBlock(void* argument) {
    PoolBlock* block = static_cast<PoolBlock*>(argument);
    std::free(block->memory);
    std::free(block);
}

}  // namespace

struct pool_struct {
    int size;
    CleanupEntry* cleanup;
    PoolBlock* heap;
    CleanupEntry* cleanupTail;  // keeps appending constant-time for pools of many blocks
};

struct spool_struct {
    pool p;
    int len;
    SpoolPiece* last;
    SpoolPiece* first;
};

// Appends at the tail, so pool_free runs entries in allocation order.
static void AppendCleanup(pool p, void (*run)(void*), void* argument, PoolBlock* block) {
    CleanupEntry* entry = static_cast<CleanupEntry*>(SystemAlloc(sizeof(CleanupEntry)));
    entry->run = run;
    entry->argument = argument;
    entry->block = block;
    entry->next = nullptr;
    if (p->cleanupTail) p->cleanupTail->next = entry;
    else p->cleanup = entry;
    p->cleanupTail = entry;
}

// The block's size counts toward pool_size, and its clean-up entry makes pool_free release it.
static PoolBlock* NewBlock(pool p, int size) {
    PoolBlock* block = static_cast<PoolBlock*>(SystemAlloc(sizeof(PoolBlock)));
    block->memory = static_cast<char*>(SystemAlloc(static_cast<size_t>(size)));
    block->size = size;
    block->used = 0;
    p->size += size;
    AppendCleanup(p, FreeBlock, block, block);
    return block;
}

pool _pool_new() {
    pool p = static_cast<pool>(SystemAlloc(sizeof(pool_struct)));
    p->size = 0;
    p->cleanup = nullptr;
    p->heap = nullptr;
    p->cleanupTail = nullptr;
    return p;
}

pool _pool_new_heap(int size) {
    pool p = _pool_new();
    if (size > 0) p->heap = NewBlock(p, size);
    return p;
}

// Each entry is read for its successor before it is run and freed.
void pool_free(pool p) {
    if (!p) return;
    CleanupEntry* entry = p->cleanup;
    while (entry) {
        CleanupEntry* next = entry->next;
        entry->run(entry->argument);
        std::free(entry);
        entry = next;
    }
    std::free(p);
}

// A negative size is treated as 0. With a 1,024-byte block, requests up to 512 bytes come from the
// block and larger ones from the system.
void* pmalloc(pool p, int size) {
    if (!p) {
        std::fputs("Memory Leak! [pmalloc received NULL pool, unable to track allocation, exiting]\n",
                   stderr);
        std::abort();
    }
    if (size < 0) size = 0;
    PoolBlock* block = p->heap;
    if (!block || size > block->size / 2) {
        void* memory = SystemAlloc(static_cast<size_t>(size));
        p->size += size;
        AppendCleanup(p, std::free, memory, nullptr);
        return memory;
    }
    // Rounds the offset up to a multiple of 8 only for requests of 4 bytes or more, so that 1 to 3
    // byte strings pack tightly. Example: used 13, request 8: used becomes 16, the result is
    // memory + 16, and used ends at 24.
    if (size >= 4) block->used = (block->used + 7) & ~7;
    // When the rest does not fit, a new block of the same size becomes current; the old block's
    // unused tail is not used again but is still freed with the pool.
    if (block->size - block->used < size) {
        block = NewBlock(p, block->size);
        p->heap = block;
    }
    void* memory = block->memory + block->used;
    block->used += size;
    return memory;
}

void* pmalloco(pool p, int size) {
    void* memory = pmalloc(p, size);
    std::memset(memory, 0, size > 0 ? static_cast<size_t>(size) : 0);
    return memory;
}

char* pstrdup(pool p, const char* text) {
    if (!text) return nullptr;
    size_t length = std::strlen(text);
    char* copy = static_cast<char*>(pmalloc(p, static_cast<int>(length + 1)));
    std::memcpy(copy, text, length + 1);
    return copy;
}

int pool_size(pool p) { return p ? p->size : 0; }

spool spool_new(pool p) {
    spool s = static_cast<spool>(pmalloc(p, sizeof(spool_struct)));
    s->p = p;
    s->len = 0;
    s->last = nullptr;
    s->first = nullptr;
    return s;
}

// The builder copies `text`, so the caller's buffer may change afterwards.
void spool_add(spool s, const char* text) {
    if (!s || !text || !*text) return;
    SpoolPiece* piece = static_cast<SpoolPiece*>(pmalloc(s->p, sizeof(SpoolPiece)));
    piece->text = pstrdup(s->p, text);
    piece->next = nullptr;
    if (s->last) s->last->next = piece;
    else s->first = piece;
    s->last = piece;
    // `len` counts bytes without NULs; spool_print adds one for the terminator.
    s->len += static_cast<int>(std::strlen(text));
}

void spooler(spool s, ...) {
    va_list args;
    va_start(args, s);
    for (;;) {
        const char* text = va_arg(args, const char*);
        // The argument list ends at the first pointer equal to the builder; a null in the middle
        // is passed to spool_add, which ignores it.
        if (static_cast<const void*>(text) == static_cast<const void*>(s)) break;
        spool_add(s, text);
    }
    va_end(args);
}

char* spool_print(spool s) {
    // Returns null when nothing has been added, not an empty string.
    if (!s || s->len == 0 || !s->first) return nullptr;
    char* text = static_cast<char*>(pmalloc(s->p, s->len + 1));
    char* end = text;
    *end = '\0';
    for (SpoolPiece* piece = s->first; piece; piece = piece->next) end = j_strcat(end, piece->text);
    return text;
}

char* spools(pool p, ...) {
    spool s = spool_new(p);
    va_list args;
    va_start(args, p);
    for (;;) {
        const char* text = va_arg(args, const char*);
        if (static_cast<const void*>(text) == static_cast<const void*>(p)) break;
        spool_add(s, text);
    }
    va_end(args);
    return spool_print(s);
}

static const char* EntityFor(char c) {
    switch (c) {
    case '&': return "&amp;";
    case '\'': return "&apos;";
    case '"': return "&quot;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    default: return nullptr;
    }
}

char* strescape(pool p, const char* text) {
    if (!p || !text) return nullptr;
    // First pass: each escaped character adds its entity length minus one. Example: "a<b" gives 3
    // extra bytes, so the result "a&lt;b" takes 6 bytes plus the NUL.
    size_t extra = 0;
    for (const char* c = text; *c; ++c) {
        if (const char* entity = EntityFor(*c)) extra += std::strlen(entity) - 1;
    }
    // Without special characters the caller's own text is returned, not a pool copy.
    if (extra == 0) return const_cast<char*>(text);
    size_t length = std::strlen(text) + extra;
    char* escaped = static_cast<char*>(pmalloc(p, static_cast<int>(length + 1)));
    char* out = escaped;
    for (const char* c = text; *c; ++c) {
        if (const char* entity = EntityFor(*c)) out = j_strcat(out, entity);
        else *out++ = *c;
    }
    *out = '\0';
    return escaped;
}

int j_strcmp(const char* a, const char* b) {
    // Two nulls also count as different.
    if (!a || !b) return -1;
    return std::strcmp(a, b) == 0 ? 0 : -1;
}

char* j_strcat(char* destination, const char* text) {
    if (!text) return destination;
    while (*text) *destination++ = *text++;
    *destination = '\0';
    return destination;
}
