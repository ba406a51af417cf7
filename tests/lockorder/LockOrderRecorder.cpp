// A lock-order recorder, preloaded into a test executable (LD_PRELOAD): for every priority-
// inheritance mutex (JUCE's CriticalSection on Linux) a thread locks while it holds others, it
// notes the order "held, then taken". Two threads that take two such locks in opposite orders can
// wait for each other; the kernel then refuses the second wait (EDEADLK) and glibc aborts. Such a
// pair is reported as soon as its second order is seen, whether or not the threads met at that
// moment, with a stack of each order, to the file named by TP_LOCK_ORDER_REPORT (or stderr).
//
// One thread taking two locks in both orders is no fault by itself (the locks are re-entrant and
// no other thread takes them both); only orders seen on different threads are reported. A
// destroyed mutex's orders are forgotten, so that a new mutex at the same address starts clean.
// An order of a dead generation gives its place to a new one; when a new order finds no place,
// it is counted as not kept, and a destroyed mutex whose generation finds no place is counted
// too (its address may then pair a new lock with an old one's orders): the summary line says how
// many of each, and the check script fails a run with destroyed mutexes not followed.
// Plain mutexes (std::mutex, which glibc never destroys) are not followed.
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
using MutexCall = int (*) (pthread_mutex_t*);
MutexCall realLock = nullptr, realUnlock = nullptr, realTryLock = nullptr, realDestroy = nullptr;

constexpr int kStackDepth = 16;
constexpr int kMaxHeld = 64;
constexpr size_t kCapacity = size_t (1) << 16;      // orders kept at once
constexpr size_t kGenerationCapacity = size_t (1) << 20;   // addresses of destroyed mutexes
constexpr size_t kProbes = 64;
constexpr int kMaxReports = 20;

/** One order: `first` was held on thread `tid` (and on others too when `severalThreads`) when
    `second` was taken. A mutex is known by its address and its generation, which its destruction
    advances, so that a new mutex at the same address starts with no orders. */
struct Order
{
    void* first;
    void* second;
    unsigned firstGeneration, secondGeneration;
    int tid;
    bool severalThreads;
    void* stack[kStackDepth];
    int depth;
};

Order* orders = nullptr;

struct Generation { std::atomic<void*> mutex; std::atomic<unsigned> value; };
Generation* generations = nullptr;      // never shrinks: one slot per address ever destroyed
std::atomic_flag tableBusy = ATOMIC_FLAG_INIT;
std::atomic<int> reports { 0 };
std::atomic<int> reportFd { 2 };
std::atomic<unsigned> lost { 0 };
std::atomic<unsigned> untracked { 0 };    // destroyed mutexes whose generation could not be kept

thread_local void* held[kMaxHeld];
thread_local int numHeld = 0;
thread_local bool inside = false;
thread_local int threadId = 0;

// glibc's mark of a priority-inheritance mutex in its kind word (PTHREAD_MUTEX_PRIO_INHERIT_NP).
constexpr int kPriorityInheritKind = 32;

bool inheritsPriority (pthread_mutex_t* m) noexcept   { return (m->__data.__kind & kPriorityInheritKind) != 0; }

void takeTable() noexcept    { while (tableBusy.test_and_set (std::memory_order_acquire)) {} }
void releaseTable() noexcept { tableBusy.clear (std::memory_order_release); }

size_t slotOf (const void* a, const void* b) noexcept
{
    const auto h = (uint64_t) (uintptr_t) a * 0x9E3779B97F4A7C15ull ^ ((uint64_t) (uintptr_t) b + 0x7F4A7C15ull) * 0xC2B2AE3D27D4EB4Full;
    return (size_t) (h >> 11) & (kCapacity - 1);
}

Generation* generationSlot (const void* m, bool add) noexcept
{
    size_t s = slotOf (m, nullptr) & (kGenerationCapacity - 1);
    for (size_t p = 0; p < 4 * kProbes; ++p, s = (s + 1) & (kGenerationCapacity - 1))
    {
        auto& g = generations[s];
        void* seen = g.mutex.load();
        if (seen == m)
            return &g;
        if (seen == nullptr)
        {
            if (! add)
                return nullptr;
            if (g.mutex.compare_exchange_strong (seen, const_cast<void*> (m)) || seen == m)
                return &g;
        }
    }
    return nullptr;
}

unsigned generationOf (const void* m) noexcept
{
    auto* g = generationSlot (m, false);
    return g != nullptr ? g->value.load() : 0;
}

/** An order of a mutex destroyed since: its slot may be taken again. */
bool isStale (const Order& o) noexcept
{
    return generationOf (o.first) != o.firstGeneration || generationOf (o.second) != o.secondGeneration;
}

/** The order first -> second of the mutexes' present generations, or null; the table is held. */
Order* findOrder (const void* first, unsigned firstGeneration, const void* second, unsigned secondGeneration) noexcept
{
    size_t s = slotOf (first, second);
    for (size_t p = 0; p < kProbes; ++p, s = (s + 1) & (kCapacity - 1))
    {
        auto& o = orders[s];
        if (o.first == nullptr)
            return nullptr;
        if (o.first == first && o.second == second && o.firstGeneration == firstGeneration
            && o.secondGeneration == secondGeneration)
            return &o;
    }
    return nullptr;
}

void writeText (int fd, const char* text) noexcept
{
    for (size_t left = strlen (text); left > 0;)
    {
        const auto n = write (fd, text, left);
        if (n <= 0)
            return;
        text += n;
        left -= (size_t) n;
    }
}

void report (const Order& earlier, const Order& now) noexcept
{
    const int k = ++reports;
    if (k > kMaxReports)
        return;
    const int fd = reportFd.load();
    char line[256];
    snprintf (line, sizeof (line), "LOCK ORDER INVERSION %d: %p and %p, taken in both orders by threads %d and %d\n",
              k, earlier.second, earlier.first, earlier.tid, now.tid);
    writeText (fd, line);
    snprintf (line, sizeof (line), "-- thread %d held %p, then took %p:\n", earlier.tid, earlier.first, earlier.second);
    writeText (fd, line);
    backtrace_symbols_fd (earlier.stack, earlier.depth, fd);
    snprintf (line, sizeof (line), "-- thread %d held %p, then took %p:\n", now.tid, now.first, now.second);
    writeText (fd, line);
    backtrace_symbols_fd (now.stack, now.depth, fd);
}

/** When `o` is new on this thread: its reverse order taken on another thread is a report. */
void checkReverse (const Order& o) noexcept
{
    auto* reverse = findOrder (o.second, o.secondGeneration, o.first, o.firstGeneration);
    if (reverse == nullptr || (reverse->tid == o.tid && ! reverse->severalThreads))
        return;
    const Order earlier = *reverse, now = o;
    releaseTable();
    report (earlier, now);
    takeTable();
}

/** Before m is locked: the order of each held lock before it. */
void noteOrders (pthread_mutex_t* m) noexcept
{
    if (numHeld == 0 || orders == nullptr || generations == nullptr || ! inheritsPriority (m))
        return;
    for (int i = 0; i < numHeld; ++i)
        if (held[i] == m)
            return;         // re-entered: no new order
    if (threadId == 0)
        threadId = (int) syscall (SYS_gettid);

    const unsigned secondGeneration = generationOf (m);
    for (int i = 0; i < numHeld; ++i)
    {
        void* first = held[i];
        bool again = false;
        for (int j = 0; j < i; ++j)
            again = again || held[j] == first;
        if (again)
            continue;
        const unsigned firstGeneration = generationOf (first);

        // The stack is taken outside the table's lock, only when the order is new to this thread.
        takeTable();
        auto* known = findOrder (first, firstGeneration, m, secondGeneration);
        const bool seenHere = known != nullptr && (known->tid == threadId || known->severalThreads);
        releaseTable();
        if (seenHere)
            continue;

        Order now {};
        now.first = first;
        now.second = m;
        now.firstGeneration = firstGeneration;
        now.secondGeneration = secondGeneration;
        now.tid = threadId;
        now.depth = backtrace (now.stack, kStackDepth);

        takeTable();
        if (auto* existing = findOrder (first, firstGeneration, m, secondGeneration))
        {
            if (existing->tid != threadId && ! existing->severalThreads)
            {
                existing->severalThreads = true;
                checkReverse (now);
            }
            releaseTable();
            continue;
        }
        size_t s = slotOf (first, m);
        Order* slot = nullptr;
        for (size_t p = 0; p < kProbes && slot == nullptr; ++p, s = (s + 1) & (kCapacity - 1))
            if (orders[s].first == nullptr || isStale (orders[s]))
                slot = &orders[s];
        if (slot == nullptr)
        {
            ++lost;
            releaseTable();
            continue;
        }
        *slot = now;
        checkReverse (*slot);
        releaseTable();
    }
}

/** A destroyed mutex's orders no longer count: its address starts a new generation. */
void forget (pthread_mutex_t* m) noexcept
{
    if (generations == nullptr || ! inheritsPriority (m))
        return;
    if (auto* g = generationSlot (m, true))
        ++g->value;
    else
        ++untracked;
}

void startOnce() noexcept
{
    if (realLock != nullptr)
        return;
    realLock = (MutexCall) dlsym (RTLD_NEXT, "pthread_mutex_lock");
    realUnlock = (MutexCall) dlsym (RTLD_NEXT, "pthread_mutex_unlock");
    realTryLock = (MutexCall) dlsym (RTLD_NEXT, "pthread_mutex_trylock");
    realDestroy = (MutexCall) dlsym (RTLD_NEXT, "pthread_mutex_destroy");
}

__attribute__ ((constructor)) void start()
{
    startOnce();
    void* warm[2];
    backtrace (warm, 2);      // loads the unwinder now, not inside a lock call
    if (const char* path = getenv ("TP_LOCK_ORDER_REPORT"); path != nullptr && *path != 0)
    {
        const int fd = open (path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd >= 0)
            reportFd = fd;
    }
    generations = static_cast<Generation*> (calloc (kGenerationCapacity, sizeof (Generation)));
    orders = static_cast<Order*> (calloc (kCapacity, sizeof (Order)));
}

__attribute__ ((destructor)) void finish()
{
    char line[160];
    snprintf (line, sizeof (line), "lock orders: %d inversions, %u orders not kept (table full), %u destroyed mutexes not followed\n",
              reports.load(), lost.load(), untracked.load());
    writeText (reportFd.load(), line);
}

void push (pthread_mutex_t* m) noexcept
{
    if (numHeld < kMaxHeld && inheritsPriority (m))
        held[numHeld++] = m;
}
} // namespace

extern "C" int pthread_mutex_lock (pthread_mutex_t* m)
{
    startOnce();
    if (! inside)
    {
        inside = true;
        noteOrders (m);
        inside = false;
    }
    const int result = realLock (m);
    if (result == 0)
        push (m);
    return result;
}

extern "C" int pthread_mutex_trylock (pthread_mutex_t* m)
{
    startOnce();
    const int result = realTryLock (m);
    if (result == 0)
        push (m);
    return result;
}

extern "C" int pthread_mutex_unlock (pthread_mutex_t* m)
{
    startOnce();
    for (int i = numHeld - 1; i >= 0; --i)
        if (held[i] == m)
        {
            memmove (held + i, held + i + 1, sizeof (void*) * (size_t) (numHeld - i - 1));
            --numHeld;
            break;
        }
    return realUnlock (m);
}

extern "C" int pthread_mutex_destroy (pthread_mutex_t* m)
{
    startOnce();
    if (! inside)
    {
        inside = true;
        forget (m);
        inside = false;
    }
    return realDestroy (m);
}
