/*
 * Evaluates a colour over time from two independent key lists, one for RGB and one for alpha. The
 * constructor filters and sorts both lists once, and Evaluate relies on that order to find
 * neighbours by binary search. Each channel group is sampled by the same template, with its own
 * fallback when its list is empty.
 */
#include "platform/engine/render/fx/ColorGradient.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/common.hpp>

#include "platform/engine/Log.h"

namespace engine::render {
namespace {

bool IsFinite(glm::vec3 color) {
    return std::isfinite(color.r) && std::isfinite(color.g) && std::isfinite(color.b);
}

template <typename Key, typename Valid>
void DropInvalid(std::vector<Key>& keys, Valid valid, const char* kind) {
    const std::size_t before = keys.size();
    // Non-finite times must go before the sort, since a NaN breaks the ordering that the
    // comparison has to provide.
    std::erase_if(keys, [&](const Key& key) { return !std::isfinite(key.time) || !valid(key); });
    if (keys.size() != before) {
        Log::Warning("ColorGradient: {} {} key(s) with a non-finite time or value dropped",
                     before - keys.size(), kind);
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

// The value of a list of keys at `time`, linear between neighbours, flat beyond the ends.
template <typename Key, typename Value, typename Read>
Value Sample(std::span<const Key> keys, float time, Value fallback, Read read) {
    if (keys.empty()) {
        return fallback;
    }
    if (time <= keys.front().time) {
        return read(keys.front());
    }
    if (time >= keys.back().time) {
        return read(keys.back());
    }
    // Finds the first key later than `time`; the two end checks above guarantee that it and its
    // left neighbour exist. With keys at 0, 0.5 and 1, time 0.6 picks 0.5 and 1 and blends by 0.2.
    // Two inner keys at the same time make a hard step, and at exactly that time the later one
    // wins.
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Key& key) { return t < key.time; });
    const Key& right = *after;
    const Key& left = *(after - 1);
    const float span = right.time - left.time;
    const float blend = span > 0.0f ? (time - left.time) / span : 1.0f;
    return glm::mix(read(left), read(right), blend);
}

}  // namespace

ColorGradient::ColorGradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys)
    : colorKeys_(std::move(colorKeys)), alphaKeys_(std::move(alphaKeys)) {
    DropInvalid(
        colorKeys_, [](const ColorKey& key) { return IsFinite(key.color); }, "colour");
    DropInvalid(
        alphaKeys_, [](const AlphaKey& key) { return std::isfinite(key.alpha); }, "alpha");
}

ColorGradient ColorGradient::Constant(glm::vec4 color) {
    return ColorGradient({ColorKey{glm::vec3(color), 0.0f}}, {AlphaKey{color.a, 0.0f}});
}

ColorGradient ColorGradient::Between(glm::vec4 start, glm::vec4 end) {
    return ColorGradient({ColorKey{glm::vec3(start), 0.0f}, ColorKey{glm::vec3(end), 1.0f}},
                         {AlphaKey{start.a, 0.0f}, AlphaKey{end.a, 1.0f}});
}

glm::vec4 ColorGradient::Evaluate(float time) const {
    // A NaN would pass both end checks in Sample and leave its search at end(), which is then
    // dereferenced. Infinities need no such care, as the end checks catch them.
    const float at = std::isnan(time) ? 0.0f : time;
    const glm::vec3 color = Sample(std::span<const ColorKey>(colorKeys_), at, glm::vec3(1.0f),
                                   [](const ColorKey& key) { return key.color; });
    const float alpha = Sample(std::span<const AlphaKey>(alphaKeys_), at, 1.0f,
                               [](const AlphaKey& key) { return key.alpha; });
    return glm::vec4(color, alpha);
}

}  // namespace engine::render
