#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

// Identity of one live engine object, as a weak handle remembers it: a slot and the
// generation the slot had when the object took it. The slot's generation moves on when
// the object goes, so every handle taken before reads as gone from then on.
struct RefSlot {
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

    std::uint32_t index = kNone;
    std::uint32_t generation = 0;

    friend bool operator==(const RefSlot&, const RefSlot&) = default;
};

// The process-wide table behind every Ref and SequenceHandle. It outlives any one
// Engine, so a handle kept in a static field across engines (tests build many) still
// reads as gone instead of dangling. Slots are reused; generations make reuse safe.
//
// Main thread only. Acquire allocates only when the table grows past every slot it
// ever had; Release and IsAlive never allocate.
class RefRegistry {
  public:
    static RefSlot Acquire();
    static void Release(RefSlot slot);

    static bool IsAlive(RefSlot slot) noexcept {
        return slot.index < generations_.size() && generations_[slot.index] == slot.generation;
    }

    // Slots currently held (for tests that look for leaks of identity).
    static std::size_t LiveCount() noexcept;

  private:
    // Constant-initialised (std::vector's default constructor is constexpr), so it exists
    // before any static Ref is built and no initialisation order can bite.
    static inline std::vector<std::uint32_t> generations_;
    static inline std::vector<std::uint32_t> freeSlots_;
};

}  // namespace engine
