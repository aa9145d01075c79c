// The desktop's browser opener: an address nothing can open is told of, never lost in silence.
#include "platform/app/browser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/temp_folder.h"

namespace fs = std::filesystem;
using namespace rr;

namespace {

// An opener that exits with `status`, after writing what it was given beside itself.
std::string fakeOpener(const TempFolder& temp, int status) {
    // The script writes its first argument to a file named given in its own folder, then exits
    // with the status asked for. Using printf '%s' adds no newline and leaves percent signs and
    // backslashes alone, so the file can be compared with the address byte for byte.
    const std::string path =
        temp.file("opener", "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/given\"\nexit " +
                                std::to_string(status) + "\n");
    // Without the execute permission the script could not be started by its path.
    fs::permissions(path, fs::perms::owner_all);
    return path;
}

// The listener keeps a pointer to this object, so it must outlive the launcher. The tests declare
// it first, which makes it the later of the two to be destroyed.
struct Heard {
    std::vector<std::pair<std::string, std::string>> failures;
    BrowserLauncher::Failed listener() {
        return [this](const std::string& a, const std::string& why) { failures.emplace_back(a, why); };
    }
};

void waitForAll(BrowserLauncher& b) {
    // At most 500 rounds of 10 ms, about five seconds, so an opener that hangs cannot hang the
    // test. The wait may end with openers still pending, so callers check the result themselves.
    for (int i = 0; i < 500 && b.pending() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        b.poll();
    }
}

TEST(BrowserLauncher, AnOpenerThatSucceedsIsReapedAndNothingIsReported) {
    TempFolder temp("rr-browser");
    Heard heard;
    BrowserLauncher b(fakeOpener(temp, 0), heard.listener());
    std::string why;
    // Chosen for what a shell would act on: the ampersand, the quotes, the space and the $(f).
    const std::string address = "https://example.com/a?b=c&d='e' $(f)";
    ASSERT_TRUE(b.open(address, why)) << why;
    waitForAll(b);
    EXPECT_EQ(b.pending(), 0u);
    EXPECT_TRUE(heard.failures.empty());
    std::ifstream given(temp.path() / "given");
    std::string got((std::istreambuf_iterator<char>(given)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, address) << "the address reaches the opener as one argument, untouched by a shell";
}

TEST(BrowserLauncher, AnOpenerThatFindsNoBrowserIsReportedWithItsAddress) {
    TempFolder temp("rr-browser");
    Heard heard;
    BrowserLauncher b(fakeOpener(temp, 4), heard.listener());
    std::string why;
    // Opening succeeds because the opener did start. Its exit status of 4 is known only later,
    // when a poll collects it and calls the listener.
    ASSERT_TRUE(b.open("https://example.com/privacy", why));
    waitForAll(b);
    ASSERT_EQ(heard.failures.size(), 1u);
    EXPECT_EQ(heard.failures[0].first, "https://example.com/privacy");
    EXPECT_NE(heard.failures[0].second.find("status 4"), std::string::npos) << heard.failures[0].second;
}

TEST(BrowserLauncher, NoOpenerInstalledFailsAtOnceWithTheReason) {
    Heard heard;
    BrowserLauncher b("road-rot-no-such-opener", heard.listener());
    std::string why;
    // Here nothing could be started, so the reason comes back through the argument at once and
    // nothing is left pending.
    EXPECT_FALSE(b.open("https://example.com/", why));
    EXPECT_NE(why.find("no road-rot-no-such-opener is installed"), std::string::npos) << why;
    EXPECT_EQ(b.pending(), 0u);
}

} // namespace
