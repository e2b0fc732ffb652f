/*
 * Hands stat snapshots from calling threads to one background thread through a queue. Enqueue()
 * adds one and signals wake; Run() takes them out front first, writes with the mutex released,
 * then signals idle for Flush(). The mutex guards queue, writing and stopping.
 */
#include "framework/stats/StatSaveWorker.h"

#include "platform/engine/Log.h"

namespace Kestrow::Framework::Stats {

StatSaveWorker::~StatSaveWorker() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    if (thread.joinable()) {
        thread.join();
    }
}

void StatSaveWorker::Enqueue(StatSnapshot snapshot) {
    {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(snapshot));
        if (!thread.joinable()) {
            thread = std::thread([this] { Run(); });
        }
    }
    wake.notify_one();
}

void StatSaveWorker::Flush() {
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return queue.empty() && !writing; });
}

void StatSaveWorker::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        // An empty queue after the wait means stopping is set; testing the queue and not the flag
        // lets a stop drain it first.
        if (queue.empty()) {
            return;
        }
        StatSnapshot snapshot = std::move(queue.front());
        queue.pop_front();
        // Set before the unlock: the popped snapshot is no longer in queue, and Flush() would
        // otherwise return before it is written.
        writing = true;
        lock.unlock();
        Write(snapshot);
        lock.lock();
        writing = false;
        idle.notify_all();
    }
}

void StatSaveWorker::Write(const StatSnapshot& snapshot) {
    for (const StatSnapshotEntry& entry : snapshot.entries) {
        if (snapshot.logEnabled) {
            engine::Log::Info("Saving stat " + entry.statName + " with value " +
                              entry.value.ToString());
        }
        Stat::Write(entry.statName, entry.value, entry.averageCount, entry.values, entry.statDate);
    }
}

}  // namespace Kestrow::Framework::Stats
