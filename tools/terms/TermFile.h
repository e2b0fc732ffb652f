#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace termtool {

struct TermFileRead;

// A term table file held as written: its top-level keys, languages and terms in the file's
// order, so that writing it back gives the same bytes and a renamed term changes one line.
//
// Reading is strict where the game's reader is forgiving: a designer tool that rewrites the
// file must not quietly drop what it did not understand, so anything off is refused whole.
class TermFile {
  public:
    struct Term {
        std::string name;
        nlohmann::ordered_json body;  // notes ("_…") and texts by language code, as written
    };

    // `origin` names the text in messages (the file it came from). The caller reads the file:
    // it keeps the bytes to tell whether the rewrite changes more than the terms.
    static TermFileRead Parse(std::string_view text, const std::string& origin);

    // The table in the house layout: two-space indents, one line per language, one line per
    // note or text, and a final newline.
    std::string Write() const;
    // Writes beside the file, flushes it to the disk and renames it over, so a crash or a
    // full disk leaves either the old file or the new one, never half of one. False, with
    // `error` set, when any step fails (the old file is then untouched).
    static bool WriteAtomically(const std::filesystem::path& path, std::string_view text,
                                std::string& error);

    const std::vector<std::string>& languageCodes() const noexcept { return languageCodes_; }
    std::vector<Term> terms;

  private:
    nlohmann::ordered_json languages_;
    std::vector<std::string> languageCodes_;
    std::vector<std::string> rootKeys_;  // "languages" and "terms" in the file's order
};

// The file, or a message naming the file and what is wrong with it.
struct TermFileRead {
    std::optional<TermFile> file;
    std::string error;
};

}  // namespace termtool
