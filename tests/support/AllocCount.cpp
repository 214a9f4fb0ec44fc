// AllocCount.cpp -- the global operator new and delete replaced by ones that
// count every allocation of the process (see AllocCount.h). Allocation
// itself is malloc's; a failure throws std::bad_alloc as the standard one.
#include "support/AllocCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<unsigned long> g_nAllocs{0};
}

void* operator new(std::size_t n)
{
    g_nAllocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

unsigned long qxtest::AllocCount()
{
    return g_nAllocs.load();
}
