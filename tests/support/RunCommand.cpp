/*
 * Runs a shell command through a pipe, reading to the end of its output before pclose waits for
 * it.
 */
#include "tests/support/RunCommand.h"

#include <array>
#include <cstdio>

#include <sys/wait.h>

namespace testsupport {

CommandOutcome RunCommand(const std::string& command) {
    CommandOutcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return outcome;
    }
    std::array<char, 4096> buffer{};
    std::size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        outcome.out.append(buffer.data(), read);
    }
    const int raw = pclose(pipe);
    // pclose returns an encoded wait status, so the exit code must be unpacked.
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return outcome;
}

}  // namespace testsupport
