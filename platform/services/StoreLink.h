#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace services {

// The store page of an app, by its bundle identifier ("com.kestrow.pelloran"), opened
// through ExternalLinks with the store's own scheme.
class StoreLink {
  public:
    StoreLink() = delete;

    static constexpr std::string_view kStorePagePrefix = "market://details?id=";

    // Refused (false, a log line) for an identifier that is not two or more dot-separated
    // names of letters, digits and '_', each starting with a letter.
    static bool OpenStorePage(std::string_view bundleId);
    // The page's address, or nothing for an identifier OpenStorePage refuses.
    static std::optional<std::string> StorePageUrl(std::string_view bundleId);
};

}  // namespace services
