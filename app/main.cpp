/*
 * Parses the command line, then either prints the parser's message and returns its exit code, or
 * runs the program.
 */
#include <cstdio>

#include "app/CommandLine.h"
#include "app/Program.h"
#include "platform/savefile/Stores.h"

int main(int argc, char** argv) {
    using Kestrow::Pelloran::App::CommandLine;
    const CommandLine line = CommandLine::Parse(argc, argv);
    if (!line.options) {
        std::fprintf(line.messageIsError ? stderr : stdout, "%s\n", line.message.c_str());
        return line.exitCode;
    }
    const int status = Kestrow::Pelloran::App::RunProgram(*line.options);
    // Closed only after RunProgram has returned.
    savefile::Stores::Close();
    return status;
}
