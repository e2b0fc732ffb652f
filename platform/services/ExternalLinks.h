#pragma once

#include <string>
#include <string_view>

namespace services {

// Opens web and store pages with the system's URL handler (xdg-open), started directly
// with the address as its only argument: no shell ever sees it. Only addresses that pass
// IsAllowed are opened; every request is logged. Log-only mode (tests, headless runs)
// checks and logs without starting anything.
//
// Main thread only.
class ExternalLinks {
  public:
    ExternalLinks() = delete;

    static constexpr std::string_view kOpener = "xdg-open";
    // Longer addresses are refused; no page of ours needs one.
    static constexpr std::size_t kMaxUrlLength = 2048;

    // True when the address was accepted (and, unless log-only, the opener started).
    static bool OpenUrl(std::string_view url);

    // http and https with a host (no user part), or the store's "market" scheme with
    // something after "//". Only the characters an address may hold unencoded, with
    // well-formed %XX escapes, and without '$' and '\'': the opener is itself a shell
    // script, so nothing it could read as shell syntax gets through.
    static bool IsAllowed(std::string_view url);

    static void SetLogOnly(bool logOnly);
    static bool logOnly();
    // The last address accepted, opened or only logged; empty before the first.
    static const std::string& lastOpened();

    // Launching on, nothing opened yet (between tests).
    static void Reset();

  private:
    static bool Launch(const std::string& url);
};

}  // namespace services
