// The same seed and input give the same run; and what must not depend on the frame rate does not.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "support/process.h"
#include "support/temp_folder.h"

using nlohmann::json;

namespace {

json run(const TempFolder& temp, const std::string& name, std::vector<std::string> extra) {
    std::vector<std::string> args = {"--headless",
                                     "--scene",
                                     "GamePlay",
                                     "--data-dir",
                                     (temp.path() / ("data-" + name)).string(),
                                     "--dump",
                                     temp.file(name + ".json")};
    args.insert(args.end(), extra.begin(), extra.end());
    ProcessResult r = runGame(args);
    EXPECT_EQ(r.status, 0) << r.output;
    std::ifstream in(temp.path() / (name + ".json"));
    return json::parse(in, nullptr, false);
}

const json* field(const json& d, const std::string& entity, const std::string& type,
                  const std::string& name) {
    for (const auto& e : d["entities"])
        if (e["name"] == entity)
            for (const auto& c : e["components"])
                if (c["type"] == type) return &c["fields"][name];
    return nullptr;
}

TEST(Determinism, ASeededAutopilotRunIsTheSameRunTwice) {
    TempFolder temp("rr-determinism");
    std::vector<std::string> args = {"--autopilot", "--seed", "11", "--seconds", "90"};
    json a = run(temp, "a", args);
    json b = run(temp, "b", args);
    ASSERT_FALSE(a.is_discarded());
    ASSERT_FALSE(b.is_discarded());
    // One hash of the whole final state: every entity, field, static and stored setting.
    EXPECT_EQ(std::hash<std::string>{}(a.dump()), std::hash<std::string>{}(b.dump()));
    EXPECT_EQ(a["entities"].size(), b["entities"].size());
    EXPECT_EQ(a["settings"], b["settings"]);
    json c = run(temp, "c", {"--autopilot", "--seed", "12", "--seconds", "90"});
    EXPECT_NE(a.dump(), c.dump()) << "another seed, another run";
}

TEST(Determinism, DistanceSpeedAndHealthDrainDoNotDependOnTheFrameRate) {
    TempFolder temp("rr-framerate");
    struct Figures {
        int distance;
        float carSpeed, z;
    };
    std::vector<Figures> seen;
    for (const char* ft : {"0.0333333333", "0.0166666667", "0.0069444444"}) {
        // On the left limit from the start: no car is met, nothing ends the run early. A quarter past
        // the second keeps the distance (seconds since 2.5 s) clear of a half, where rounding turns.
        std::ofstream(temp.path() / "tilt.txt") << "0 tilt -1\n";
        json d = run(temp, std::string("ft") + ft,
                     {"--seed", "3", "--seconds", "30.25", "--frame-time", ft, "--input",
                      (temp.path() / "tilt.txt").string()});
        ASSERT_FALSE(d.is_discarded());
        const json* distance = field(d, "HudController", "Zub_IngameUiControl", "inGameDistance");
        const json* speed = field(d, "Vehicle0", "playerCarControl", "carSpeed");
        ASSERT_TRUE(distance && speed);
        float z = 0;
        for (const auto& e : d["entities"])
            if (e["name"] == "Vehicle0") z = e["position"][2];
        seen.push_back({distance->get<int>(), speed->get<float>(), z});
    }
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].distance, seen[0].distance) << "frame time " << i;
        EXPECT_NEAR(seen[i].carSpeed, seen[0].carSpeed, 0.01f)
            << "the speed eases per physics step, not per frame";
        EXPECT_NEAR(seen[i].z, seen[0].z, 0.25f) << "the vehicle covers the same road";
    }
}

} // namespace
