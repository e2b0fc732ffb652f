/*
 * Reads statistics for the menus, turning an absent manager or a value that is not a number into
 * something they can show.
 */
#include "framework/menu/MenuStats.h"

#include "framework/stats/StatManager.h"
#include "platform/engine/Log.h"

namespace Kestrow::Framework::Menu {

using Stats::StatManager;

int MenuStats::ReadInt(std::string_view statName) {
    if (!StatManager::InstanceExists()) {
        return 0;
    }
    // Only the type mismatch is handled; another exception from the lookup or the conversion would
    // reach the caller.
    try {
        return StatManager::Instance().GetStatValue(statName).GetValue<int>();
    } catch (const Stats::StatTypeMismatch& mismatch) {
        engine::Log::Warning("Menu: stat {} is not a number ({}); showing 0", statName,
                             mismatch.what());
        return 0;
    }
}

Stats::Stat* MenuStats::Find(std::string_view statName) {
    return StatManager::InstanceExists() ? StatManager::Instance().GetStatFromName(statName)
                                         : nullptr;
}

}  // namespace Kestrow::Framework::Menu
