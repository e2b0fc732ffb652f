#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenFilter.h"
#include "platform/tween/TweenHandle.h"

namespace tween {

// The running tweens of one engine, and the component that moves them once a frame (in its
// Update). It lives on a hidden object of its own, made on first use and kept across scene
// loads; it goes with its engine, and with it every tween and every handle's answer.
//
// A steady frame does not touch the heap: tweens are stepped in place, and the places of
// killed tweens are reused by later ones. Tweens of a target that is destroyed are dropped
// without a callback.
//
// The control calls by filter return how many tweens they reached. Main thread only.
class TweenManager final : public engine::Component {
  public:
    static constexpr const char* kObjectName = "TweenManager";

    // The current engine's manager, made when there is none; nullptr (with an error line)
    // when there is no engine at all.
    static TweenManager* Instance();
    // The current engine's manager if it has one (control calls never need to make one).
    static TweenManager* Find() noexcept;

    TweenHandle Create(TweenSetup setup);
    Tween* Resolve(std::uint32_t index, std::uint32_t generation) const noexcept;

    int Kill(const TweenFilter& filter, bool complete = false);
    int Pause(const TweenFilter& filter);
    int Resume(const TweenFilter& filter);
    int Restart(const TweenFilter& filter, bool withDelay = true);
    int PlayForward(const TweenFilter& filter);
    int PlayBackwards(const TweenFilter& filter);
    int Rewind(const TweenFilter& filter);
    int Complete(const TweenFilter& filter);
    int ChangeStartToCurrent(const TweenFilter& filter);
    int PlayingCount(const TweenFilter& filter) const;
    // Appends a handle to every live tween the filter matches.
    void Collect(const TweenFilter& filter, std::vector<TweenHandle>& out);
    // Live tweens (killed ones no longer count).
    std::size_t tweenCount() const noexcept;

    // The frame a control call made now belongs to, or kNoFrame outside a frame.
    int CallFrame() const noexcept;
    static constexpr int kNoFrame = -1;

    void Update() override;
    void OnDestroy() override;

  private:
    struct Slot {
        std::unique_ptr<Tween> tween;
        std::uint32_t generation = 0;
    };

    template <typename Action>
    int ForEach(const TweenFilter& filter, Action action);
    void Sweep();

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    int busy_ = 0;  // passes over the tweens under way (callbacks can nest them)
};

}  // namespace tween
