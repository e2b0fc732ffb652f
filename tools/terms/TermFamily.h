#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/terms/TermFile.h"

namespace termtool {

// The terms of a file whose names start with one base name ("Challenge"), and the
// renumbering that closes the gaps between the numbered ones ("Challenge1", "Challenge3").
// The listing, the next free number and the removal are the game's own designer tools
// (TermList over a copy of the file's names), so the tool and the game agree on them.
class TermFamily {
  public:
    struct Entry {
        std::string name;
        std::optional<int> number;  // empty for a term that only starts with the base name
    };

    struct Plan {
        std::vector<std::pair<std::string, std::string>> renames;  // old name, new name
        std::string removed;
        std::string added;
        std::string addedText;
        std::string addedAfter;  // the term the new one follows; empty: the end of the file
        std::string error;

        bool Changes() const { return !renames.empty() || !removed.empty() || !added.empty(); }
    };

    TermFamily(const TermFile& file, std::string baseName);

    // The number a name carries after the base: digits only, without a leading zero ("01" is
    // a name of its own, not a second 1).
    static std::optional<int> NumberOf(std::string_view name, std::string_view baseName);

    // The numbers missing below the highest, lowest first.
    std::vector<int> Gaps() const;

    // Removes `remove` first when given, numbers what is left 1, 2, 3… in the order of
    // their numbers, and then adds the next term with `addText` when given.
    Plan Renumber(const std::optional<std::string>& remove,
                  const std::optional<std::string>& addText) const;
    static void Apply(TermFile& file, const Plan& plan);

    const std::string& baseName() const noexcept { return baseName_; }
    const std::vector<Entry>& entries() const noexcept { return entries_; }

  private:
    const TermFile& file_;
    std::string baseName_;
    std::vector<Entry> entries_;  // in the file's order
};

}  // namespace termtool
