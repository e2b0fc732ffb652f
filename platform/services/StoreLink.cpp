/*
 * Checks the shape of a bundle identifier, appends it to the store prefix and hands the address to
 * ExternalLinks. Both public methods go through the same check, so an address is built only for an
 * identifier that passes.
 */
#include "platform/services/StoreLink.h"

#include "platform/engine/Log.h"
#include "platform/services/ExternalLinks.h"

namespace services {
namespace {

// ASCII ranges are compared directly, so the result does not depend on the locale.
bool IsIdentifierPart(std::string_view part) noexcept {
    if (part.empty()) {
        return false;
    }
    const char first = part.front();
    if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))) {
        return false;
    }
    for (const char c : part) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

bool IsBundleId(std::string_view id) noexcept {
    std::size_t parts = 0;
    for (std::size_t start = 0;;) {
        const std::size_t dot = id.find('.', start);
        // For the last name dot is npos; the count is then huge and substr cuts it at the end. A
        // leading, trailing or doubled dot yields an empty name, which is refused.
        if (!IsIdentifierPart(id.substr(start, dot - start))) {
            return false;
        }
        ++parts;
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
    }
    return parts >= 2;
}

}  // namespace

std::optional<std::string> StoreLink::StorePageUrl(std::string_view bundleId) {
    if (!IsBundleId(bundleId)) {
        return std::nullopt;
    }
    return std::string(kStorePagePrefix) + std::string(bundleId);
}

bool StoreLink::OpenStorePage(std::string_view bundleId) {
    const std::optional<std::string> url = StorePageUrl(bundleId);
    if (!url) {
        engine::Log::Warning("StoreLink: '{}' is not a bundle identifier; no store page opened",
                             bundleId);
        return false;
    }
    return ExternalLinks::OpenUrl(*url);
}

}  // namespace services
