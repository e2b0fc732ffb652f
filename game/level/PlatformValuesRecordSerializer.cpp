#include "game/level/PlatformValuesRecordSerializer.h"

#include "platform/savefile/Value.h"

namespace Kestrow::Pelloran::Level {

// The timing record's own serialiser (beside the record) is the one format; this is its name
// in the level list.
nlohmann::json PlatformValuesRecordSerializer::Write(const PlatformValues& record) {
    return savefile::Serializer<PlatformValues>::ToJson(record);
}

PlatformValues PlatformValuesRecordSerializer::Read(const nlohmann::json& json) {
    return savefile::Serializer<PlatformValues>::FromJson(json);
}

}  // namespace Kestrow::Pelloran::Level
