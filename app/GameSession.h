#pragma once

#include <cstdint>
#include <string>

#include "app/CommandLine.h"
#include "app/RunDriver.h"
#include "platform/engine/Engine.h"

namespace Kestrow::Pelloran::App {

// The game scene loaded on an engine with what plays it: the bot when asked, and the session
// object (surviving scene changes) whose driver starts runs and counts them. Null, with the
// reason in `error`, when a designer asset is malformed.
const RunDriver* LoadGameSession(engine::Engine& engine, const Options& options, std::uint64_t seed,
                                 RunDriver::StartMode mode, std::string& error);

}  // namespace Kestrow::Pelloran::App
