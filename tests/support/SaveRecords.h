/*
 * Sample records with the serializers that carry them to JSON and back. A Timing becomes a bare
 * array read by position, while a Course becomes an object with named keys that nests its timings
 * through the Timing serializer. Defaulted equality lets a test compare a record with its reloaded
 * copy.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/savefile/Value.h"

namespace testsupport {

// Records shaped like the game's level list: a timing record of six floats and a
// level holding names and a list of timings.
struct Timing {
    // Field order is part of the format: ToJson writes the fields and FromJson fills them in this
    // order, so both must change along with it.
    float timeToTravel = 0.0f;
    float distance = 0.0f;
    float speed = 0.0f;
    float direction = 0.0f;
    float delay = 0.0f;
    float delayAfterLevelStart = 0.0f;
    // Compares floats exactly, with no tolerance.
    bool operator==(const Timing&) const = default;
};

struct Course {
    std::vector<std::string> order;
    std::vector<Timing> timings;
    bool operator==(const Course&) const = default;
};

}  // namespace testsupport

template <>
struct savefile::Serializer<testsupport::Timing> {
    static constexpr std::string_view kTypeName = "Timing";
    static nlohmann::json ToJson(const testsupport::Timing& t) {
        return nlohmann::json::array(
            {t.timeToTravel, t.distance, t.speed, t.direction, t.delay, t.delayAfterLevelStart});
    }
    static testsupport::Timing FromJson(const nlohmann::json& json) {
        // {2.5, 10, 4, 1, 0, 0.5} is stored as six numbers, and at(3) gives back direction 1. A
        // shorter array makes at() throw; extra elements are ignored.
        return {json.at(0).get<float>(), json.at(1).get<float>(), json.at(2).get<float>(),
                json.at(3).get<float>(), json.at(4).get<float>(), json.at(5).get<float>()};
    }
};

template <>
struct savefile::Serializer<testsupport::Course> {
    static constexpr std::string_view kTypeName = "Course";
    static nlohmann::json ToJson(const testsupport::Course& course) {
        // Starts as an array, so a course without timings writes [] and not null.
        nlohmann::json timings = nlohmann::json::array();
        for (const testsupport::Timing& timing : course.timings) {
            timings.push_back(Serializer<testsupport::Timing>::ToJson(timing));
        }
        return {{"Order", course.order}, {"PlatformValues", timings}};
    }
    static testsupport::Course FromJson(const nlohmann::json& json) {
        testsupport::Course course;
        // A missing key throws here, so no half-filled course is returned.
        course.order = json.at("Order").get<std::vector<std::string>>();
        for (const nlohmann::json& timing : json.at("PlatformValues")) {
            course.timings.push_back(Serializer<testsupport::Timing>::FromJson(timing));
        }
        return course;
    }
};
