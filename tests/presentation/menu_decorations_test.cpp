// The curve animators and spinners built from scene data, as the menu scene declares them, and the
// messages that scene data missing what they need gets.
#include <gtest/gtest.h>

#include "platform/render/light.h"
#include "platform/scene/scene_data.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "presentation/curveMove.h"
#include "support/game_fixture.h"
#include "support/rotation_checks.h"
#include "support/temp_folder.h"

using namespace rr;

namespace {

// Loads menu decorations purely from scene data and watches what they do to transforms, a light
// and a text as frames pass. The first test counts its frames exactly, since the expected angles
// depend on how many have run. The second loads a scene with parts left out and searches the load
// errors, which `joined` puts into one string, so their order does not matter.
class MenuDecorationsTest : public GameFixture {
  protected:
    static std::string joined(const SceneLoadResult& r) {
        std::string s;
        for (const auto& e : r.errors)
            s += e + "\n";
        return s;
    }
};

TEST_F(MenuDecorationsTest, EveryDecorationRunsFromSceneDataAlone) {
    auto r = loadSceneFile(scene(), std::string(ROADROT_TEST_DATA) + "/presentation/MenuDecorations.json");
    ASSERT_TRUE(r.ok()) << joined(r);
    auto* panel = scene().find("/Canvas/LevelPanel")->getComponent<RectTransform>();
    Entity* button = scene().find("/Canvas/PlayButton");
    auto* lamp = scene().find("/Lamp")->getComponent<Light>();
    Entity* emblem = scene().find("/Canvas/Emblem");
    Entity* car = scene().find("/Turntable/Car");
    Entity* banner = scene().find("/Banner");
    auto* credits = scene().find("/Canvas/Credits/Body")->getComponent<Text>();
    frames(1);
    EXPECT_EQ(panel->anchoredPosition(), (Vec3{-1400, 0, 0}));
    // The curves pass through these values and move on, so the loop remembers whether they were
    // ever reached; a look at the last frame alone could miss them.
    bool pulsed = false, flickered = false;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        pulsed |= button->localScale().x > 1.05f;
        flickered |= lamp->intensity < 0.5f;
        // The pulse is a flat one: z has to stay at 1 while x grows.
        EXPECT_EQ(button->localScale().z, 1);
    }
    EXPECT_TRUE(pulsed);
    EXPECT_TRUE(flickered);
    EXPECT_EQ(panel->anchoredPosition(), (Vec3{0, 0, 0}));
    // 1 + 120 frames at -3 degrees make -363, the same pose as -3. The car is expected one step
    // further, 122 x 0.5 = 61 degrees. The tolerance of 0.1 is less than either step, so one frame
    // more or less would fail.
    EXPECT_LT(angleBetween(emblem->rotation(), Quat::euler(0, 0, -3 * 121)), 0.1f);
    EXPECT_LT(angleBetween(car->rotation(), Quat::euler(0, 0.5f * 122, 0)), 0.1f);
    EXPECT_GT(angleBetween(banner->rotation(), Quat::identity()), 1.0f);
    // By now only the first 8 characters are checked; the full text is compared after five more
    // seconds.
    EXPECT_EQ(credits->text.substr(0, 8), "ROAD ROT");
    seconds(5);
    // A finished slide-in removes its component, so the lookup gives null while the panel itself
    // remains.
    EXPECT_EQ(scene().find("/Canvas/LevelPanel")->getComponent<curveMove>(), nullptr)
        << "the slide-in is over";
    EXPECT_EQ(credits->text, "ROAD ROT\nDesign, code and sound: the Road Rot team");
}

TEST_F(MenuDecorationsTest, WhatTheDecorationsNeedIsNamedWhenTheSceneLoads) {
    TempFolder dir("rr-decor");
    // Each entity lacks something different: Lamp has a curve but no Light, Pulse has no curve,
    // and neither component of Spin names its object. One load has to report all four instead of
    // stopping at the first.
    auto r = loadSceneFile(scene(), dir.file("Bad.json", R"({ "entities": [
        { "name": "Lamp", "components": [ { "type": "curveLightIntensityChange",
                                            "curve": { "keys": [[0, 1]] } } ] },
        { "name": "Pulse", "components": [ { "type": "curveScale", "speed": 1 } ] },
        { "name": "Spin", "components": [ { "type": "LoadingRotation" }, { "type": "ObjectRotator" } ] }
    ] })"));
    std::string all = joined(r);
    EXPECT_NE(all.find("curveLightIntensityChange: needs a Light on its own entity"), std::string::npos)
        << all;
    EXPECT_NE(all.find("curveScale: needs a \"curve\" with at least one key"), std::string::npos) << all;
    EXPECT_NE(all.find("LoadingRotation: needs \"LoadinBg\", the emblem to spin"), std::string::npos) << all;
    EXPECT_NE(all.find("ObjectRotator: needs \"objtransform\", the object to spin"), std::string::npos)
        << all;
    EXPECT_NE(all.find("Bad.json"), std::string::npos) << all;
}

} // namespace
