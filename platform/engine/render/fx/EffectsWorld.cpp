/*
 * Keeps the list of enabled effects for the current engine and turns it into batched draw
 * commands. Effects enter through Add and leave through Remove, which only blanks their entry;
 * DropRemoved compacts the list before the next Add or Fill. Fill gathers the active effects,
 * gives each a group number by draw key, sorts them by group, then lets each append its geometry
 * so that one command covers a group's run of indices.
 */
#include "platform/engine/render/fx/EffectsWorld.h"

#include <algorithm>
#include <memory>

#include "platform/engine/Engine.h"

namespace engine::render {
namespace {

// The world and the engine it was made for. A later engine gets a fresh world; should it
// be built where the last one stood, the world it finds is already empty, as every effect
// left it when the last engine tore its scene down.
struct CurrentWorld {
    const Engine* engine = nullptr;
    std::unique_ptr<EffectsWorld> world;
};

CurrentWorld& Slot() {
    static CurrentWorld slot;
    return slot;
}

// splitmix64's finaliser: neighbouring counts give unrelated seeds.
std::uint32_t MixSeed(std::uint64_t value) {
    // The added constant keeps a count of 0 from mixing to 0, since the shifts and multiplications
    // alone would leave zero unchanged.
    std::uint64_t mixed = value + 0x9E3779B97F4A7C15ull;
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ull;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBull;
    mixed ^= mixed >> 31;
    return static_cast<std::uint32_t>(mixed >> 32);
}

}  // namespace

EffectsWorld* EffectsWorld::Current() {
    const Engine* engine = Engine::Current();
    if (engine == nullptr) {
        return nullptr;
    }
    CurrentWorld& slot = Slot();
    // Replacing the world destroys the old one, so a pointer from an earlier call is good only
    // while the same engine is current.
    if (slot.engine != engine || slot.world == nullptr) {
        slot.world = std::make_unique<EffectsWorld>();
        slot.engine = engine;
    }
    return slot.world.get();
}

void EffectsWorld::FillCurrent(const CameraView& view, WorldDrawList& list) {
    if (EffectsWorld* world = Current()) {
        world->Fill(view, list);
    }
}

void EffectsWorld::Add(EffectRenderer& effect) {
    const bool known = std::any_of(entries_.begin(), entries_.end(),
                                   [&](const Entry& entry) { return entry.key == &effect; });
    if (known) {
        return;
    }
    // Compacting here too keeps the list from growing when effects are switched off and on
    // repeatedly between two fills. A returning effect goes to the end of the order.
    DropRemoved();
    entries_.push_back(Entry{&effect, Ref<EffectRenderer>(effect)});
    ++liveCount_;
}

void EffectsWorld::Remove(const EffectRenderer& effect) {
    for (Entry& entry : entries_) {
        if (entry.key == &effect) {
            entry = Entry{};
            ++removedCount_;
            --liveCount_;
            break;
        }
    }
    if (liveCount_ == 0) {
        autoSeeds_ = 0;
    }
}

void EffectsWorld::DropRemoved() {
    if (removedCount_ == 0) {
        return;
    }
    std::erase_if(entries_, [](const Entry& entry) { return entry.key == nullptr; });
    removedCount_ = 0;
}

std::uint32_t EffectsWorld::NextAutoSeed() {
    return MixSeed(autoSeeds_++);
}

void EffectsWorld::Fill(const CameraView& view, WorldDrawList& list) {
    DropRemoved();
    groups_.clear();
    groupOf_.clear();
    visible_.clear();
    for (const Entry& entry : entries_) {
        EffectRenderer* effect = entry.effect.get();
        if (effect == nullptr || !effect->isActiveAndEnabled()) {
            continue;
        }
        const EffectDrawKey key = effect->drawKey();
        const auto found = std::find(groups_.begin(), groups_.end(), key);
        // When the key is new, `found` is the end, so this distance is already the index the key
        // is about to get. It must be taken before push_back, which can invalidate the iterator.
        groupOf_.push_back(static_cast<std::uint32_t>(found - groups_.begin()));
        if (found == groups_.end()) {
            groups_.push_back(key);
        }
        visible_.push_back(effect);
    }

    // A counting sort by group: registration order is kept inside each group.
    groupStart_.assign(groups_.size() + 1, 0);
    // Counts go one place to the right so the running sum yields starts. For groups 0, 1, 0 the
    // counts are {0, 2, 1} and the starts {0, 2, 3}: group 0 fills slots 0 and 1, group 1 slot 2.
    for (const std::uint32_t group : groupOf_) {
        ++groupStart_[group + 1];
    }
    for (std::size_t group = 1; group < groupStart_.size(); ++group) {
        groupStart_[group] += groupStart_[group - 1];
    }
    // The cursors advance as slots fill; groupStart_ must stay intact because the drawing loop
    // below reads its bounds.
    cursor_.assign(groupStart_.begin(), groupStart_.end());
    sorted_.resize(visible_.size());
    for (std::size_t i = 0; i < visible_.size(); ++i) {
        sorted_[cursor_[groupOf_[i]]++] = visible_[i];
    }

    for (std::size_t group = 0; group < groups_.size(); ++group) {
        const auto firstIndex = static_cast<std::uint32_t>(list.indices.size());
        for (std::uint32_t slot = groupStart_[group]; slot < groupStart_[group + 1]; ++slot) {
            sorted_[slot]->AppendGeometry(view, list);
        }
        const auto indexCount = static_cast<std::uint32_t>(list.indices.size()) - firstIndex;
        if (indexCount > 0) {
            const EffectDrawKey& key = groups_[group];
            list.commands.push_back(
                WorldDrawCommand{key.texture, key.blend, key.fog, firstIndex, indexCount});
        }
    }
}

}  // namespace engine::render
