// The night road on the game's own scenes: the level panel's choice loads it, its headlights and
// muzzle flashes shine there and not on the highway, its lamps reach the road, and its fog hides
// the road's end.
#include <gtest/gtest.h>

#include <algorithm>

#include "gameplay/Waygenerator.h"
#include "gameplay/carMuzzleFlash.h"
#include "menus/levelSelection.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "support/game_fixture.h"

using namespace rr;

namespace {

// Loads the game's real scenes and checks which lights the renderer would pick, how the lamps hang
// and how far the fog lets one see. The helpers read the scene that is current when they are
// called, so they follow each load. Whether a light shines is asked of the selection in
// Light::localLights rather than of its enabled flag, because a light can be on and still be left
// out by day.
class NightRoad : public GameFixture {
  protected:
    bool night() {
        const RenderSettings* look = RenderSettings::of(scene());
        // A scene without render settings counts as day.
        return look && look->night;
    }
    // Whether the renderer would take the light for a camera standing beside it.
    bool shining(const Light* l) {
        std::vector<const Light*> taken;
        // Asking from the light's own position keeps distance from ruling it out, so the answer
        // turns on the light's state and on night or day.
        Light::localLights(scene(), night(), l->entity().position(), taken);
        return std::find(taken.begin(), taken.end(), l) != taken.end();
    }
};

TEST_F(NightRoad, TheLevelPanelsNightChoiceLoadsTheNightRoad) {
    // The loading scene falls back to GamePlay for a level outside the build, so this has to hold
    // before the choice below can work.
    ASSERT_TRUE(SceneManager::inBuild("NightGameplay"));
    ASSERT_TRUE(load("Mainmenu"));
    frames(1);
    Entity* card = scene().find("/Canvas/LevelPanel/Cards/Night");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(scene().find("/Canvas/LevelPanel/Cards/Night/Soon"), nullptr)
        << "no \"SOON\" on a road that plays";
    // The choice is static and survives the change of scene; it must be set before the loading
    // scene runs and reads it.
    levelSelection::levelName = "NightGameplay";
    ASSERT_TRUE(load("LoadingScen"));
    frames(2);
    EXPECT_EQ(scene().name, "NightGameplay");
    EXPECT_TRUE(night());
}

TEST_F(NightRoad, HeadlightsAndMuzzleFlashesShineAtNightAndNotOnTheHighway) {
    // The same checks run on both levels, so the highway shows that the lights are held back by
    // day rather than missing.
    for (auto [level, isNight] : {std::pair{"NightGameplay", true}, std::pair{"GamePlay", false}}) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(load(level));
        seconds(3);
        ASSERT_EQ(night(), isNight);
        Entity* vehicle = scene().findWithTag("Player");
        ASSERT_NE(vehicle, nullptr);
        // The vehicle is found by tag and its path built from its name, so the test does not
        // depend on which vehicle the scene provides.
        Entity* beam = scene().find("/" + vehicle->name + "/HeadBeam");
        ASSERT_NE(beam, nullptr);
        const Light* head = beam->getComponent<Light>();
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->type, Light::Type::spot);
        EXPECT_EQ(shining(head), isNight) << "the vehicle's headlights";
        for (Entity* car : scene().findAllWithTag("EnemyCars")) {
            // Cars without a HeadBeam child are passed over.
            if (Entity* b = scene().find(car->path() + "/HeadBeam")) {
                EXPECT_EQ(shining(b->getComponent<Light>()), isNight) << "an enemy car's headlights";
            }
        }

        Entity* flash = scene().find("/" + vehicle->name + "/Guns/GunFrontRight/Flash");
        ASSERT_NE(flash, nullptr);
        const Light* glow = flash->getComponent<Light>();
        ASSERT_NE(glow, nullptr);
        EXPECT_FALSE(shining(glow)) << "no flash before a shot";
        ASSERT_TRUE(carMuzzleFlash::Static);
        carMuzzleFlash::Static->flashPositionFrontRight();
        frames(1);
        // The shot is fired on both levels, but on the highway its light must stay out of the
        // selection even while the flash burns.
        EXPECT_EQ(shining(glow), isNight) << "the flash lights its surroundings while it fires";
        seconds(0.2);
        EXPECT_FALSE(shining(glow)) << "and goes out with it";
    }
}

TEST_F(NightRoad, TheStreetLampsReachTheRoadAndTheFogHidesTheRoadsEnd) {
    ASSERT_TRUE(load("NightGameplay"));
    frames(2);
    int lamps = 0;
    for (const char* segment : {"/Road/SegmentA/Roadside", "/Road/SegmentB/Roadside"}) {
        Entity* s = scene().find(segment);
        ASSERT_NE(s, nullptr);
        for (const auto& child : s->children()) {
            Entity* glow = scene().find(child->path() + "/Glow");
            // Roadside children without a Glow are not lamps and are skipped.
            if (!glow) continue;
            const Light* l = glow->getComponent<Light>();
            ASSERT_NE(l, nullptr);
            ++lamps;
            EXPECT_EQ(l->type, Light::Type::point);
            // Lamps must not depend on the night flag, unlike the headlights, which are taken only
            // at night.
            EXPECT_FALSE(l->nightOnly);
            // Height above a road surface at y = -0.45. A lamp at y = 4.05 hangs 4.5 above it and
            // needs a range of more than 9 to pass.
            float height = glow->position().y - (-0.45f);
            EXPECT_LT(height, l->range * 0.5f) << child->path() << ": its pool on the road";
            EXPECT_LT(std::fabs(glow->position().x), 3.8f) << child->path() << ": it hangs over the road";
        }
    }
    EXPECT_GE(lamps, 6);
    const RenderSettings* look = RenderSettings::of(scene());
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->fog);
    // The three channels together stay under 0.3, so they average less than 0.1 each.
    EXPECT_LT(look->fogColor.x + look->fogColor.y + look->fogColor.z, 0.3f) << "dark fog";
    for (Entity* gate : scene().findAllWithTag("RoadGate")) {
        const auto* way = gate->getComponent<Waygenerator>();
        ASSERT_NE(way, nullptr);
        // With a Distance of 200, for example, the fog would have to be complete before 100 units.
        EXPECT_LT(look->fogEnd, way->Distance * 0.5f) << "a segment's jump ahead happens deep in the fog";
    }
}

} // namespace
