#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/GameEventManager.h"
#include "tests/framework/events/ArgsPrinter.h"
#include "tests/framework/events/JournalReceiver.h"

namespace Kestrow::Framework::Events::Testing {

using Journal = std::vector<std::string>;

// A bus of the test's own and three receivers writing into one journal.
class BusTest : public ::testing::Test {
  protected:
    Journal journal;
    JournalReceiver a{journal, "A"};
    JournalReceiver b{journal, "B"};
    JournalReceiver c{journal, "C"};
    GameEventManager bus;
};

// The chain's subscribers hand on only when the test says so, as a screen does when it
// closes.
class PriorityChainTest : public BusTest {
  protected:
    void HandOn() { bus.NotifyWithPriority("OnGameEnd", GameEventArgs{1}, false); }
};

}  // namespace Kestrow::Framework::Events::Testing
