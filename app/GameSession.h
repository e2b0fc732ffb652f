#pragma once

#include <cstdint>
#include <string>

#include "app/CommandLine.h"
#include "app/RunDriver.h"
#include "framework/utility/FPS.h"
#include "platform/engine/Engine.h"
#include "platform/engine/input/InputScriptPlayer.h"

namespace Kestrow::Pelloran::App {

// What plays a loaded session: the driver that counts runs (and starts them for the bot) and,
// with --script, the script's player. Both live on an object kept across scene loads.
struct Session {
    const RunDriver* driver = nullptr;
    const engine::input::InputScriptPlayer* script = nullptr;
    // The frame-rate overlay: always there in the window (hidden without --fps), elsewhere
    // only with --fps.
    engine::Ref<Framework::Utility::FPS> fps;
};

// The game's scenes registered on an engine and the first one loaded, with what plays it: the
// bot when asked, a script when given, else the player through the menus. A person or a
// script starts at the loading scene; the bot goes straight into the game scene. False, with
// the reason in `error`, when a designer asset is malformed (the script was read, and its
// faults refused, with the command line).
bool LoadGameSession(engine::Engine& engine, const Options& options, std::uint64_t seed,
                     RunDriver::StartMode mode, Session& out, std::string& error);

}  // namespace Kestrow::Pelloran::App
