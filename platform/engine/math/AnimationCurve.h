#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// One point of a curve. Tangents are slopes (value units per time unit); an infinite
// tangent on either side of a segment makes that segment a step that holds the left
// key's value until the right key.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

struct CurveLoadResult;

// A designer curve: keyframes kept sorted by time, evaluated as cubic Hermite segments
// between them. Outside the keys the curve is clamped: the first key's value before it,
// the last key's value after it. No keys evaluates to 0 everywhere, one key to its value.
//
// Keys added one at a time (AddKey, MoveKey) never share a time. Keys given as a whole
// (constructor, JSON) may: at the shared time the curve jumps, and the later key wins.
class AnimationCurve {
  public:
    AnimationCurve() = default;
    // Sorts the keys (stable); keys with a non-finite time or value, or a NaN tangent,
    // are dropped with a warning.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1). Equal times give the constant v0.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // The same ends with flat tangents: slow out, slow in.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    // Designer form: [{"time":0,"value":0,"inTangent":0,"outTangent":2}, ...]. Tangents
    // are optional (0) and may be the strings "Infinity" or "-Infinity" for steps; any
    // other field is an error, so a misspelt tangent cannot silently read as 0.
    static CurveLoadResult FromJson(const nlohmann::json& document);
    static CurveLoadResult FromJsonText(std::string_view text);

    // Allocation-free: a binary search over the keys.
    float Evaluate(float time) const;

    // Inserts in time order and returns the new key's index, or -1 (curve unchanged) when
    // a key already has that time or the key is not valid. Tangents of the two-argument
    // form are flat.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    // Replaces key `index` and returns where it now sits. When another key already has the
    // new time, the key keeps its old time and takes the rest. -1 for a bad index or key.
    int MoveKey(int index, Keyframe key);
    void RemoveKey(int index);

    int length() const { return static_cast<int>(keys.size()); }
    std::span<const Keyframe> Keys() const { return keys; }
    const Keyframe& operator[](int index) const;

  private:
    bool HasKeyAt(float time, int except) const;
    int InsertSorted(Keyframe key);

    std::vector<Keyframe> keys;
};

// The outcome of loading a designer curve: on failure `error` names the key and field
// and `curve` is empty.
struct CurveLoadResult {
    AnimationCurve curve;
    std::string error;

    bool ok() const { return error.empty(); }
};

}  // namespace engine
