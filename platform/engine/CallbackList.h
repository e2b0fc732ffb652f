#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of callbacks wired by scene data or code, invoked in the order they were added
// (what designers call an event on a button or a toggle).
//
//     button.onClick.AddListener([this] { OpenMenu(); });
//     toggle.onValueChanged.AddListener([](bool on) { ... });
//
// A listener added or removed while the list is being invoked takes effect from the next
// invocation: Invoke works on the listeners present when it began. Removing by the id that
// AddListener answered is how a component drops its own listener; RemoveAllListeners clears
// scene wiring too. Main thread only.
template <typename... Args>
class CallbackList {
  public:
    using Listener = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id AddListener(Listener listener) {
        const Id id = ++lastId_;
        listeners_.push_back(Entry{id, std::move(listener)});
        return id;
    }

    bool RemoveListener(Id id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (it->id == id) {
                listeners_.erase(it);
                return true;
            }
        }
        return false;
    }

    void RemoveAllListeners() noexcept { listeners_.clear(); }
    std::size_t listenerCount() const noexcept { return listeners_.size(); }
    bool empty() const noexcept { return listeners_.empty(); }

    // Listeners are copied for the call only when there is more than one, so a single
    // listener (the common case) costs no allocation.
    void Invoke(Args... args) const {
        if (listeners_.empty()) {
            return;
        }
        if (listeners_.size() == 1) {
            const Listener only = listeners_.front().call;
            if (only) {
                only(args...);
            }
            return;
        }
        const std::vector<Entry> snapshot = listeners_;
        for (const Entry& entry : snapshot) {
            if (entry.call) {
                entry.call(args...);
            }
        }
    }

  private:
    struct Entry {
        Id id;
        Listener call;
    };

    std::vector<Entry> listeners_;
    Id lastId_ = 0;
};

}  // namespace engine
