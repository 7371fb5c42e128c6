#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// The C library's heap over a day of service. Left alone, every pool thread that allocates gets an
// arena of its own, and each arena keeps what the largest read that ran on it once needed: a
// catalogue read on one thread and freed on another stays with the arena of the thread that read it.
namespace HeapRelease {

// At start, before the pool's threads allocate: the threads share two arenas.
inline void limitArenas()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 2);
#endif
}

// After a large list was replaced: the pages its old rows held go back to the system instead of
// waiting in the arenas for a list as large.
inline void giveBackFreed()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace HeapRelease
