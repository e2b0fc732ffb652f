#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/level/PlatformValues.h"
#include "platform/engine/Ref.h"
#include "platform/savefile/Value.h"

namespace engine {
class GameObject;
}

namespace Kestrow::Pelloran::Level {

// A level as the save file keeps it ("Levels"): the names of its platform objects and their
// timing records, position by position.
class Level {
  public:
    std::vector<std::string> order;
    std::vector<PlatformValues> platformValues;

    Level() = default;
    // Each timing record with the name of the platform object at the same position (an empty
    // name where there is no such object).
    Level(std::vector<PlatformValues> values,
          const std::vector<engine::Ref<engine::GameObject>>& platforms);
};

}  // namespace Kestrow::Pelloran::Level

// Written by LevelRecordSerializer.
template <>
struct savefile::Serializer<Kestrow::Pelloran::Level::Level> {
    static constexpr std::string_view kTypeName = "Level";
    static nlohmann::json ToJson(const Kestrow::Pelloran::Level::Level& record);
    static Kestrow::Pelloran::Level::Level FromJson(const nlohmann::json& json);
};
