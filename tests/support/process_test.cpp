// The tests' bounded child: one that ends in time is waited for as any other; one past its time goes,
// and everything it started with it.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include "support/process.h"

namespace {

using Clock = std::chrono::steady_clock;

// Running, not a zombie (an orphan may wait a while to be reaped).
bool running(const std::string& pid) {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return false;
    size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

TEST(RunProgramFor, AProgramThatEndsInTimeGivesItsStatusAndOutput) {
    ProcessResult r = runProgramFor(30, "sh", {"-c", "echo said; echo also >&2; exit 3"});
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.output, "said\nalso\n");
}

TEST(RunProgramFor, AProgramPastItsTimeIsKilledWithWhatItStarted) {
    const auto started = Clock::now();
    // The shell's child keeps the output open, as a traced program keeps its tracer's.
    ProcessResult r = runProgramFor(0.5, "sh", {"-c", "sleep 60 & echo $!; wait"});
    const double took = std::chrono::duration<double>(Clock::now() - started).count();
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.status, -SIGKILL);
    EXPECT_LT(took, 10);
    const std::string child = r.output.substr(0, r.output.find('\n'));
    ASSERT_FALSE(child.empty()) << r.output;
    for (int i = 0; i < 100 && running(child); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(running(child)) << "the shell's child " << child << " outlived it";
}

} // namespace
