/*
 * Turns a platform's timing record into a log line and into a JSON array of six floats, and back.
 * ToJson and FromJson share one fixed field order and kFieldCount, so a change to the record's
 * layout has to be made in both. Bad input ends in a nlohmann type_error rather than in a
 * half-filled record.
 */
#include "game/level/PlatformValues.h"

#include <array>
#include <sstream>

namespace {

constexpr std::size_t kFieldCount = 6;

// Stream formatting gives up to six significant digits without padding: 180 prints as "180", where
// std::to_string would give "180.000000".
std::string Plain(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The exception is given the whole record, not just the one element, as its context.
float ReadFloat(const nlohmann::json& json, std::size_t index) {
    const std::optional<double> real = savefile::detail::RealFromJson(json.at(index));
    if (!real) {
        throw nlohmann::json::type_error::create(302, "PlatformValues field is not a number",
                                                 &json);
    }
    return static_cast<float>(*real);
}

}  // namespace

namespace Kestrow::Pelloran::Level {

// TimeToReach is worked out here, not stored: a delay of 2 and a swing of 0.5 print 2.5. On a
// loaded record TimeToTravel is 0, so it equals the delay.
std::string PlatformValues::ToString() const {
    return "Distance: " + Plain(Distance) + " Speed: " + Plain(Speed) +
           " Direction: " + Plain(Direction) + " Delay: " + Plain(Delay) +
           " DelayAfterLevelStart: " + Plain(DelayAfterLevelStart) +
           " TimeToTravel: " + Plain(TimeToTravel) +
           " TimeToReach: " + Plain(DelayAfterLevelStart + TimeToTravel);
}

}  // namespace Kestrow::Pelloran::Level

using Kestrow::Pelloran::Level::PlatformValues;

nlohmann::json savefile::Serializer<PlatformValues>::ToJson(const PlatformValues& record) {
    const std::array<float, kFieldCount> fields{record.TimeToTravel, record.Distance,
                                                record.Speed,        record.Direction,
                                                record.Delay,        record.DelayAfterLevelStart};
    nlohmann::json out = nlohmann::json::array();
    for (const float field : fields) {
        out.push_back(savefile::detail::RealToJson(static_cast<double>(field)));
    }
    return out;
}

PlatformValues savefile::Serializer<PlatformValues>::FromJson(const nlohmann::json& json) {
    if (!json.is_array() || json.size() != kFieldCount) {
        throw nlohmann::json::type_error::create(302, "PlatformValues needs six floats", &json);
    }
    PlatformValues record;
    // The indices follow the order of the array in ToJson. All the fields are floats, so a swapped
    // pair would load without any error.
    record.Distance = ReadFloat(json, 1);
    record.Speed = ReadFloat(json, 2);
    record.Direction = ReadFloat(json, 3);
    record.Delay = ReadFloat(json, 4);
    record.DelayAfterLevelStart = ReadFloat(json, 5);
    return record;
}
