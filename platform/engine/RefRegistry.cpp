#include "platform/engine/RefRegistry.h"

#include <cassert>

namespace engine {

RefSlot RefRegistry::Acquire() {
    if (!freeSlots_.empty()) {
        const std::uint32_t index = freeSlots_.back();
        freeSlots_.pop_back();
        return {index, generations_[index]};
    }
    // Generation 0 is never live, so a handle that was never bound matches no slot.
    generations_.push_back(1);
    return {static_cast<std::uint32_t>(generations_.size() - 1), 1};
}

void RefRegistry::Release(RefSlot slot) {
    assert(IsAlive(slot) && "released an engine identity twice");
    if (!IsAlive(slot)) {
        return;
    }
    std::uint32_t& generation = generations_[slot.index];
    ++generation;
    // After four billion reuses of one slot the count wraps past 0, which must stay unused.
    if (generation == 0) {
        generation = 1;
    }
    freeSlots_.push_back(slot.index);
}

std::size_t RefRegistry::LiveCount() noexcept {
    return generations_.size() - freeSlots_.size();
}

}  // namespace engine
