#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace localization {

class LanguageSource;

// Reads term tables (the layout is in LanguageSource.h). Designers and translators edit
// these files by hand, so every problem is one log line naming the file and the field,
// and only the broken entry is dropped:
// - not JSON, not an object, or no usable language: the whole table (nullptr);
// - "terms" missing or not an object: the table keeps its languages and has no terms;
// - a term that is not an object, a text that is not a string, a text in a language the
//   table does not declare: that term or that text;
// - a key listed twice in one object: the last one counts.
class LanguageSourceReader {
  public:
    LanguageSourceReader() = delete;

    static std::unique_ptr<LanguageSource> ReadFile(const std::filesystem::path& file);
    // `origin` names the table in the log lines (its file).
    static std::unique_ptr<LanguageSource> ReadText(std::string_view text, std::string origin);

    // Two or three lower-case letters ("en", "de", "pt").
    static bool IsLanguageCode(std::string_view code) noexcept;

  private:
    static void ReadLanguages(const nlohmann::ordered_json& list, LanguageSource& source);
    static void ReadTerms(const nlohmann::ordered_json& terms, LanguageSource& source);
    static void ReadTerm(const std::string& term, const nlohmann::ordered_json& entry,
                         LanguageSource& source);
};

}  // namespace localization
