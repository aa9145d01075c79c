// Every level as a program plays it (the stress level too): a minute on the autopilot with nothing logged
// that signals a fault, and the city's own street and traffic on a run held at a lane limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "support/process.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Runs the game as a separate process and judges it by exit status, logged output and the JSON
// dump it leaves behind. The fixture builds the command line and parses the dump, and its lookups
// walk from an entity's name to a component's fields. Status is checked before the dump is read,
// so a failed run reports its own output. The strings here are searched for as case-sensitive
// substrings, which is why "unknown" does not cover "Unknown sound clip".
const char* const kFaults[] = {
    "is not set in this scene", "has no operation", "exception",     "did not load",
    "Unknown sound clip",       "does not exist",   "no clip named", "not in this build",
    "holds no template",        "names no vehicle", "unknown"};

class LevelRuns : public ::testing::TestWithParam<const char*> {
  protected:
    // A missing or malformed dump comes back as a discarded value instead of throwing, so callers
    // must check is_discarded() before indexing. Status and output reach the caller through r.
    json play(const std::vector<std::string>& extra, ProcessResult& r) {
        std::vector<std::string> args = {"--headless", "--data-dir", (temp.path() / "data").string(),
                                         "--dump", temp.file("out.json")};
        args.insert(args.end(), extra.begin(), extra.end());
        r = runGame(args);
        std::ifstream in(temp.path() / "out.json");
        return json::parse(in, nullptr, false);
    }
    // Returns the first entity of that name, or null. The pointer leads into d, so d must outlive
    // it and stay unchanged.
    static const json* entity(const json& d, const std::string& name) {
        for (const auto& e : d["entities"])
            if (e["name"] == name) return &e;
        return nullptr;
    }
    static const json& fields(const json& e, const std::string& type) {
        for (const auto& c : e["components"])
            if (c["type"] == type) return c["fields"];
        // Static so that the returned reference stays valid. Reading a key of this const null
        // throws a type_error, which GoogleTest reports as a failure.
        static const json none;
        return none;
    }
    TempFolder temp{"rr-levels"};
};

TEST_P(LevelRuns, AMinuteOnTheAutopilotPlaysTheLevelWithNothingAmiss) {
    ProcessResult r;
    json d = play({"--autopilot", "--scene", GetParam(), "--seed", "21", "--seconds", "60"}, r);
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* fault : kFaults)
        EXPECT_EQ(r.output.find(fault), std::string::npos) << fault << " in:\n" << r.output;
    ASSERT_FALSE(d.is_discarded());
    EXPECT_EQ(d["scene"], GetParam());
    // 60 s at 60 frames a second, so the run neither stopped early nor skipped frames.
    EXPECT_EQ(d["frame"], 3600);
    EXPECT_GE(d["settings"]["Infocount"].get<int>(), 1) << "a run started";
    const json* gc = entity(d, "GameController");
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(fields(*gc, "GameController")["isGameStarted"], true);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelRuns, ::testing::Values("GamePlay", "cityGameplay", "StressHighway"),
                         [](const auto& info) { return std::string(info.param); });

// A class of its own lets a plain TEST_F reuse the helpers. GetParam() must not be called here,
// since no parameter is set.
class CityRun : public LevelRuns {};

TEST_F(CityRun, AMinuteHeldAtTheLeftLimitPassesCloserTrafficAndTipsTheBinsOver) {
    ProcessResult r;
    // No autopilot here: the script's single line sets the tilt at time 0 and nothing later
    // changes it.
    json d = play({"--scene", "cityGameplay", "--seed", "7", "--seconds", "60", "--input",
                   temp.file("tilt.txt", "0 tilt -0.8\n")},
                  r);
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_FALSE(d.is_discarded());
    const json* vehicle = entity(d, "Vehicle0");
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(fields(*vehicle, "playerCarControl")["presentstate"], "move")
        << "no parked car or kerb in its way";
    float z = (*vehicle)["position"][2];
    // 345 units: the slower pace of 6 units a second kept up for all but 2.5 s of the minute.
    EXPECT_GT(z, 57.5 * 6.0);
    const json& gc = fields(*entity(d, "GameController"), "GameController");
    EXPECT_EQ(gc["isgameOver"], false);
    float spacing = gc["carSpacing"];
    EXPECT_LT(spacing, 35) << "busier than the highway";
    std::vector<float> carZ;
    for (const auto& e : d["entities"])
        if (e["tag"] == "EnemyCars") {
            EXPECT_NEAR(e["position"][0].get<float>(), 0, 0.05) << "cars come on the centre line";
            carZ.push_back(e["position"][2]);
        }
    // 15 s of cars are still on the road: at 6 to 7.5 units a second, one each spacing.
    ASSERT_GE(carZ.size(), 3u);
    // Gaps are taken between neighbours along the road, and the dump's order need not follow z.
    std::sort(carZ.begin(), carZ.end());
    for (size_t i = 1; i < carZ.size(); ++i) {
        // With a spacing of 22 each gap must lie between 22 and 23. At 7.5 units a second a frame
        // covers only 0.125, so one unit leaves ample room for overshoot.
        EXPECT_GT(carZ[i] - carZ[i - 1], spacing);
        EXPECT_LT(carZ[i] - carZ[i - 1], spacing + 1) << "a car as soon as the spacing is passed";
    }
    // The first trap stands past the second junction: the vehicle's rush has tipped its bins over.
    EXPECT_EQ(entity(d, "Bins0"), nullptr);
    EXPECT_NE(entity(d, "BinsToppled"), nullptr);
}

} // namespace
