/*
 * Builds keyframe curves from code or JSON, edits them and samples them by time. Whatever the
 * source, keys pass IsValid and end up sorted by time, and Evaluate's binary search and HasKeyAt
 * both depend on that order. JSON is read field by field into plain keyframes, with faults
 * returned as text, and the finished list goes through the same constructor as keys given in code.
 * Edits go through InsertSorted, which keeps the order without sorting again.
 */
#include "platform/engine/math/AnimationCurve.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr std::string_view kPositiveInfinity = "Infinity";
constexpr std::string_view kNegativeInfinity = "-Infinity";

// Infinite tangents pass because they mark steps. A NaN time has to be kept out, since it compares
// false with everything and would break the sort and the searches.
bool IsValid(const Keyframe& key) {
    return std::isfinite(key.time) && std::isfinite(key.value) && !std::isnan(key.inTangent) &&
           !std::isnan(key.outTangent);
}

bool EarlierThan(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// The segment from `left` to `right`, whose times differ, at a time between them.
float Hermite(const Keyframe& left, const Keyframe& right, float time) {
    // Tested before the arithmetic, where an infinite slope times a zero weight would give NaN.
    // The sign of the infinity makes no difference.
    if (std::isinf(left.outTangent) || std::isinf(right.inTangent)) {
        return left.value;
    }
    const float span = right.time - left.time;
    const float s = (time - left.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // The h weights blend the two values and the two slopes; slopes are per time unit while s runs
    // from 0 to 1, hence the factor `span`. With flat keys (0, 0) and (2, 10) at time 0.5, s is
    // 0.25, h01 is 0.15625 and the result is 1.5625.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * left.value + h10 * span * left.outTangent + h01 * right.value +
           h11 * span * right.inTangent;
}

// Reads one numeric field of key `index`; returns an error text, empty when it was read.
std::string ReadNumber(const json& key, std::size_t index, const char* field, bool required,
                       bool allowInfinity, float& out) {
    const auto found = key.find(field);
    if (found == key.end()) {
        // A missing optional field leaves `out` untouched, so a tangent keeps the keyframe's
        // default of 0.
        return required ? fmt::format("key {}: \"{}\" is missing", index, field) : std::string{};
    }
    if (allowInfinity && found->is_string()) {
        const auto& text = found->get_ref<const std::string&>();
        if (text == kPositiveInfinity || text == kNegativeInfinity) {
            out = text == kPositiveInfinity ? std::numeric_limits<float>::infinity()
                                            : -std::numeric_limits<float>::infinity();
            return {};
        }
    }
    if (!found->is_number()) {
        return fmt::format("key {}: \"{}\" must be a number{}", index, field,
                           allowInfinity ? R"( or "Infinity"/"-Infinity")" : "");
    }
    const double number = found->get<double>();
    // Checked as a double before narrowing: 1e39 is finite here but does not fit a float.
    const bool fits = std::isfinite(number) &&
                      std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max());
    if (!fits) {
        return fmt::format("key {}: \"{}\" is out of range", index, field);
    }
    out = static_cast<float>(number);
    return {};
}

std::string ReadKey(const json& key, std::size_t index, Keyframe& out) {
    if (!key.is_object()) {
        return fmt::format("key {} must be an object", index);
    }
    for (const auto& [name, unused] : key.items()) {
        if (name != "time" && name != "value" && name != "inTangent" && name != "outTangent") {
            return fmt::format("key {}: unknown field \"{}\"", index, name);
        }
    }
    // Each read runs only while there is no error, so the first bad field in this order is the one
    // reported.
    std::string error = ReadNumber(key, index, "time", true, false, out.time);
    if (error.empty()) {
        error = ReadNumber(key, index, "value", true, false, out.value);
    }
    if (error.empty()) {
        error = ReadNumber(key, index, "inTangent", false, true, out.inTangent);
    }
    if (error.empty()) {
        error = ReadNumber(key, index, "outTangent", false, true, out.outTangent);
    }
    return error;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> given) : keys(std::move(given)) {
    // Invalid keys go before the sort, which needs times that compare consistently.
    const auto invalid =
        std::remove_if(keys.begin(), keys.end(), [](const Keyframe& key) { return !IsValid(key); });
    if (invalid != keys.end()) {
        Log::Warning("AnimationCurve: dropped {} key(s) with a non-finite time, value or tangent",
                     std::distance(invalid, keys.end()));
        keys.erase(invalid, keys.end());
    }
    // Stability matters for keys that share a time: the one given later stays later, and Evaluate
    // lets it win.
    std::stable_sort(keys.begin(), keys.end(), EarlierThan);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would make the slope below divide by zero.
    if (t0 == t1) {
        return AnimationCurve({Keyframe{t0, v0, 0.0f, 0.0f}});
    }
    // Using the line's own slope at both ends makes the cubic a straight line: (1, 2) to (3, 8)
    // gives slope 3.
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) {
        return AnimationCurve({Keyframe{t0, v0, 0.0f, 0.0f}});
    }
    return AnimationCurve({Keyframe{t0, v0, 0.0f, 0.0f}, Keyframe{t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return EaseInOut(t0, value, t1, value);
}

CurveLoadResult AnimationCurve::FromJson(const json& document) {
    if (!document.is_array()) {
        return {{}, "a curve must be an array of keys"};
    }
    std::vector<Keyframe> loaded(document.size());
    for (std::size_t i = 0; i < document.size(); ++i) {
        std::string error = ReadKey(document[i], i, loaded[i]);
        if (!error.empty()) {
            return {{}, std::move(error)};
        }
    }
    return {AnimationCurve(std::move(loaded)), {}};
}

CurveLoadResult AnimationCurve::FromJsonText(std::string_view text) {
    // The parser's own message gives the byte where the text went wrong.
    try {
        return FromJson(json::parse(text));
    } catch (const json::parse_error& error) {
        return {{}, fmt::format("not valid JSON: {}", error.what())};
    }
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) {
        return 0.0f;
    }
    // Written so that NaN reads as before the first key.
    if (!(time >= keys.front().time)) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // front.time <= time < back.time, so `right` is past the first key and not the end.
    const auto right = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Keyframe& key) { return t < key.time; });
    // `right - 1` is the last key at or before `time`, so the later of two keys sharing a time
    // wins. With keys at 0, 1, 1, 2, time 1 starts from the third key. The two times always
    // differ, so Hermite never divides by zero.
    return Hermite(*(right - 1), *right, time);
}

int AnimationCurve::AddKey(Keyframe key) {
    if (!IsValid(key)) {
        Log::Warning("AnimationCurve: key at time {} with value {} not added (not finite)",
                     key.time, key.value);
        return -1;
    }
    // No key has index -1, so nothing is exempt from the search.
    if (HasKeyAt(key.time, -1)) {
        return -1;
    }
    return InsertSorted(key);
}

int AnimationCurve::MoveKey(int index, Keyframe key) {
    if (index < 0 || index >= length()) {
        Log::Error("AnimationCurve: MoveKey index {} outside 0..{}", index, length() - 1);
        return -1;
    }
    if (!IsValid(key)) {
        Log::Warning("AnimationCurve: key {} not moved to a non-finite time or value", index);
        return -1;
    }
    const auto at = keys.begin() + index;
    // The key being moved is left out of the check, so it can keep its own time while its value or
    // tangents change.
    if (HasKeyAt(key.time, index)) {
        key.time = at->time;
    }
    // Erasing first means the returned index counts the final positions: with keys at 0, 1, 2,
    // moving key 0 to 1.5 returns 1. `at` is not usable after this.
    keys.erase(at);
    return InsertSorted(key);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) {
        Log::Error("AnimationCurve: RemoveKey index {} outside 0..{}", index, length() - 1);
        return;
    }
    keys.erase(keys.begin() + index);
}

const Keyframe& AnimationCurve::operator[](int index) const {
    assert(index >= 0 && index < length());
    // Where asserts are compiled out, a bad index reads a zero key; it is static so that the
    // returned reference stays valid.
    if (index < 0 || index >= length()) {
        static const Keyframe kNone{};
        return kNone;
    }
    return keys[static_cast<std::size_t>(index)];
}

bool AnimationCurve::HasKeyAt(float time, int except) const {
    // Finds the run of keys with exactly this time. The run can be longer than one when the curve
    // was built as a whole, so each is compared with `except`.
    const auto [first, last] =
        std::equal_range(keys.begin(), keys.end(), Keyframe{time, 0.0f, 0.0f, 0.0f}, EarlierThan);
    for (auto it = first; it != last; ++it) {
        if (it - keys.begin() != except) {
            return true;
        }
    }
    return false;
}

int AnimationCurve::InsertSorted(Keyframe key) {
    const auto at = std::upper_bound(keys.begin(), keys.end(), key, EarlierThan);
    // Inserting may reallocate and invalidate `at`, so the index is taken from the iterator that
    // insert returns.
    const auto inserted = keys.insert(at, key);
    return static_cast<int>(inserted - keys.begin());
}

}  // namespace engine
