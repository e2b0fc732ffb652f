#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/events/NotifyEvent.h"
#include "platform/engine/Component.h"

namespace Kestrow::Pelloran::UI {

// The device back key (Escape on the desktop). Each press asks the open screens, through
// "OnBackButtonPressed", who wants it: each answers with SetPriority during the notification,
// and the handler with the highest priority is then called alone. Priorities in use: main
// menu 0; level select and character menus 1; unlock and challenge pop-ups 2. Among equal
// priorities the first registered wins.
//
// A screen that must act whatever else is open (the pause overlay) acts during the
// notification instead of registering. While a native dialog is up the dialog owns the key
// and the press is left to it.
//
// One per scene, on an object that stays active. Main thread only.
class BackButton : public engine::Component {
  public:
    static constexpr std::string_view OnBackButton = "OnBackButtonPressed";

    struct PriorityEntry {
        Framework::Events::NotifyEvent handler;
        std::int32_t priority = 0;
    };
    // The handlers of the press being dispatched, in the order they registered; emptied at
    // the start of every press. Only read during a press: a handler's receiver need not
    // outlive it.
    static inline std::vector<PriorityEntry> PriorityList;

    // Registers `handler` for the press being dispatched, unless it is already listed (its
    // first priority then stands). Handlers are called with the back-key component as
    // sender and an empty argument list.
    static void SetPriority(std::int32_t priority, const Framework::Events::NotifyEvent& handler);

    void Update() override;

    // One press, as the key gives it (scripts and tests call it too).
    void OnBackPressed();
};

}  // namespace Kestrow::Pelloran::UI
