// Counts calls of the global operator new, so the benchmarks can show that a quiet frame
// allocates nothing. One relaxed atomic add per allocation: cheap enough for every binary that
// links the game's sources. Sanitizer builds keep their own allocator and its checks.
#include <atomic>
#include <cstdlib>
#include <new>

#include "perf/Process.hpp"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SNOUTVILLE_NO_ALLOC_COUNT 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SNOUTVILLE_NO_ALLOC_COUNT 1
#endif

namespace {
std::atomic<uint64_t> g_allocations{0};
}

namespace perf {
uint64_t allocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}
#ifdef SNOUTVILLE_NO_ALLOC_COUNT
bool allocationCounting() {
    return false;
}
#else
bool allocationCounting() {
    return true;
}
#endif
}  // namespace perf

#ifndef SNOUTVILLE_NO_ALLOC_COUNT
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (size == 0) size = 1;
    for (;;) {
        if (void* p = std::malloc(size)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* operator new[](std::size_t size) {
    return ::operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return ::operator new(size, std::nothrow);
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
#endif
