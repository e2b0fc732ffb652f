/*
 * Converts a Level to JSON and back, keeping both lists in order and leaving each timing record to
 * PlatformValuesRecordSerializer.
 */
#include "game/level/LevelRecordSerializer.h"

#include <string>

#include "game/level/Level.h"
#include "game/level/PlatformValuesRecordSerializer.h"

namespace Kestrow::Pelloran::Level {

nlohmann::json LevelRecordSerializer::Write(const Level& level) {
    nlohmann::json values = nlohmann::json::array();
    for (const PlatformValues& record : level.platformValues) {
        values.push_back(PlatformValuesRecordSerializer::Write(record));
    }
    nlohmann::json out = nlohmann::json::object();
    out[std::string(kOrder)] = level.order;
    out[std::string(kPlatformValues)] = std::move(values);
    return out;
}

Level LevelRecordSerializer::Read(const nlohmann::json& json) {
    Level level;
    // at() throws on a missing key, so a partial record never yields a Level.
    level.order = json.at(std::string(kOrder)).get<std::vector<std::string>>();
    const nlohmann::json& values = json.at(std::string(kPlatformValues));
    // Iterating a JSON object would visit its values and null would pass as an empty list, so a
    // wrong type has to be refused explicitly.
    if (!values.is_array()) {
        throw nlohmann::json::type_error::create(302, "PlatformValues is not a list", &values);
    }
    level.platformValues.reserve(values.size());
    for (const nlohmann::json& record : values) {
        level.platformValues.push_back(PlatformValuesRecordSerializer::Read(record));
    }
    return level;
}

}  // namespace Kestrow::Pelloran::Level
