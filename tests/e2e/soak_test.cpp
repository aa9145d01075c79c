// Half an hour of play on the autopilot, runs restarting from the scorecard as a player's would:
// the scene and the process must not grow, and nothing may be logged that signals a fault.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>
#include <sys/resource.h>
#include <sys/wait.h>

#include "support/process.h"
#include "support/temp_folder.h"

using nlohmann::json;

namespace {

struct Soak {
    ProcessResult result;
    json dump;
    long peakKilobytes = 0;
};

Soak soak(const TempFolder& temp, const std::string& name, const std::string& seconds) {
    Soak s;
    rusage before{};
    getrusage(RUSAGE_CHILDREN, &before);
    s.result = runGame({"--headless", "--autopilot", "--scene", "GamePlay", "--seed", "21", "--seconds",
                        seconds, "--data-dir", (temp.path() / ("data-" + name)).string(), "--dump",
                        temp.file(name + ".json")});
    rusage after{};
    getrusage(RUSAGE_CHILDREN, &after);
    // The largest child so far: the longer soak runs last, so its peak is what shows.
    s.peakKilobytes = after.ru_maxrss;
    std::ifstream in(temp.path() / (name + ".json"));
    s.dump = json::parse(in, nullptr, false);
    return s;
}

TEST(Soak, HalfAnHourOfRunsStaysBoundedAndQuiet) {
    TempFolder temp("rr-soak");
    Soak shortRun = soak(temp, "five-minutes", "300");
    Soak longRun = soak(temp, "half-hour", "1800");
    for (const Soak* s : {&shortRun, &longRun}) {
        ASSERT_EQ(s->result.status, 0) << s->result.output;
        ASSERT_FALSE(s->dump.is_discarded());
        for (const char* fault : {"is not set in this scene", "has no operation", "exception", "did not load",
                                  "Unknown sound clip", "does not exist", "no clip named"})
            EXPECT_EQ(s->result.output.find(fault), std::string::npos) << fault << " in:\n"
                                                                       << s->result.output;
    }
    // Runs with shots that land last longer; two restarts are enough to show they follow on.
    EXPECT_GE(longRun.dump["settings"]["Infocount"].get<int>(), 3) << "runs ended and the next ones started";
    size_t shortEntities = shortRun.dump["entities"].size(), longEntities = longRun.dump["entities"].size();
    EXPECT_LT(longEntities, 2000u);
    EXPECT_LT(static_cast<double>(longEntities), 1.5 * static_cast<double>(shortEntities) + 200)
        << "the scene does not grow run after run";
    // Peaks: the five-minute run's, then the larger of the two (the long run's when it grew).
    EXPECT_LT(longRun.peakKilobytes, shortRun.peakKilobytes + 64 * 1024)
        << "the process does not grow run after run (five minutes: " << shortRun.peakKilobytes << " kB)";
#if !defined(__SANITIZE_ADDRESS__) // the sanitizer's shadow memory and quarantine come on top
    EXPECT_LT(longRun.peakKilobytes, 400 * 1024) << "peak memory of the half-hour run";
#endif
}

} // namespace
