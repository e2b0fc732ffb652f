#pragma once

#include <string>

namespace testsupport {

// What a shell command line printed on standard output, and how it ended.
struct CommandOutcome {
    int status = -1;  // the exit status; -1 when it did not exit (a signal) or never started
    std::string out;
};

// Runs `command` through the shell and collects its standard output; what it writes to
// standard error goes wherever the command line sends it.
CommandOutcome RunCommand(const std::string& command);

}  // namespace testsupport
