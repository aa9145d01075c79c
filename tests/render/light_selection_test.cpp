// Which lights the renderer takes for a camera, headless: night-only lights by day and by night,
// the nearest point and spot lights when there are more than the shader holds, and a spot's cone
// as the shader reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/app/game_loop.h"
#include "platform/core/engine.h"
#include "platform/render/light.h"

using namespace rr;

namespace {

class LightSelection : public ::testing::Test {
  protected:
    // Made first and gone last: the test plays on an engine of its own, as a run of the app does.
    Engine engine;

    void SetUp() override { loop = std::make_unique<GameLoop>(); }
    Scene& scene() { return loop->scene(); }
    Light* light(Light::Type type, Vec3 pos, bool nightOnly = false) {
        Entity* e = scene().createEntity("Light");
        e->setLocalPosition(pos);
        auto* l = e->addComponent<Light>();
        l->type = type;
        l->nightOnly = nightOnly;
        return l;
    }
    static bool has(const std::vector<const Light*>& v, const Light* l) {
        return std::find(v.begin(), v.end(), l) != v.end();
    }
    std::unique_ptr<GameLoop> loop;
};

TEST_F(LightSelection, NightOnlyLightsShineOnlyAtNightAndEveryOtherLightAlways) {
    struct Case {
        Light::Type type;
        bool nightOnly, night, taken;
    };
    for (Case c : {Case{Light::Type::spot, true, false, false}, Case{Light::Type::spot, true, true, true},
                   Case{Light::Type::point, true, false, false}, Case{Light::Type::point, true, true, true},
                   Case{Light::Type::point, false, false, true}, Case{Light::Type::point, false, true, true},
                   Case{Light::Type::directional, true, false, false},
                   Case{Light::Type::directional, false, true, true}}) {
        SCOPED_TRACE(::testing::Message() << "type " << static_cast<int>(c.type) << ", night-only "
                                          << c.nightOnly << ", night " << c.night);
        Light* l = light(c.type, {0, 1, 5}, c.nightOnly);
        std::vector<const Light*> local, directional;
        Light::localLights(scene(), c.night, {0, 0, 0}, local);
        Light::directionalLights(scene(), c.night, directional);
        bool isDirectional = c.type == Light::Type::directional;
        EXPECT_EQ(has(isDirectional ? directional : local, l), c.taken);
        EXPECT_FALSE(has(isDirectional ? local : directional, l));
        l->setEnabled(false);
        Light::localLights(scene(), c.night, {0, 0, 0}, local);
        Light::directionalLights(scene(), c.night, directional);
        EXPECT_FALSE(has(local, l) || has(directional, l)) << "a switched-off light is never taken";
        scene().destroy(&l->entity());
        loop->frame(1.0f / 60);
    }
}

TEST_F(LightSelection, TheNearestPointAndSpotLightsToTheCameraAreTakenWhenThereAreTooMany) {
    // A row of lamps and beams along the road, one every 10 units; the camera at z = 95.
    std::vector<Light*> row;
    for (int i = 0; i < 30; ++i)
        row.push_back(light(i % 3 == 0 ? Light::Type::spot : Light::Type::point, {0, 4, i * 10.0f}));
    Light* off = light(Light::Type::point, {0, 4, 95});
    off->intensity = 0; // a lamp put out by its flicker takes no place
    std::vector<const Light*> taken;
    Light::localLights(scene(), true, {0, 2, 95}, taken);
    ASSERT_EQ(taken.size(), static_cast<size_t>(Light::kMaxPointLights));
    EXPECT_FALSE(has(taken, off));
    for (int i = 0; i < 30; ++i) {
        bool nearest = std::fabs(i * 10.0f - 95) < 80; // 16 lamps: z = 20 .. 170
        EXPECT_EQ(has(taken, row[i]), nearest) << "lamp at z " << i * 10;
    }
    Light::localLights(scene(), true, {0, 2, 0}, taken);
    EXPECT_TRUE(has(taken, row[0]) && has(taken, row[15]) && !has(taken, row[16]))
        << "from the start of the row";
}

// The cone factor as the mesh shader works it out: clamp(dot(toSurface, xyz) - w, 0, 1).
float cone(const Light& l, Vec3 forward, Vec3 toSurface) {
    Vec4 f = l.spotFactors(forward);
    Vec3 d = toSurface.normalized();
    return std::clamp(d.x * f.x + d.y * f.y + d.z * f.z - f.w, 0.0f, 1.0f);
}

TEST_F(LightSelection, ASpotLightsInsideItsConeSoftensAtTheRimAndLeavesTheRestDark) {
    Light* spot = light(Light::Type::spot, {0, 0, 0});
    spot->spotAngle = 60; // 30 degrees either side, the outer quarter of that softening
    struct Case {
        float degreesOff;
        float lo, hi;
    };
    for (Case c : {Case{0, 1, 1}, Case{20, 1, 1}, Case{22, 1, 1}, Case{26, 0.2f, 0.8f}, Case{31, 0, 0},
                   Case{90, 0, 0}, Case{180, 0, 0}}) {
        for (Vec3 forward : {Vec3{0, 0, 1}, Vec3{0, -1, 0}, Vec3{1, 0, 1}}) {
            // A direction `degreesOff` away from forward, turned about an axis across it.
            Vec3 f = forward.normalized();
            Vec3 across = std::fabs(f.y) > 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
            float a = c.degreesOff * kDegToRad;
            Vec3 dir = f * std::cos(a) + across * std::sin(a);
            float got = cone(*spot, forward, dir);
            EXPECT_GE(got, c.lo - 1e-4f) << c.degreesOff << " degrees off";
            EXPECT_LE(got, c.hi + 1e-4f) << c.degreesOff << " degrees off";
        }
    }
    // A cone of no number (bad scene data) is the default 30 degrees, not a light of no number.
    spot->spotAngle = NAN;
    EXPECT_FLOAT_EQ(cone(*spot, {0, 0, 1}, {0, 0, 1}), 1);
    EXPECT_FLOAT_EQ(cone(*spot, {0, 0, 1}, {0, 1, 1}), 0);
    Light* lamp = light(Light::Type::point, {0, 0, 0});
    for (Vec3 dir : {Vec3{0, 0, 1}, Vec3{0, 0, -1}, Vec3{0, -1, 0}, Vec3{1, 1, 1}})
        EXPECT_FLOAT_EQ(cone(*lamp, {0, 0, 1}, dir), 1) << "a point light shines every way";
}

} // namespace
