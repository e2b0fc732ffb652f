/*
 * Quit requests, the filter for outgoing links and the store page links built on that filter are
 * checked here, mostly from tables. Tests that open links switch on log-only mode first, in which
 * an accepted address is logged and remembered as last opened but not started. Store links take
 * the same path, so their result is read back from ExternalLinks. The state is static, and tests
 * that change it reset it before and after.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/services/Application.h"
#include "platform/services/ExternalLinks.h"
#include "platform/services/StoreLink.h"

namespace services {
namespace {

TEST(Application, QuitCallsTheInstalledHandlerElseIsRemembered) {
    Application::Reset();
    Application::Quit();
    // With no handler installed the request is just kept as a flag for someone to poll.
    EXPECT_TRUE(Application::quitRequested());

    Application::Reset();
    int quits = 0;
    Application::SetQuitHandler([&quits] { ++quits; });
    Application::Quit();
    Application::Quit();
    // The handler runs once per call, not once overall, and a handled request leaves the flag
    // unset.
    EXPECT_EQ(quits, 2);
    EXPECT_FALSE(Application::quitRequested());
    Application::Reset();
    EXPECT_FALSE(Application::quitRequested());
}

struct UrlCase {
    const char* url;
    bool allowed;
};

TEST(ExternalLinks, OnlyWebAndStoreAddressesWithCleanCharactersPass) {
    // The run of 'a' alone has the maximum length, so the 20 characters before it push the address
    // over the limit.
    const std::string tooLong =
        "https://example.org/" + std::string(ExternalLinks::kMaxUrlLength, 'a');
    // A percent sign passes only with two hex digits after it, so %20 is accepted while %zz and %2
    // are refused. Characters with a meaning to a shell are refused even inside a path. The last
    // row points into tooLong, which must outlive the table.
    const UrlCase cases[] = {
        {"https://example.org", true},
        {"https://example.org/privacy?lang=de#top", true},
        {"http://example.org:8080/a/b", true},
        {"HTTPS://Example.org/", true},
        {"https://example.org/a%20b", true},
        {"market://details?id=com.kestrow.pelloran", true},
        {"", false},
        {"example.org", false},
        {"www.example.org/page", false},
        {"https:example.org", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user@example.org", false},
        {"https://example.org:port", false},
        {"https://-example.org", false},
        {"ftp://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"market:", false},
        {"market://", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n", false},
        {"https://example.org/$(reboot)", false},
        {"https://example.org/'x'", false},
        {"https://example.org/`id`", false},
        {"https://example.org/a|b", false},
        {"https://example.org/%zz", false},
        {"https://example.org/%2", false},
        {"https://exämple.org", false},
        {"-https://example.org", false},
        {tooLong.c_str(), false},
    };
    for (const UrlCase& c : cases) {
        EXPECT_EQ(ExternalLinks::IsAllowed(c.url), c.allowed) << c.url;
    }
}

TEST(ExternalLinks, LogOnlyModeChecksAndLogsWithoutStartingAnything) {
    ExternalLinks::Reset();
    EXPECT_FALSE(ExternalLinks::logOnly()) << "links open for real unless told otherwise";
    ExternalLinks::SetLogOnly(true);
    engine::LogCapture capture;
    // True means the address was accepted, even though nothing is started in this mode.
    EXPECT_TRUE(ExternalLinks::OpenUrl("https://example.org/rate"));
    EXPECT_EQ(ExternalLinks::lastOpened(), "https://example.org/rate");
    EXPECT_EQ(
        capture.Count("ExternalLinks: would open https://example.org/rate", engine::LogLevel::Info),
        1u);
    EXPECT_FALSE(ExternalLinks::OpenUrl("file:///etc/passwd"));
    EXPECT_EQ(capture.Count("refused to open 'file:///etc/passwd'", engine::LogLevel::Warning), 1u);
    // A refused address does not replace the last one that was opened.
    EXPECT_EQ(ExternalLinks::lastOpened(), "https://example.org/rate");
    ExternalLinks::Reset();
}

struct StoreCase {
    const char* bundleId;
    const char* url;  // nullptr: refused
};

TEST(StoreLink, OpensTheStorePageOfAWellFormedBundleIdentifier) {
    ExternalLinks::Reset();
    ExternalLinks::SetLogOnly(true);
    // An identifier needs at least two parts joined by dots, none of them empty or starting with a
    // digit. An ampersand must be refused because it would add a second id parameter to the store
    // address.
    const StoreCase cases[] = {
        {"com.kestrow.pelloran", "market://details?id=com.kestrow.pelloran"},
        {"com.Kestrow.game_2", "market://details?id=com.Kestrow.game_2"},
        {"pelloran", nullptr},
        {"", nullptr},
        {"com..pelloran", nullptr},
        {".com.pelloran", nullptr},
        {"com.pelloran.", nullptr},
        {"com.2pelloran", nullptr},
        {"com.pelloran&id=other", nullptr},
        {"com.pelloran id", nullptr},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.bundleId);
        // A new capture per row keeps an earlier row's warning from satisfying a later check.
        engine::LogCapture capture;
        const bool opened = StoreLink::OpenStorePage(c.bundleId);
        EXPECT_EQ(opened, c.url != nullptr);
        if (c.url != nullptr) {
            EXPECT_EQ(StoreLink::StorePageUrl(c.bundleId), c.url);
            EXPECT_EQ(ExternalLinks::lastOpened(), c.url);
        } else {
            EXPECT_EQ(StoreLink::StorePageUrl(c.bundleId), std::nullopt);
            EXPECT_TRUE(capture.Contains("is not a bundle identifier"));
        }
    }
    ExternalLinks::Reset();
}

}  // namespace
}  // namespace services
