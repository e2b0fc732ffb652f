#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/stats/Stat.h"

namespace Kestrow::Framework::Stats {

// The copy of one stat that the delayed save writes: taken on the main thread, so the
// worker never reads a live stat.
struct StatSnapshotEntry {
    std::string statName;
    StatValue value;
    StatValue averageCount;
    std::vector<StatValue> values;
    std::optional<DateTime> statDate;
};

struct StatSnapshot {
    std::vector<StatSnapshotEntry> entries;
    // Whether the worker writes the "Saving stat" lines (the manager's LoggingEnabled).
    bool logEnabled = false;
};

// The one background thread of the delayed stat save. Snapshots are written in the
// order they were handed over; the thread starts with the first one. Destroying the
// worker writes whatever is still queued and then joins, so the program never exits
// with a save half done or lost.
class StatSaveWorker {
  public:
    StatSaveWorker() = default;
    ~StatSaveWorker();
    StatSaveWorker(const StatSaveWorker&) = delete;
    StatSaveWorker& operator=(const StatSaveWorker&) = delete;

    void Enqueue(StatSnapshot snapshot);
    // Returns once every snapshot handed over so far is written.
    void Flush();

    static void Write(const StatSnapshot& snapshot);

  private:
    void Run();

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<StatSnapshot> queue;
    bool writing = false;
    bool stopping = false;
    std::thread thread;
};

}  // namespace Kestrow::Framework::Stats
