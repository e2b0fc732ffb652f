#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace localization {

// The language of the user's locale, as the C library's environment gives it.
class SystemLocale {
  public:
    SystemLocale() = delete;

    // The variables asked, in the order that decides: the first one set and not empty.
    static constexpr std::string_view kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

    // The language code of a locale name: "de_DE.UTF-8" -> "de", "pt-BR" -> "pt",
    // "sr_RS@latin" -> "sr"; the portable locales "C" and "POSIX" (with any encoding) are
    // English. Nothing when the name holds no language.
    static std::optional<std::string> LanguageFromLocale(std::string_view locale);

    // The language of the first locale variable that names one; nothing when none does.
    static std::optional<std::string> Language();
};

}  // namespace localization
