// Linked into the test programs of ThreadSanitizer builds only.
//
// ThreadSanitizer (clang 14) does not follow pthread_mutex_clocklock, which libstdc++ uses
// for std::timed_mutex's waits on the steady clock: such a lock would be invisible to it,
// its unlock reported as an unlock of an unlocked mutex and every access it guards as a
// race. This stand-in waits through pthread_mutex_timedlock, which it follows; the
// deadline is moved to the system clock, which is all the tests need.
#include <pthread.h>
#include <time.h>

extern "C" int pthread_mutex_clocklock(pthread_mutex_t* mutex, clockid_t clock, const struct timespec* deadline) noexcept {
    if (clock == CLOCK_REALTIME) return pthread_mutex_timedlock(mutex, deadline);
    struct timespec now, wall;
    clock_gettime(clock, &now);
    clock_gettime(CLOCK_REALTIME, &wall);
    long long left = (deadline->tv_sec - now.tv_sec) * 1000000000LL + (deadline->tv_nsec - now.tv_nsec);
    if (left < 0) left = 0;
    const long long until = wall.tv_sec * 1000000000LL + wall.tv_nsec + left;
    const struct timespec at = {static_cast<time_t>(until / 1000000000LL), static_cast<long>(until % 1000000000LL)};
    return pthread_mutex_timedlock(mutex, &at);
}
