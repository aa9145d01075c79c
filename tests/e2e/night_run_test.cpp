// The night road as a program: a minute on the autopilot, headless, from the start prompt through
// its traps, with nothing logged that signals a fault.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "support/process.h"
#include "support/temp_folder.h"

using nlohmann::json;

namespace {

TEST(NightRun, AMinuteOnTheAutopilotPlaysThroughTheTrapsAndLogsNoFault) {
    TempFolder temp("rr-night");
    ProcessResult r =
        runGame({"--headless", "--autopilot", "--scene", "NightGameplay", "--seed", "9", "--seconds", "60",
                 "--data-dir", (temp.path() / "data").string(), "--dump", temp.file("night.json")});
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* fault : {"is not set in this scene", "has no operation", "exception", "did not load",
                              "Unknown sound clip", "does not exist", "no clip named", "is not in this build",
                              "has no Light", "nothing below", "error", "Error"})
        EXPECT_EQ(r.output.find(fault), std::string::npos) << fault << " in:\n" << r.output;
    std::ifstream in(temp.path() / "night.json");
    json d = json::parse(in, nullptr, false);
    ASSERT_FALSE(d.is_discarded());
    EXPECT_EQ(d["scene"], "NightGameplay");
    // The first graves and the first wreck lie within a minute's drive: sprung, they are gone.
    bool graves = false, wreck = false, segments = false;
    for (const auto& e : d["entities"]) {
        std::string path = e["path"];
        graves |= path == "/Traps/Graves0/Pack/Spot0";
        wreck |= path == "/Traps/Wreck1";
        // A segment has leapfrogged ahead of the other.
        segments |= path == "/Road/SegmentA" && e["position"][2].get<double>() > 200;
    }
    EXPECT_FALSE(graves) << "the first graves let their dead out";
    EXPECT_FALSE(wreck) << "the first wreck went up in flames";
    EXPECT_TRUE(segments) << "the road went on";
}

} // namespace
