// Counts every heap allocation of a benchmark program by replacing the global operator new.
// Include it from exactly one source file of a program: the replacements are definitions.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include <execinfo.h>
#include <unistd.h>

namespace bench {

inline std::atomic<std::size_t> allocationCount{0};

// Heap allocations so far; the difference of two readings counts what ran between them.
inline std::size_t AllocationCount() {
    return allocationCount.load(std::memory_order_relaxed);
}

// Where allocations come from, for finding the one a frame should not make: between
// RecordStacks(true) and RecordStacks(false) the call stack of each allocation is kept (the
// first kMaxStacks of them, in fixed storage, as taking them must not allocate), and
// PrintStacks writes them to stderr as addresses `addr2line -f -C -e PROGRAM` can name.
constexpr std::size_t kMaxStacks = 4096;
constexpr int kStackDepth = 32;

struct RecordedStacks {
    std::array<std::array<void*, kStackDepth>, kMaxStacks> frames{};
    std::array<int, kMaxStacks> depths{};
    std::size_t count = 0;
    std::size_t missed = 0;
    bool recording = false;
    bool inside = false;
};

inline RecordedStacks recordedStacks;

inline void RecordStacks(bool on) {
    if (on) {
        // The unwinder loads itself on its first use, with allocations of its own.
        void* warm[1];
        backtrace(warm, 1);
        recordedStacks.count = 0;
        recordedStacks.missed = 0;
    }
    recordedStacks.recording = on;
}

inline void RecordStack() {
    RecordedStacks& stacks = recordedStacks;
    if (!stacks.recording || stacks.inside) {
        return;
    }
    if (stacks.count == kMaxStacks) {
        ++stacks.missed;
        return;
    }
    stacks.inside = true;
    stacks.depths[stacks.count] = backtrace(stacks.frames[stacks.count].data(), kStackDepth);
    ++stacks.count;
    stacks.inside = false;
}

inline void PrintStacks() {
    const RecordedStacks& stacks = recordedStacks;
    for (std::size_t i = 0; i < stacks.count; ++i) {
        constexpr char kHeader[] = "--- allocation\n";
        [[maybe_unused]] const auto written = write(STDERR_FILENO, kHeader, sizeof kHeader - 1);
        backtrace_symbols_fd(stacks.frames[i].data(), stacks.depths[i], STDERR_FILENO);
    }
}

inline void* CountedAllocation(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    RecordStack();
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
    bench::RecordStack();
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
    bench::RecordStack();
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
