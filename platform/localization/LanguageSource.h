#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/localization/TermData.h"

namespace localization {

// A language a source has texts for: its code ("de") and its own name ("Deutsch"), which is
// how a language menu shows it.
struct LanguageData {
    std::string code;
    std::string name;
};

// One term table: the languages it covers and its terms, in the order they were listed.
// The first language is the one the term keys are written in (English for the game's own
// tables): a term without a text in it shows its key.
//
// The table file is one JSON object:
//
//     {
//       "languages": [ { "code": "en", "name": "English" }, { "code": "de", "name": "Deutsch" } ],
//       "terms": {
//         "Play":  { "de": "Spielen" },
//         "Close": { "_note": "closes a panel", "de": "Schließen" }
//       }
//     }
//
// A key starting with '_' is a note for translators and never shown. Reading never gives up
// on a whole table for one bad entry: each problem is one log line naming the file and the
// field, and everything else stays usable (LanguageSourceReader).
//
// Pointers to TermData stay valid until that term is removed. Main thread only.
class LanguageSource {
  public:
    explicit LanguageSource(std::string name) : name_(std::move(name)) {}

    // nullptr with one log line when the file cannot be read or holds no table at all.
    static std::unique_ptr<LanguageSource> Load(const std::filesystem::path& file);

    // The file it came from, or the name it was made with.
    const std::string& name() const noexcept { return name_; }

    const std::vector<LanguageData>& languages() const noexcept { return languages_; }
    bool HasLanguage(std::string_view code) const;
    // The language of the term keys; empty while the source has no language.
    std::string_view sourceLanguage() const noexcept;
    // False when the code is empty or already there.
    bool AddLanguage(std::string code, std::string name);

    std::size_t termCount() const noexcept { return terms_.size(); }
    // The term names in the source's order; only those starting with `startOfName` if given.
    std::vector<std::string> GetTermsList(std::string_view startOfName = {}) const;
    bool ContainsTerm(std::string_view term) const { return GetTermData(term) != nullptr; }
    const TermData* GetTermData(std::string_view term) const;
    TermData* GetTermData(std::string_view term);
    // The term, added at the end with no texts when it is new.
    TermData& AddTerm(std::string_view term);
    // False when there was no such term.
    bool RemoveTerm(std::string_view term);
    // Adds the term when it is new. False, with a log line, for a language the source
    // does not cover.
    bool SetTranslation(std::string_view term, std::string_view language, std::string text);
    // The term's text in `language`: nothing when the term or the text is missing (or
    // empty). The source language falls back to the key itself.
    std::optional<std::string_view> GetTranslation(std::string_view term,
                                                   std::string_view language) const;

    // The table in the file layout above; a source-language text equal to its key is left
    // out, as a table author writes it.
    nlohmann::ordered_json ToJson() const;

  private:
    void Reindex();

    std::string name_;
    std::vector<LanguageData> languages_;
    std::vector<std::unique_ptr<TermData>> terms_;
    std::map<std::string, std::size_t, std::less<>> index_;  // term -> place in terms_
};

}  // namespace localization
