/*
 * Checks an address against a strict grammar and hands it to the system's opener as a child
 * process. OpenUrl runs the check, records the address in the shared state, then either stops
 * there in log-only mode or calls Launch. The check works on the text alone, from single
 * characters to scheme to host, and looks nothing up.
 */
#include "platform/services/ExternalLinks.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/engine/Log.h"

// POSIX leaves this declaration to the program; Launch passes it on so that the opener inherits
// the game's environment.
extern char** environ;

namespace services {
namespace {

struct State {
    bool logOnly = false;
    std::string lastOpened;
};

State& TheState() {
    static State state;
    return state;
}

// Compared with the lower-cased scheme, so it must itself be lower case.
constexpr std::string_view kStoreScheme = "market";

bool IsAlpha(char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}
bool IsHex(char c) noexcept {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
char ToLower(char c) noexcept {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// What an address may hold unencoded, less '$' and '\'' (see IsAllowed).
bool IsAddressCharacter(char c) noexcept {
    // '%' passes here as a plain character; HasCleanCharacters checks the two digits after it.
    if (IsAlpha(c) || IsDigit(c)) {
        return true;
    }
    constexpr std::string_view kOthers = "-._~:/?#[]@!&()*+,;=%";
    return kOthers.find(c) != std::string_view::npos;
}

bool HasCleanCharacters(std::string_view url) noexcept {
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (!IsAddressCharacter(url[i])) {
            return false;
        }
        // Both digits must lie inside the text before they are read: for "%4" at the end, i + 2
        // equals the size and the address is refused, while "%2F" passes.
        if (url[i] == '%' && (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2]))) {
            return false;
        }
    }
    return true;
}

// host[:port] of a web address: letters, digits, '-' and '.', and digits after the colon.
bool IsWebAuthority(std::string_view authority) noexcept {
    // Without a colon, substr(0, npos) makes the whole text the host. With "user:pw@host" the part
    // after the colon is "pw@host", which fails the digits test, and a lone "user@host" fails on
    // '@', so user parts are refused either way.
    const std::size_t colon = authority.find(':');
    const std::string_view host = authority.substr(0, colon);
    if (host.empty() || host.front() == '.' || host.front() == '-') {
        return false;
    }
    for (const char c : host) {
        if (!IsAlpha(c) && !IsDigit(c) && c != '-' && c != '.') {
            return false;
        }
    }
    if (colon == std::string_view::npos) {
        return true;
    }
    const std::string_view port = authority.substr(colon + 1);
    // all_of is true for an empty range, so a bare trailing colon needs the separate empty test.
    return !port.empty() && std::all_of(port.begin(), port.end(), IsDigit);
}

}  // namespace

bool ExternalLinks::IsAllowed(std::string_view url) {
    if (url.empty() || url.size() > kMaxUrlLength || !HasCleanCharacters(url)) {
        return false;
    }
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return false;
    }
    std::string scheme;
    // Schemes are case-insensitive, so "HTTPS" is folded before the comparisons below.
    for (const char c : url.substr(0, colon)) {
        scheme.push_back(ToLower(c));
    }
    const std::string_view rest = url.substr(colon + 1);
    if (!rest.starts_with("//")) {
        return false;
    }
    const std::string_view afterSlashes = rest.substr(2);
    if (scheme == kStoreScheme) {
        return !afterSlashes.empty();
    }
    if (scheme != "http" && scheme != "https") {
        return false;
    }
    // The authority ends at the first '/', '?' or '#': "host:8080/a?b" gives "host:8080". With
    // none of them, everything left is the authority.
    return IsWebAuthority(afterSlashes.substr(0, afterSlashes.find_first_of("/?#")));
}

bool ExternalLinks::OpenUrl(std::string_view url) {
    if (!IsAllowed(url)) {
        engine::Log::Warning("ExternalLinks: refused to open '{}'", url);
        return false;
    }
    State& state = TheState();
    // Recorded before the launch, so it keeps the address even when the opener fails to start.
    state.lastOpened = std::string(url);
    if (state.logOnly) {
        engine::Log::Info("ExternalLinks: would open {}", url);
        return true;
    }
    engine::Log::Info("ExternalLinks: opening {}", url);
    return Launch(state.lastOpened);
}

void ExternalLinks::SetLogOnly(bool logOnly) {
    TheState().logOnly = logOnly;
}

bool ExternalLinks::logOnly() {
    return TheState().logOnly;
}

const std::string& ExternalLinks::lastOpened() {
    return TheState().lastOpened;
}

void ExternalLinks::Reset() {
    TheState() = State{};
}

bool ExternalLinks::Launch(const std::string& url) {
    // The argument array takes non-const char pointers, hence writable copies; it must end with a
    // null pointer.
    std::string opener(kOpener);
    std::string address = url;
    std::array<char*, 3> arguments{opener.data(), address.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener's chatter stays out of the game's output.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // posix_spawnp searches PATH for the opener and returns the error number directly instead of
    // setting errno.
    const int error =
        posix_spawnp(&child, opener.c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        engine::Log::Error("ExternalLinks: could not start {} ({})", kOpener, std::strerror(error));
        return false;
    }
    // Reaped in the background, so the opener never lingers as a zombie while the game runs.
    std::thread([child] {
        // waitpid blocks until the opener exits, hence the thread of its own; child is captured by
        // value because Launch has returned by then. The exit status is dropped, so Launch's true
        // means only that the process started.
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}

}  // namespace services
