#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace termtool {

// The command line of the numbered-terms tool: `list` and `renumber` over one term table
// file. Answers the process's exit code; nothing is written to the file unless the whole
// change could be made.
class TermTool {
  public:
    static constexpr int kDone = 0;
    static constexpr int kRefused = 1;  // a damaged file, a missing term, a failed write
    static constexpr int kBadUsage = 2;

    static int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
    static void PrintUsage(std::ostream& out);
};

}  // namespace termtool
