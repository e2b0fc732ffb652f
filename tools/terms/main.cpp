// The designer tool for numbered terms in a term table file; see tools/README.md.

#include <iostream>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "tools/terms/TermTool.h"

int main(int argc, char** argv) {
    // The game's term tools narrate each step in the log; the tool reports for itself.
    engine::Log::SetEnabled(false);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return termtool::TermTool::Run(arguments, std::cout, std::cerr);
}
