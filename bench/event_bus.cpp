// Cost of one plain notification of an event with ten subscribers, with one int argument
// and with none, and whether it touches the heap. Reported per notification: the time,
// and "allocs" = heap allocations counted by the replaced global operator new.

#include <array>
#include <cstddef>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "framework/events/GameEventManager.h"

namespace {

using Kestrow::Framework::Events::GameEventArgs;
using Kestrow::Framework::Events::GameEventManager;
using Kestrow::Framework::Events::NotifyEvent;

constexpr std::size_t kHandlers = 10;

// A subscriber doing the least a real one does: read its argument and keep a count.
struct Counter {
    int total = 0;
    void OnEvent(const void*, const GameEventArgs& args) {
        total += args.GetInt(0).value_or(1);
        benchmark::DoNotOptimize(total);
    }
};

struct TenSubscribers {
    GameEventManager bus;
    std::array<Counter, kHandlers> counters{};

    TenSubscribers() {
        for (Counter& counter : counters) {
            bus.Subscribe("OnJump", NotifyEvent::Bind<&Counter::OnEvent>(counter));
        }
        // Warm up: the entry and the bus's handler stack exist before timing starts.
        bus.Notify("OnJump", GameEventArgs{1});
    }
};

void ReportAllocations(benchmark::State& state, std::size_t before) {
    const std::size_t allocations = bench::AllocationCount() - before;
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// The notifier builds its one-int list for every notification, as the game does.
void BM_NotifyTenHandlersOneInt(benchmark::State& state) {
    TenSubscribers subscribers;
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        subscribers.bus.Notify("OnJump", GameEventArgs{1});
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_NotifyTenHandlersOneInt);

void BM_NotifyTenHandlersNoArgs(benchmark::State& state) {
    TenSubscribers subscribers;
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        subscribers.bus.Notify("OnJump");
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_NotifyTenHandlersNoArgs);

// For comparison: the name lookup and the loggers' turn alone, with nobody subscribed.
void BM_NotifyNobody(benchmark::State& state) {
    GameEventManager bus;
    bus.Notify("OnDeath");
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        bus.Notify("OnDeath");
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_NotifyNobody);

}  // namespace
