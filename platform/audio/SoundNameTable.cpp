/*
 * Numbers names from 0 in order of first sight, keeping the map and the vector in step.
 */
#include "platform/audio/SoundNameTable.h"

namespace audio {

std::size_t SoundNameTable::Intern(std::string_view name) {
    if (const auto found = indices_.find(name); found != indices_.end()) {
        return found->second;
    }
    // The size before the push is the new index: with two names stored, the third gets 2.
    const std::size_t index = names_.size();
    names_.emplace_back(name);
    indices_.emplace(names_.back(), index);
    return index;
}

std::optional<std::size_t> SoundNameTable::Find(std::string_view name) const {
    if (const auto found = indices_.find(name); found != indices_.end()) {
        return found->second;
    }
    return std::nullopt;
}

void SoundNameTable::Clear() {
    indices_.clear();
    names_.clear();
}

}  // namespace audio
