/*
 * Runs the stats of one StatsData asset from wake-up to shutdown. Waking fills a map from name to
 * raw pointer into the asset, and each stat entered there is subscribed and loaded. An immediate
 * save goes straight through the stats, while a delayed one waits in a sequence, copies the values
 * and hands the copy to the worker thread. On destruction, waiting and queued saves are finished
 * before the final one, and the subscriptions end last.
 */
#include "framework/stats/StatManager.h"

#include <cmath>
#include <exception>

#include "platform/engine/Log.h"
#include "platform/engine/time/Waits.h"

namespace Kestrow::Framework::Stats {

StatManager::~StatManager() {
    // Members are destroyed after this body, so statsData still owns the stats the map points to.
    UnsubscribeAll();
}

void StatManager::AwakeSingleton() {
    if (loadStatsOnAwake) {
        BuildStats();
    }
    if (statsData) {
        OutOfCurrencyEvent = statsData->OutOfCurrencyEvent;
    }
}

void StatManager::BuildStats() {
    // Has to come before the clear, because UnsubscribeAll finds the stats through the map.
    UnsubscribeAll();
    stats.clear();
    if (!statsData) {
        Log("No StatsData assigned to StatManager!");
        return;
    }
    for (const std::unique_ptr<Stat>& stat : statsData->GetStats()) {
        // The first stat of a name wins. A later one still gets its typed zero below, but this
        // manager does not subscribe, load or save it.
        if (stats.contains(stat->GetStatName())) {
            Log("Duplicate stat name " + stat->GetStatName() + " found!");
        } else {
            RegisterStat(*stat);
        }
        if (stat->value.type() == StatValueType::Undefined) {
            stat->value.SetType(stat->variableType);
        }
    }
}

void StatManager::RegisterStat(Stat& stat) {
    const std::string& name = stat.GetStatName();
    Log("StatManager: Added stat " + name);
    stats.emplace(name, &stat);
    stat.Subscribe();
    LoadStat(stat);
}

void StatManager::LoadStat(Stat& stat) const {
    // A load that throws a std::exception is logged and ends here, so the remaining stats are
    // still registered and loaded.
    try {
        stat.Load();
        Log("Loaded stat " + stat.GetStatName() + " with value " + stat.value.ToString());
    } catch (const std::exception& error) {
        engine::Log::Error("Exception thrown while trying to load stats!");
        engine::Log::Error(error.what());
    }
}

void StatManager::ReloadStats() {
    for (const auto& [name, stat] : stats) {
        LoadStat(*stat);
        // A stat with nothing stored reads as untyped; it takes its declared type as it
        // does when the manager wakes on a fresh save.
        if (stat->value.type() == StatValueType::Undefined) {
            stat->value.SetType(stat->variableType);
        }
    }
}

void StatManager::SaveAllStats(bool logEverything) {
    for (const auto& [name, stat] : stats) {
        if (logEverything) {
            Log("Saving stat " + name + " with value " + stat->value.ToString());
        }
        stat->Save();
    }
}

void StatManager::SaveAllStatsAsyncDelay(float delay) {
    // A negative, NaN or infinite delay becomes 0.
    const float seconds = std::isfinite(delay) && delay > 0.0F ? delay : 0.0F;
    ++pendingDelayedSaves;
    // If the sequence is not running, its count is taken back and the stats are written at once on
    // the calling thread.
    if (!StartSequence(DelayedSave(seconds)).IsRunning()) {
        --pendingDelayedSaves;
        engine::Log::Warning("StatManager cannot wait for a delayed save; saving stats now");
        SaveAllStats(false);
    }
}

engine::Sequence StatManager::DelayedSave(float delay) {
    co_await engine::WaitForSeconds(delay);
    --pendingDelayedSaves;
    if (!worker) {
        worker = std::make_unique<StatSaveWorker>();
    }
    // The copy is taken after the wait, so it holds the values at the end of the delay, not those
    // at the request.
    worker->Enqueue(TakeSnapshot());
}

void StatManager::FlushPendingSaves() {
    if (worker) {
        worker->Flush();
    }
}

StatSnapshot StatManager::TakeSnapshot() const {
    StatSnapshot snapshot;
    snapshot.logEnabled = LoggingEnabled;
    snapshot.entries.reserve(stats.size());
    for (const auto& [name, stat] : stats) {
        // Only a resetting stat carries its day; with nullopt no day is written.
        snapshot.entries.push_back(
            StatSnapshotEntry{name, stat->value, stat->averageCount, stat->values,
                              stat->IsTemporary() ? stat->statDate : std::nullopt});
    }
    return snapshot;
}

StatValue StatManager::GetStatValue(std::string_view statName) const {
    auto found = stats.find(statName);
    return found != stats.end() ? found->second->value : StatValue(0);
}

Stat* StatManager::GetStatFromName(std::string_view statName) const {
    auto found = stats.find(statName);
    if (found == stats.end()) {
        Log("Could not find stat with name " + std::string(statName) + "!");
        return nullptr;
    }
    return found->second;
}

void StatManager::Log(std::string_view message) const {
    if (LoggingEnabled) {
        engine::Log::Info(message);
    }
}

void StatManager::OnDestroy() {
    // A delayed save still waiting is written now rather than lost with its sequence; the
    // final save below then writes the same or newer values after it.
    if (pendingDelayedSaves > 0) {
        // One write stands for all waiting saves, since each would copy the same current values.
        pendingDelayedSaves = 0;
        StatSaveWorker::Write(TakeSnapshot());
    }
    // Destroying the worker drains its queue and joins its thread, so no older snapshot can land
    // after the final save.
    worker.reset();
    if (saveStatsOnDestroy) {
        SaveAllStats(true);
    }
    UnsubscribeAll();
}

void StatManager::UnsubscribeAll() {
    for (const auto& [name, stat] : stats) {
        stat->Unsubscribe();
    }
}

}  // namespace Kestrow::Framework::Stats
