// Application services: which web addresses are opened, and what a run without a window does.
#include <gtest/gtest.h>

#include "platform/app/application.h"
#include "platform/core/log.h"
#include "platform/core/web_address.h"
#include "platform/ui/notice.h"

using namespace rr;

namespace {

// Each row pairs an address with the exact text expected from error(). An accepted address leaves
// that text empty, so one comparison covers both outcomes.
TEST(WebAddress, OnlyWellFormedHttpAndHttpsAddressesAreAccepted) {
    struct Case {
        const char* address;
        const char* problem; // empty: accepted
    };
    for (Case c :
         {Case{"https://support.roadrotgames.com/Privacy.html", ""}, Case{"HTTP://Example.com", ""},
          Case{"https://play.example.com/store/apps/developer?id=", ""},
          Case{"https://user@example.com:8080/a#b", ""}, Case{"", "the address is empty"},
          Case{"file:///etc/passwd", "not an http or https address"},
          Case{"javascript:alert(1)", "not an http or https address"},
          Case{"ftp://example.com", "not an http or https address"}, Case{"https://", "it names no host"},
          Case{"https:///path", "it names no host"}, Case{"https://example.com/a b", "it contains a space"},
          Case{"https://example.com/\"; rm -rf ~", "it contains the character \""},
          Case{"https://example.com/\n", "it contains a control character"},
          Case{"https://example.com/<script>", "it contains the character <"}}) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(checkWebAddress(c.address).error(), c.problem);
    }
    // The prefix is 20 characters long, so the address has 3020, well past the limit of 2048.
    EXPECT_EQ(checkWebAddress("https://example.com/" + std::string(3000, 'a')).error(),
              "the address is longer than 2048 characters");
}

class OpenUrl : public ::testing::Test {
  protected:
    // The opener outlives the fixture, while the tests' lambdas capture their locals by reference.
    // Clearing it here keeps a later test from calling into variables that are gone.
    void TearDown() override { Application::Control::setUrlOpener({}); }
    LogCapture log;
};

// No opener is set here. The call still returns true, and the log line stands in for the browser.
TEST_F(OpenUrl, ARunWithoutAWindowOpensNothingAndLogsTheAddress) {
    EXPECT_TRUE(Application::openUrl("https://example.com/x"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "Would open https://example.com/x (no window, so no browser)");
}

TEST_F(OpenUrl, AnAddressThatIsNotHttpIsRefusedWithOneLineAndNeverReachesTheSystem) {
    int opened = 0;
    // This opener would succeed if it were called, so the false result below can only come from
    // the address check that runs before it.
    Application::Control::setUrlOpener([&](const std::string&) -> Status {
        ++opened;
        return {};
    });
    EXPECT_FALSE(Application::openUrl("file:///home"));
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "Not opening \"file:///home\": not an http or https address");
}

TEST_F(OpenUrl, TheBackendOpensAcceptedAddressesAndItsFailureIsOneLine) {
    std::vector<std::string> opened;
    bool works = true;
    // The address is recorded before the outcome is decided, so the failing call is in the list
    // too.
    Application::Control::setUrlOpener([&](const std::string& a) -> Status {
        opened.push_back(a);
        if (!works) return fail("no browser");
        return {};
    });
    EXPECT_TRUE(Application::openUrl("https://example.com/ok"));
    works = false;
    EXPECT_FALSE(Application::openUrl("https://example.com/fails"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/ok", "https://example.com/fails"}));
    EXPECT_TRUE(log.contains("Could not open https://example.com/fails: no browser"));
    EXPECT_NE(Notice::text().find("https://example.com/fails"), std::string::npos)
        << "the player is told where to find it: " << Notice::text();
}

TEST(AppIdentity, ThePackageIdentifierLooksLikeAStoreId) {
    const std::string& id = Application::packageIdentifier();
    EXPECT_EQ(std::count(id.begin(), id.end(), '.'), 2);
    // Passing the identifier through the address check shows that it holds no space, quote or
    // other refused character that would break a link built from it.
    EXPECT_EQ(checkWebAddress("https://example.com/details?id=" + id).error(), "");
    EXPECT_EQ(Application::platform(), Application::Platform::Other);
}

} // namespace
