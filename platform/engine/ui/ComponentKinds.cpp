/*
 * Works out which UI roles a component's concrete type plays and keeps the answer as a bit mask
 * per type. A lookup tries a direct-mapped cache, then a hash table, and runs the chain of casts
 * only for a type not met before. Both stores are shared by all callers without a lock, so calls
 * belong on one thread. The bits vouch for the type, which lets the other methods use static
 * casts.
 */
#include "platform/engine/ui/ComponentKinds.h"

#include <array>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/LayoutElement.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/LayoutTypes.h"
#include "platform/engine/ui/RectMask.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace engine::ui {

namespace {

// Room for every component type of the game, so the table never grows mid-frame.
constexpr std::size_t kExpectedTypes = 512;

// The tests are independent because one type can hold several bits: a LayoutElement sets both
// kLayoutElement and kLayoutElementComponent. A new kind needs its test here, or its bit is never
// set.
ComponentKinds::Kinds Classify(const Component& component) {
    ComponentKinds::Kinds kinds = 0;
    if (dynamic_cast<const Graphic*>(&component) != nullptr) {
        kinds |= ComponentKinds::kGraphic;
    }
    if (dynamic_cast<const Canvas*>(&component) != nullptr) {
        kinds |= ComponentKinds::kCanvas;
    }
    if (dynamic_cast<const RectMask*>(&component) != nullptr) {
        kinds |= ComponentKinds::kRectMask;
    }
    if (dynamic_cast<const CanvasGroup*>(&component) != nullptr) {
        kinds |= ComponentKinds::kCanvasGroup;
    }
    if (dynamic_cast<const ILayoutElement*>(&component) != nullptr) {
        kinds |= ComponentKinds::kLayoutElement;
    }
    if (dynamic_cast<const RectTransform*>(&component) != nullptr) {
        kinds |= ComponentKinds::kRectTransform;
    }
    if (dynamic_cast<const LayoutElement*>(&component) != nullptr) {
        kinds |= ComponentKinds::kLayoutElementComponent;
    }
    if (dynamic_cast<const Text*>(&component) != nullptr) {
        kinds |= ComponentKinds::kText;
    }
    if (dynamic_cast<const LayoutGroup*>(&component) != nullptr) {
        kinds |= ComponentKinds::kLayoutGroup;
    }
    return kinds;
}

// Most lookups end in a small direct-mapped cache in front of the table.
constexpr std::size_t kCacheSlots = 256;
// Type descriptors are at least this aligned: the low bits say nothing.
constexpr unsigned kAlignmentBits = 4;

// A null type marks an empty slot; no lookup matches it, as the address of a type descriptor is
// never null.
struct CacheSlot {
    const std::type_info* type = nullptr;
    ComponentKinds::Kinds kinds = 0;
};

std::array<CacheSlot, kCacheSlots>& Cache() {
    static std::array<CacheSlot, kCacheSlots> cache{};
    return cache;
}

std::unordered_map<const std::type_info*, ComponentKinds::Kinds>& Table() {
    static std::unordered_map<const std::type_info*, ComponentKinds::Kinds> table = [] {
        std::unordered_map<const std::type_info*, ComponentKinds::Kinds> made;
        made.reserve(kExpectedTypes);
        return made;
    }();
    return table;
}

}  // namespace

ComponentKinds::Kinds ComponentKinds::Of(const Component& component) {
    // On a polymorphic reference typeid gives the most derived type, so all components of one
    // class share an entry.
    const std::type_info* type = &typeid(component);
    CacheSlot& slot =
        Cache()[(reinterpret_cast<std::uintptr_t>(type) >> kAlignmentBits) % kCacheSlots];
    // Different types can fall in one slot, so the whole pointer is compared: addresses 0x1000 and
    // 0x2000 shift to 256 and 512, and both land in slot 0.
    if (slot.type == type) {
        return slot.kinds;
    }
    auto& table = Table();
    const auto found = table.find(type);
    const Kinds kinds = found != table.end() ? found->second : Classify(component);
    if (found == table.end()) {
        table.emplace(type, kinds);
    }
    // This pushes out whichever type held the slot before; that one is still in the table and
    // needs no new classification.
    slot = CacheSlot{type, kinds};
    return kinds;
}

ILayoutElement* ComponentKinds::AsLayoutElement(Component& component) {
    const Kinds kinds = Of(component);
    if ((kinds & kLayoutElement) == 0) {
        return nullptr;
    }
    // The cast goes to the concrete class first, and the return then adjusts the pointer to its
    // ILayoutElement base. Casting straight from Component is impossible statically, as the two
    // are unrelated, so other implementers take the dynamic cast at the end.
    if ((kinds & kLayoutElementComponent) != 0) {
        return static_cast<LayoutElement*>(&component);
    }
    if ((kinds & kText) != 0) {
        return static_cast<Text*>(&component);
    }
    if ((kinds & kLayoutGroup) != 0) {
        return static_cast<LayoutGroup*>(&component);
    }
    return dynamic_cast<ILayoutElement*>(&component);
}

bool ComponentKinds::Has(const GameObject& object, Kind kind) {
    for (const std::unique_ptr<Component>& component : object.components()) {
        if (Is(*component, kind)) {
            return true;
        }
    }
    return false;
}

// Answers the first match in component order.
RectTransform* ComponentKinds::RectOf(const GameObject& object) {
    for (const std::unique_ptr<Component>& component : object.components()) {
        if (Is(*component, kRectTransform)) {
            return static_cast<RectTransform*>(component.get());
        }
    }
    return nullptr;
}

}  // namespace engine::ui
