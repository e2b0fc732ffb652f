/*
 * Pairs timing records with the names of their platform objects for the save file, and hands the
 * JSON work in both directions to LevelRecordSerializer.
 */
#include "game/level/Level.h"

#include <utility>

#include "game/level/LevelRecordSerializer.h"
#include "platform/engine/GameObject.h"

namespace Kestrow::Pelloran::Level {

Level::Level(std::vector<PlatformValues> values,
             const std::vector<engine::Ref<engine::GameObject>>& platforms)
    : platformValues(std::move(values)) {
    order.reserve(platformValues.size());
    // The records set the length: 3 records with 2 platforms give an empty third name, and surplus
    // platforms are ignored. The member is measured because `values` has already been moved from.
    for (std::size_t i = 0; i < platformValues.size(); ++i) {
        const engine::GameObject* platform = i < platforms.size() ? platforms[i].get() : nullptr;
        order.push_back(platform != nullptr ? platform->name() : std::string());
    }
}

}  // namespace Kestrow::Pelloran::Level

using Kestrow::Pelloran::Level::LevelRecordSerializer;

nlohmann::json savefile::Serializer<Kestrow::Pelloran::Level::Level>::ToJson(
    const Kestrow::Pelloran::Level::Level& record) {
    return LevelRecordSerializer::Write(record);
}

Kestrow::Pelloran::Level::Level savefile::Serializer<Kestrow::Pelloran::Level::Level>::FromJson(
    const nlohmann::json& json) {
    return LevelRecordSerializer::Read(json);
}
