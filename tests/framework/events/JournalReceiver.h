#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/events/GameEventArgs.h"
#include "framework/events/NotifyEvent.h"

namespace Kestrow::Framework::Events::Testing {

// A receiver that writes "<label> <args text>" into a shared journal each time one of its
// handler methods is called, then runs an optional reaction (to subscribe, notify or throw
// from inside a handler).
class JournalReceiver {
  public:
    JournalReceiver(std::vector<std::string>& sharedJournal, std::string name)
        : journal(sharedJournal), label(std::move(name)) {}

    void OnEvent(const void* sender, const GameEventArgs& args) {
        lastSender = sender;
        lastArgs = &args;
        journal.push_back(label + (args.IsEmpty() ? "" : " " + args.ArgsToString()));
        if (reaction) {
            reaction(args);
        }
    }

    void OnOther(const void*, const GameEventArgs&) { journal.push_back(label + ".OnOther"); }

    NotifyEvent Handler() { return NotifyEvent::Bind<&JournalReceiver::OnEvent>(*this); }

    std::function<void(const GameEventArgs&)> reaction;
    const void* lastSender = &lastSender;
    const GameEventArgs* lastArgs = nullptr;

  private:
    std::vector<std::string>& journal;
    std::string label;
};

}  // namespace Kestrow::Framework::Events::Testing
