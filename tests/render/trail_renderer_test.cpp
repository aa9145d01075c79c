// TrailRenderer's recording, headless: points at least 0.1 apart while enabled, fading over its
// time, pieces that start where it was switched on again.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/app/game_loop.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/render/trail_renderer.h"

using namespace rr;

namespace {

class Trails : public ::testing::Test {
  protected:
    // Made first and gone last: the test plays on an engine of its own, as a run of the app does.
    Engine engine;

    void SetUp() override {
        loop = std::make_unique<GameLoop>();
        wheel = loop->scene().createEntity("Wheel");
        trail = wheel->addComponent<TrailRenderer>();
        trail->time = 1;
    }
    // One frame with the wheel moved by `step` along z first.
    void drive(int frames, float step) {
        for (int i = 0; i < frames; ++i) {
            wheel->setLocalPosition(wheel->localPosition() + Vec3{0, 0, step});
            loop->frame(1.0f / 60);
        }
    }
    std::unique_ptr<GameLoop> loop;
    Entity* wheel = nullptr;
    TrailRenderer* trail = nullptr;
};

TEST_F(Trails, RecordsAPointAFrameWhenMovingFastAndKeepsTheSpacingWhenSlow) {
    struct Case {
        float step;
        int frames;
        int expected; // points, the one where it was enabled included
    };
    for (Case c : {Case{0.5f, 10, 11}, Case{0.12f, 10, 11}, Case{0.04f, 30, 11}, Case{0, 20, 1}}) {
        trail->setEnabled(false);
        Time::Control::reset();
        wheel->setLocalPosition({});
        size_t before = trail->points().size();
        trail->setEnabled(true);
        drive(c.frames, c.step);
        EXPECT_EQ(static_cast<int>(trail->points().size() - before), c.expected) << "step " << c.step;
        for (size_t i = before + 1; i < trail->points().size(); ++i)
            EXPECT_GE(distance(trail->points()[i].position, trail->points()[i - 1].position),
                      TrailRenderer::kMinSpacing - 1e-5f);
    }
}

TEST_F(Trails, PointsFadeOverTheTimeAndAreDroppedOnceGone) {
    drive(30, 0.5f); // half a second
    double now = Time::time();
    const TrailPoint& oldest = trail->points().front();
    EXPECT_NEAR(trail->fade(oldest, now), 0.5f, 0.02f);
    EXPECT_NEAR(trail->fade(trail->points().back(), now), 1.0f, 1e-4f);
    drive(45, 0.5f); // 1.25 s in: the first quarter second has gone
    for (const TrailPoint& p : trail->points())
        EXPECT_GT(trail->fade(p, Time::time()), 0);
    EXPECT_NEAR(trail->livePointCount(Time::time()), 60, 1);
}

TEST_F(Trails, DisablingStopsNewPointsTheRestFadeAndEnablingStartsANewPiece) {
    trail->time = 0.99f; // so no point sits exactly on its last moment
    drive(10, 0.5f);
    size_t n = trail->points().size();
    trail->setEnabled(false);
    drive(30, 0.5f);
    EXPECT_EQ(trail->points().size(), n) << "no points while off";
    EXPECT_GT(trail->livePointCount(Time::time()), 0) << "half a second on, they are still fading";
    EXPECT_FALSE(trail->worldBounds(Time::time()).isEmpty());
    trail->setEnabled(true);
    EXPECT_TRUE(trail->points().back().startsPiece) << "not joined across the gap";
    drive(80, 0.5f);
    EXPECT_EQ(trail->livePointCount(Time::time()), 60) << "the old piece has faded; a point a frame since";
}

TEST_F(Trails, AJumpStartsANewPieceInsteadOfAStreak) {
    drive(5, 0.5f);
    wheel->setLocalPosition({0, 0, 100});
    loop->frame(1.0f / 60);
    EXPECT_TRUE(trail->points().back().startsPiece);
    EXPECT_FALSE(trail->points()[trail->points().size() - 2].startsPiece);
}

TEST_F(Trails, RecordsTheWorldPositionOfAChildEntity) {
    Entity* car = loop->scene().createEntity("Car");
    car->setLocalPosition({10, 0, 0});
    car->setLocalRotation(Quat::euler(0, 90, 0));
    Entity* skid = loop->scene().createEntity("Skid", car);
    skid->setLocalPosition({0, 0, -1});
    auto* t = skid->addComponent<TrailRenderer>();
    Vec3 p = t->points().front().position;
    EXPECT_NEAR(p.x, 9, 1e-5f);
    EXPECT_NEAR(p.z, 0, 1e-5f);
    Bounds b = t->worldBounds(Time::time());
    EXPECT_TRUE(b.contains({9, 0, 0}));
    EXPECT_NEAR(b.size().x, t->width, 1e-5f);
}

} // namespace
