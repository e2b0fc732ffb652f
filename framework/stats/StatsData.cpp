/*
 * Turns the designer's statistics asset into Stat objects and answers lookups on them. FromAsset
 * reads the list of event names first, because the allowed range of every event index depends on
 * it, and then builds each stat through ReadStat, which rejects empty names, empty events and
 * unknown enum names. Stats keep their asset order, and duplicate names are let through. Wiping
 * works on the save layer alone and leaves the Stat objects as they are.
 */
#include "framework/stats/StatsData.h"

#include <algorithm>

#include "framework/saving/SaveManager.h"
#include "platform/engine/DesignerAsset.h"

namespace Kestrow::Framework::Stats {

namespace {

// The fallback covers only a missing field; a field that is present with an unknown name still
// fails. Leaving out statResetPeriod therefore gives Never, while a value such as "Weekly" is an
// error.
template <typename Enum, typename Parse>
Enum ReadEnum(const engine::DesignerAsset& asset, std::string_view field, Parse parse,
              std::string_view choices, std::optional<Enum> fallback = std::nullopt) {
    if (fallback && !asset.Has(field)) {
        return *fallback;
    }
    const std::string name = asset.Get<std::string>(field);
    std::optional<Enum> parsed = parse(name);
    if (!parsed) {
        asset.Fail(field, "'" + name + "' is not one of " + std::string(choices));
    }
    // Relies on Fail not returning, since parsed is empty whenever Fail is called.
    return *parsed;
}

// The positions `eventData` lists: its indices name one of its events (the first when the
// list is empty, as the editor shows it).
engine::Range<int> EventIndices(const std::vector<std::string>& eventData) {
    // Converting to int before subtracting keeps an empty list from wrapping around: 0 events give
    // -1, which is raised to 0, and 3 events give 0 to 2.
    return {0, std::max(static_cast<int>(eventData.size()) - 1, 0)};
}

std::unique_ptr<Stat> ReadStat(const engine::DesignerAsset& entry,
                               const std::vector<std::string>& eventData) {
    const std::string name = entry.Get<std::string>("statName");
    if (name.empty()) {
        entry.Fail("statName", "a stat needs a name");
    }
    const std::string event = entry.Get<std::string>("statEvent");
    if (event.empty()) {
        entry.Fail("statEvent", "a stat needs the event that feeds it");
    }
    const auto type = ReadEnum<StatType>(entry, "statType", ParseStatType,
                                         "Average, AverageTop, Current, Top, Total");
    const auto kind = ReadEnum<StatValueType>(entry, "variableType", ParseStatValueType,
                                              "Undefined, Int, Float, Double, Bool, String");
    const auto period =
        ReadEnum<StatResetPeriod>(entry, "statResetPeriod", ParseStatResetPeriod, "Never, Daily",
                                  std::optional(StatResetPeriod::Never));
    auto stat = std::make_unique<Stat>(name, event, type, kind, period);
    // The index is only checked against the range. The event a stat listens to is the statEvent
    // text, and the two are not compared.
    stat->statEventIndex = entry.GetInRange("statEventIndex", EventIndices(eventData), 0);
    return stat;
}

}  // namespace

std::unique_ptr<StatsData> StatsData::Load(std::string_view relativePath) {
    return FromAsset(engine::DesignerAsset::Load(relativePath));
}

std::unique_ptr<StatsData> StatsData::FromAsset(const engine::DesignerAsset& asset) {
    auto data = std::make_unique<StatsData>();
    data->allowTestValue = asset.Get<bool>("allowTestValue", false);
    data->eventData = asset.Get<std::vector<std::string>>("eventData", std::vector<std::string>{});
    data->OutOfCurrencyEventInt =
        asset.GetInRange("OutOfCurrencyEventInt", EventIndices(data->eventData), 0);
    data->OutOfCurrencyEvent = asset.Get<std::string>("OutOfCurrencyEvent", std::string{});
    for (const engine::DesignerAsset& entry : asset.Objects("stats")) {
        data->Add(ReadStat(entry, data->eventData));
    }
    return data;
}

Stat* StatsData::GetStat(std::string_view statName) const {
    for (const std::unique_ptr<Stat>& stat : stats) {
        if (stat->GetStatName() == statName) {
            return stat.get();
        }
    }
    return nullptr;
}

Stat* StatsData::GetStat(std::size_t index) const {
    return index < stats.size() ? stats[index].get() : nullptr;
}

std::vector<std::string> StatsData::GetStatStrings() const {
    std::vector<std::string> names;
    names.reserve(stats.size());
    for (const std::unique_ptr<Stat>& stat : stats) {
        names.push_back(stat->GetStatName());
    }
    return names;
}

// Live stats keep their values, so StatManager::ReloadStats has to follow while a manager runs, or
// its next save writes the old values back.
void StatsData::WipeAllStats() const {
    // One reading serves the whole loop, so all stats get the same moment as their day.
    const DateTime now = Stat::Now();
    for (const std::unique_ptr<Stat>& stat : stats) {
        const std::string& name = stat->GetStatName();
        Saving::SaveManager::Save(0, name + "Value");
        Saving::SaveManager::SaveArray(std::vector<int>{}, name + "Values");
        Saving::SaveManager::Save(now, name + "Date");
    }
}

Stat& StatsData::Add(std::unique_ptr<Stat> stat) {
    stats.push_back(std::move(stat));
    // The reference stays valid as the vector grows, because growing moves the pointers and not
    // the stats.
    return *stats.back();
}

}  // namespace Kestrow::Framework::Stats
