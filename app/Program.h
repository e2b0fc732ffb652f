#pragma once

#include "app/CommandLine.h"

namespace Kestrow::Pelloran::App {

// One start of the game with the options the command line gave; answers the exit status.
int RunProgram(const Options& options);

}  // namespace Kestrow::Pelloran::App
