// The levels: each driving scene sets its own traffic and crowds; the city's traffic comes closer
// together than the highway's over the same road, and the stress level brings ten times both.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "gameplay/GameController.h"
#include "menus/levelSelection.h"
#include "platform/render/mesh_renderer.h"
#include "presentation/TrafficSignal.h"
#include "support/game_fixture.h"

using namespace rr;

namespace {

class Levels : public GameFixture {
  protected:
    // Loads a level with a stand-in vehicle that only moves when the test moves it, and starts the run;
    // null (and the test failed) when there is none.
    GameController* start(const std::string& level) {
        if (::testing::AssertionResult loaded = load(level); !loaded) {
            ADD_FAILURE() << loaded.message();
            return nullptr;
        }
        standIn = scene().createEntity("StandIn");
        standIn->tag = "Player";
        frames(1);
        GameController* gc = GameController::Static.get();
        if (gc) gc->isGameStarted = true;
        return gc;
    }
    // Drives the stand-in `distance` units a unit a frame, and counts the enemy cars that appeared.
    size_t carsOver(float distance) {
        std::set<const Entity*> seen; // a car lives 15 s, longer than the drive
        for (float z = 1; z <= distance; z += 1) {
            standIn->setPosition({0, -0.443f, z});
            frames(1);
            scene().forEachEntity([&](Entity& e) {
                if (e.tag == "EnemyCars" && !e.isPendingRemoval()) seen.insert(&e);
            });
        }
        return seen.size();
    }
    // Drives the stand-in at a highway pace for a whole side cycle and counts the enemy cars and the
    // zombies of both kinds that appeared.
    std::pair<size_t, size_t> carsAndZombiesOverACycle() {
        std::set<const Entity*> cars, zombies;
        const float pace = 0.4f; // units a frame: 24 a second
        for (int frame = 1; frame <= 15 * 60; ++frame) {
            standIn->setPosition({0, -0.443f, pace * static_cast<float>(frame)});
            frames(1);
            scene().forEachEntity([&](Entity& e) {
                if (e.isPendingRemoval() || e.parent()) return;
                if (e.tag == "EnemyCars") cars.insert(&e);
                if (e.name == "SmartZombie" || e.name == "RoadZombie") zombies.insert(&e);
            });
        }
        return {cars.size(), zombies.size()};
    }
    Entity* standIn = nullptr;
};

struct SpacingCase {
    const char* level;
    float spacing;
};

class LevelSpacing : public Levels, public ::testing::WithParamInterface<SpacingCase> {};

TEST_P(LevelSpacing, EachLevelSpacesItsCarsAndTheCitysComeCloserThanTheHighways) {
    const SpacingCase& c = GetParam();
    const float distance = 600;
    GameController* gc = start(c.level);
    ASSERT_NE(gc, nullptr);
    EXPECT_FLOAT_EQ(gc->carSpacing, c.spacing);
    size_t cars = carsOver(distance);
    // One car each time the progress exceeds the spacing, a unit a frame: every spacing + 1 units.
    EXPECT_EQ(cars, static_cast<size_t>(distance / (c.spacing + 1))) << "cars over " << distance << " units";
    if (c.level != std::string("GamePlay")) {
        const auto highway = static_cast<size_t>(distance / (GameController::kCarSpacing + 1));
        EXPECT_GE(static_cast<double>(cars), 1.5 * static_cast<double>(highway))
            << "the city's traffic is heavier";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSpacing,
                         ::testing::Values(SpacingCase{"GamePlay", GameController::kCarSpacing},
                                           SpacingCase{"cityGameplay", 22}),
                         [](const ::testing::TestParamInfo<SpacingCase>& info) {
                             return std::string(info.param.level);
                         });

// The stress level spaces its cars and zombie attempts ten times closer and lets ten times the
// smart zombies onto each verge, and over the same drive that really brings the crowd.
TEST_F(Levels, TheStressLevelBringsTenTimesTheHighwaysCarsAndZombies) {
    std::pair<size_t, size_t> counts[2];
    const char* const levels[] = {"GamePlay", "StressHighway"};
    for (int i = 0; i < 2; ++i) {
        if (i) {
            ASSERT_NO_FATAL_FAILURE(newRun());
        }
        GameController* gc = start(levels[i]);
        ASSERT_NE(gc, nullptr);
        if (i) {
            EXPECT_FLOAT_EQ(gc->carSpacing, GameController::kCarSpacing / 10);
            EXPECT_FLOAT_EQ(gc->zombieSpacing, GameController::kZombieSpacing / 10);
            EXPECT_EQ(gc->sideZombieCap, GameController::kSideZombieCap * 10);
        }
        counts[i] = carsAndZombiesOverACycle();
    }
    auto [highwayCars, highwayZombies] = counts[0];
    auto [stressCars, stressZombies] = counts[1];
    ASSERT_GT(highwayCars, 0u);
    ASSERT_GT(highwayZombies, 0u);
    EXPECT_GE(static_cast<double>(stressCars), 8.0 * static_cast<double>(highwayCars))
        << stressCars << " cars against the highway's " << highwayCars;
    EXPECT_GE(static_cast<double>(stressZombies), 8.0 * static_cast<double>(highwayZombies))
        << stressZombies << " zombies against the highway's " << highwayZombies;
}

// The stress level is for benchmarks: it loads by its name, but it is in no build order, so the
// loading scene a run starts from never plays it, even if the level's name were the one chosen.
TEST_F(Levels, NoMenuLeadsToTheStressLevel) {
    EXPECT_FALSE(SceneManager::inBuild("StressHighway"));
    LogCapture log;
    levelSelection::levelName = "StressHighway";
    ASSERT_TRUE(load("LoadingScen"));
    frames(2);
    EXPECT_EQ(scene().name, "GamePlay");
    EXPECT_TRUE(log.contains("Level StressHighway is not in this build; playing GamePlay"));
    ASSERT_TRUE(load("Mainmenu"));
    frames(1);
    std::vector<Entity*> named;
    scene().forEachEntity([&](Entity& e) {
        if (e.name.find("Stress") != std::string::npos) named.push_back(&e);
    });
    EXPECT_TRUE(named.empty()) << "the menu names it nowhere: " << named.front()->path();
}

// The city's street: nothing the vehicle or a car on the centre line could touch stands within the
// highway's guard rails, and the road surface is where the driving code expects it.
TEST_F(Levels, TheCityKeepsItsStreetClearOfTheLanes) {
    ASSERT_TRUE(load("cityGameplay"));
    frames(1);
    Entity* road = scene().find("/Road");
    ASSERT_NE(road, nullptr);
    std::vector<MeshRenderer*> meshes;
    road->getComponentsInChildren(meshes);
    int inside = 0;
    std::string first;
    for (MeshRenderer* m : meshes) {
        Bounds b = m->worldBounds();
        // Flat markings lie on the road; whatever stands up from it keeps outside 6.4 or above the
        // tallest vehicle (the lamps' and the traffic lights' arms).
        bool flat = b.max.y - b.min.y < 0.05f && b.max.y < -0.43f;
        bool overhead = b.min.y > 3.0f;
        bool inLanes = b.min.x < 6.4f && b.max.x > -6.4f;
        if (inLanes && !flat && !overhead && inside++ == 0) first = m->entity().path();
    }
    EXPECT_GT(meshes.size(), 1000u) << "the street holds its blocks, cars and markings";
    EXPECT_EQ(inside, 0) << "first: " << first;
}

// The city's traffic lights go round: one colour up at a time, every colour in a cycle, and the
// lights of one junction in step.
TEST_F(Levels, TheCitysTrafficLightsChangeTogetherAtEachJunction) {
    ASSERT_TRUE(load("cityGameplay"));
    frames(1);
    std::vector<TrafficSignal*> signals;
    scene().find("/Road")->getComponentsInChildren(signals);
    ASSERT_GE(signals.size(), 8u) << "four lights a junction";
    auto up = [](TrafficSignal* s) {
        std::string lit;
        for (const char* c : {"Green", "Amber", "Red"})
            if (s->entity().findChild(c)->activeInHierarchy()) lit += c;
        return lit;
    };
    std::set<std::string> seen;
    for (int second = 0; second < 16; ++second) {
        std::map<const Entity*, std::set<std::string>> byJunction;
        for (TrafficSignal* s : signals) {
            std::string lit = up(s);
            EXPECT_TRUE(lit == "Green" || lit == "Amber" || lit == "Red")
                << s->entity().path() << ": " << lit;
            seen.insert(lit);
            byJunction[s->entity().parent()->parent()].insert(lit);
        }
        for (auto& [junction, colours] : byJunction)
            EXPECT_EQ(colours.size(), 1u) << junction->path();
        seconds(1);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST(TrafficSignalCycle, ColoursFollowTheirSpansAndBadSpansStayGreen) {
    TrafficSignal s; // greenTime 7, amberTime 2, redTime 6
    using C = TrafficSignal::Colour;
    struct Case {
        double t;
        C colour;
    };
    for (Case c : {Case{0, C::Green}, Case{6.9, C::Green}, Case{7.1, C::Amber}, Case{9.1, C::Red},
                   Case{14.9, C::Red}, Case{15.1, C::Green}, Case{-0.5, C::Red}})
        EXPECT_EQ(s.colourAt(c.t), c.colour) << c.t;
    s.offset = 7.5f;
    EXPECT_EQ(s.colourAt(0), C::Amber);
    s.redTime = 0;
    EXPECT_EQ(s.colourAt(10), C::Green);
}

} // namespace
