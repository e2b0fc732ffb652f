// Counts every heap allocation of a benchmark program by replacing the global operator new.
// Include it from exactly one source file of a program: the replacements are definitions.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench {

inline std::atomic<std::size_t> allocationCount{0};

// Heap allocations so far; the difference of two readings counts what ran between them.
inline std::size_t AllocationCount() {
    return allocationCount.load(std::memory_order_relaxed);
}

inline void* CountedAllocation(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

}  // namespace bench

void* operator new(std::size_t size) {
    return bench::CountedAllocation(size);
}
void* operator new[](std::size_t size) {
    return bench::CountedAllocation(size);
}
// The non-throwing forms too: their memory comes back through the plain delete below, and a
// sanitizer rightly refuses to free through one family what another allocated.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
