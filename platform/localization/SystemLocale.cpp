/*
 * Reduces locale names to a bare language code by cutting from the right, encoding and modifier
 * first, then territory; the environment variables are tried in order until one yields a code.
 */
#include "platform/localization/SystemLocale.h"

#include <cstdlib>

#include "platform/localization/LanguageSourceReader.h"

namespace localization {
namespace {

char ToLower(char c) noexcept {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::optional<std::string> SystemLocale::LanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    // Tested after the encoding is cut, so "C.UTF-8" matches, and before lower-casing, since the
    // match is exact.
    if (name == "C" || name == "POSIX") {
        return std::string("en");
    }
    std::string code;
    for (const char c : name.substr(0, name.find_first_of("_-"))) {
        code.push_back(ToLower(c));
    }
    if (!LanguageSourceReader::IsLanguageCode(code)) {
        return std::nullopt;
    }
    return code;
}

std::optional<std::string> SystemLocale::Language() {
    for (const std::string_view variable : kVariables) {
        const char* value = std::getenv(std::string(variable).c_str());
        if (value == nullptr || *value == '\0') {
            continue;
        }
        // A value that names no language does not end the search; the next variable is tried.
        if (std::optional<std::string> code = LanguageFromLocale(value)) {
            return code;
        }
    }
    return std::nullopt;
}

}  // namespace localization
