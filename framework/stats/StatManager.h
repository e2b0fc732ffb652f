#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "framework/stats/Stat.h"
#include "framework/stats/StatSaveWorker.h"
#include "framework/stats/StatValue.h"
#include "framework/stats/StatsData.h"
#include "framework/utility/Singleton.h"
#include "platform/engine/time/Sequence.h"

namespace Kestrow::Framework::Stats {

// Owns the game's statistics for the scene: registers every stat of `statsData` by
// name, subscribes each to its event and loads its stored values when it wakes; saves
// them all when asked and when destroyed. Main thread only, except the writing of the
// delayed save, which one worker thread does from a copy.
//
// Assign `statsData` before the manager wakes (during the scene build):
//
//     auto& stats = go.AddComponent<StatManager>();
//     stats.statsData = StatsData::Load("stats.json");
class StatManager : public Utility::Singleton<StatManager> {
  public:
    StatManager() = default;
    ~StatManager() override;

    void SaveAllStats(bool logEverything);
    // Writes every stat from a worker thread `delay` seconds (scaled time) from now. A
    // save still waiting when the manager goes is written before it is gone.
    void SaveAllStatsAsyncDelay(float delay);
    // Returns once every delayed save whose delay has ended is written.
    void FlushPendingSaves();

    // Reads every registered stat again from the save layer, as at start: after the saves
    // were wiped, every stat is back at its fresh value. Subscriptions stay as they are.
    void ReloadStats();

    // A copy of the named stat's value; the integer 0 when no stat has that name.
    StatValue GetStatValue(std::string_view statName) const;
    // nullptr (after a log line) when no stat has that name.
    Stat* GetStatFromName(std::string_view statName) const;
    const std::map<std::string, Stat*, std::less<>>& GetRegisteredStats() const { return stats; }

    // Writes only while LoggingEnabled is set.
    void Log(std::string_view message) const;

    void OnDestroy() override;

    std::unique_ptr<StatsData> statsData;
    bool loadStatsOnAwake = true;
    bool saveStatsOnDestroy = true;
    bool LoggingEnabled = false;
    std::string OutOfCurrencyEvent;

  protected:
    void AwakeSingleton() override;

  private:
    void BuildStats();
    void RegisterStat(Stat& stat);
    void LoadStat(Stat& stat) const;
    StatSnapshot TakeSnapshot() const;
    engine::Sequence DelayedSave(float delay);
    void UnsubscribeAll();

    std::map<std::string, Stat*, std::less<>> stats;
    // Delayed saves whose delay has not ended yet.
    int pendingDelayedSaves = 0;
    std::unique_ptr<StatSaveWorker> worker;
};

}  // namespace Kestrow::Framework::Stats
