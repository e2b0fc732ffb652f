#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace localization {

// One term of a language source: its key and its text in each language that has one. A
// language missing from `translations` (or holding an empty text) is untranslated, and the
// lookups fall back past it.
struct TermData {
    std::string term;
    std::string note;  // for translators: where the text is shown, how long it may be
    std::map<std::string, std::string, std::less<>> translations;  // by language code

    // The text in `language`, or nothing when it is missing or empty.
    std::optional<std::string_view> GetTranslation(std::string_view language) const {
        const auto found = translations.find(language);
        if (found == translations.end() || found->second.empty()) {
            return std::nullopt;
        }
        return std::string_view(found->second);
    }
};

}  // namespace localization
