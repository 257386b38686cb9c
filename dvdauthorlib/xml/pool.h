#pragma once
// Memory pools and the string builder that lives in them.
//
// A pool hands out memory that stays valid until the whole pool is freed with
// pool_free; nothing taken from a pool is freed on its own. Every XML tree owns one
// pool. A pool is used by one thread at a time.
//
// Allocation never reports a shortage: when the system refuses memory the pool waits
// and asks again. pmalloc on a null pool ends the process (a caller bug that would
// otherwise leak untracked memory).
#include <cstddef>

struct pool_struct;
typedef pool_struct* pool;

struct spool_struct;
typedef spool_struct* spool;

// A pool whose small allocations come from blocks of `size` bytes.
pool _pool_new_heap(int size);
// A pool without blocks: every allocation is taken from the system on its own.
pool _pool_new();
// Runs the pool's clean-up entries in order (freeing its blocks and single
// allocations) and the pool itself. Null does nothing.
void pool_free(pool p);

// Bytes taken from the system for this pool so far (blocks and single allocations).
int pool_size(pool p);

// Memory from the pool; never null. Requests of 4 bytes or more are 8-byte aligned
// within their block.
void* pmalloc(pool p, int size);
// As pmalloc, zero-filled.
void* pmalloco(pool p, int size);
// A pool copy of `text`; null for null.
char* pstrdup(pool p, const char* text);

// An empty builder in the pool; needs no freeing.
spool spool_new(pool p);
// Appends a pool copy of `text` as the last piece; null or empty changes nothing.
void spool_add(spool s, const char* text);
// Appends each text in order; the list ends with the builder itself as argument.
void spooler(spool s, ...);
// All pieces joined into one pool text; null for a null or empty builder.
char* spool_print(spool s);
// A new builder of the texts, printed; the list ends with the pool itself.
char* spools(pool p, ...);

// `text` with the five XML entities put in. Returns `text` itself when nothing needs
// escaping, otherwise a pool copy; null for a null pool or text.
char* strescape(pool p, const char* text);

// 0 when both texts are equal, -1 when they differ or either is null.
int j_strcmp(const char* a, const char* b);
// Copies `text` to `destination` with a NUL and returns where that NUL is, so calls
// chain; a null text copies nothing and returns `destination`.
char* j_strcat(char* destination, const char* text);
