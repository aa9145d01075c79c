// ParticleEmitter's simulation, headless: bursts, emitting on and off, lifetimes, the spray's
// shape, and the same particles from the same seed.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/app/game_loop.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/render/particle_emitter.h"

using namespace rr;

namespace {

// Drives real emitters through a GameLoop in steps of a sixtieth of a second, with nothing drawn,
// and reads back their particle lists. Each test makes an emitter, lets time pass or calls it
// directly, then checks counts, velocities or positions. The loop is declared after the engine, so
// it is destroyed before it.
class Particles : public ::testing::Test {
  protected:
    // Made first and gone last: the test plays on an engine of its own, as a run of the app does.
    Engine engine;

    void SetUp() override {
        Random::global().reseed(11);
        loop = std::make_unique<GameLoop>();
    }
    // The burst comes out inside addComponent, so particles may already exist on return. Fields a
    // test sets afterwards shape only later emission. The entity owns the component; the pointer
    // is borrowed.
    ParticleEmitter* emitter(bool emit, int burst = 0, float lifetime = 0.6f) {
        Entity* e = loop->scene().createEntity("Fx");
        // Filled in before it is enabled, so a burst sees the fields as scene data gives them.
        auto c = std::make_unique<ParticleEmitter>();
        c->emit = emit;
        c->burst = burst;
        c->lifetime = lifetime;
        return static_cast<ParticleEmitter*>(e->addComponent(std::move(c)));
    }
    void seconds(float s) {
        // Rounded, not truncated, so a product just under a whole number doesn't lose a frame: 0.4
        // s is 24 frames.
        int n = static_cast<int>(std::lround(s * 60));
        for (int i = 0; i < n; ++i)
            loop->frame(1.0f / 60);
    }
    std::unique_ptr<GameLoop> loop;
};

TEST_F(Particles, ABurstComesOutWhenEnabledAndLivesItsLifetime) {
    ParticleEmitter* e = emitter(false, 20, 0.5f);
    EXPECT_EQ(e->particleCount(), 20);
    // The checks at 0.4 s and 0.6 s stand well clear of the 0.5 s lifetime, so the exact frame of
    // expiry doesn't matter.
    seconds(0.4f);
    EXPECT_EQ(e->particleCount(), 20);
    seconds(0.2f);
    EXPECT_EQ(e->particleCount(), 0);
    e->setEnabled(false);
    e->setEnabled(true);
    EXPECT_EQ(e->particleCount(), 20) << "each enabling bursts again";
}

TEST_F(Particles, AFlashBurstsOnlyWhenLitNeverWhenItsVehicleAppears) {
    Entity* e = loop->scene().createEntity("Flash");
    auto c = std::make_unique<ParticleEmitter>();
    c->emit = false;
    c->burst = 10;
    c->burstOnEnable = false;
    auto* flash = static_cast<ParticleEmitter*>(e->addComponent(std::move(c)));
    EXPECT_EQ(flash->particleCount(), 0) << "no flash as it is enabled";
    // No frame runs between this and the count, so the burst has to come from setEmit itself.
    flash->setEmit(true);
    EXPECT_EQ(flash->particleCount(), 10) << "the burst in the frame it is lit";
}

TEST_F(Particles, EmittingAddsRateASecondAndStoppingLetsThemLiveOut) {
    // A lifetime of 10 s outlasts the test, so the count is everything emitted: 30 in the first
    // second, none in the next, 15 in the last half.
    ParticleEmitter* e = emitter(true, 0, 10);
    e->rate = 30;
    seconds(1);
    EXPECT_EQ(e->particleCount(), 30);
    e->setEmit(false);
    EXPECT_FALSE(e->emitting());
    seconds(1);
    EXPECT_EQ(e->particleCount(), 30) << "no new ones, the old ones live on";
    e->setEmit(true);
    seconds(0.5f);
    EXPECT_EQ(e->particleCount(), 45);
}

TEST_F(Particles, AtASteadyRateTheCountIsRateTimesLifetime) {
    ParticleEmitter* e = emitter(true, 0, 0.5f);
    e->rate = 60;
    // Four lifetimes, long enough for births and deaths to balance at 60 * 0.5 = 30. The tolerance
    // of 1 covers a birth or death on a frame's edge.
    seconds(2);
    EXPECT_NEAR(e->particleCount(), 30, 1);
}

TEST_F(Particles, AtTimeScaleZeroNothingMovesOrAges) {
    ParticleEmitter* e = emitter(true, 10, 1);
    seconds(0.2f);
    int count = e->particleCount();
    Vec3 first = e->particles().front().position;
    Time::setTimeScale(0);
    // Emission is still on and the lifetime is 1 s, so on a running clock these 60 frames would
    // both add particles and expire old ones.
    seconds(1);
    EXPECT_EQ(e->particleCount(), count);
    EXPECT_EQ(e->particles().front().position, first);
    Time::setTimeScale(1);
}

TEST_F(Particles, TheSprayKeepsInsideItsConeAroundForward) {
    struct Case {
        float spread;
        float minForward; // the smallest velocity component along forward, as a fraction of speed
    };
    // Spread is measured from forward to the cone's rim: 20 degrees allows a forward share down to
    // cos 20, about 0.94, and 90 allows the whole front half.
    for (Case c : {Case{0, 0.9999f}, Case{20, std::cos(20 * kDegToRad) - 1e-4f}, Case{90, -1e-4f}}) {
        ParticleEmitter* e = emitter(false);
        e->entity().setLocalRotation(Quat::euler(0, 90, 0)); // forward is +x
        e->spread = c.spread;
        e->speed = 4;
        e->emitNow(200);
        for (const Particle& p : e->particles()) {
            EXPECT_NEAR(p.velocity.length(), 4, 1e-3f);
            EXPECT_GE(p.velocity.x / 4, c.minForward) << "spread " << c.spread;
        }
    }
    ParticleEmitter* all = emitter(false);
    all->spread = 180;
    all->emitNow(400);
    int backwards = 0;
    for (const Particle& p : all->particles())
        if (p.velocity.z < 0) ++backwards;
    // An even spray would send about 200 of the 400 backwards; 120 leaves room for chance.
    EXPECT_GT(backwards, 120) << "180 degrees sprays every way";
}

TEST_F(Particles, GravityPullsDownAndPositionsFollowVelocity) {
    ParticleEmitter* e = emitter(false, 1, 5);
    e->spread = 0;
    e->speed = 0;
    e->gravity = 10;
    // One particle already burst out before speed and spread were zeroed. Enabling again bursts
    // with the new values, and back() reads the last in the list.
    e->setEnabled(false);
    e->setEnabled(true);
    seconds(1);
    const Particle& p = e->particles().back();
    EXPECT_NEAR(p.velocity.y, -10, 1e-3f);
    // Moving after the velocity update gives 5 * 61 / 60, about 5.08, and moving before it about
    // 4.92; both fit the tolerance.
    EXPECT_NEAR(p.position.y, -5, 0.2f); // half g t², stepped per frame
}

TEST_F(Particles, TheSameSeedGivesTheSameParticles) {
    auto run = [&] {
        Random::global().reseed(99);
        ParticleEmitter* e = emitter(true, 5, 1);
        e->spread = 60;
        seconds(0.5f);
        std::vector<Vec3> out;
        for (const Particle& p : e->particles())
            out.push_back(p.position);
        e->entity().scene().destroy(&e->entity());
        // Carries out the removal now, so the first run's emitter can't draw from the shared
        // generator during the second.
        loop->scene().processRemovals();
        return out;
    };
    EXPECT_EQ(run(), run());
}

TEST_F(Particles, LocalSpaceParticlesMoveWithTheEmitter) {
    ParticleEmitter* e = emitter(false);
    e->worldSpace = false;
    e->speed = 0;
    e->emitNow(1);
    // No frame runs after the move, so the new place must come from the entity's current pose.
    e->entity().setLocalPosition({5, 0, 0});
    EXPECT_EQ(e->worldPosition(e->particles().front()), (Vec3{5, 0, 0}));
    Bounds b = e->worldBounds();
    EXPECT_TRUE(b.contains({5, 0, 0}));
}

TEST_F(Particles, NoMoreThanTheCapAtOnce) {
    ParticleEmitter* e = emitter(false);
    e->emitNow(ParticleEmitter::kMaxParticles + 50);
    EXPECT_EQ(e->particleCount(), ParticleEmitter::kMaxParticles);
}

TEST_F(Particles, ACopyOutOfATemplateStartsWithNoParticlesOfItsOwn) {
    Entity* t = loop->scene().createTemplate("Sparks");
    auto* proto = t->addComponent<ParticleEmitter>();
    proto->emit = false;
    proto->burst = 7;
    Entity* a = loop->scene().instantiate(*t);
    Entity* b = loop->scene().instantiate(*t);
    EXPECT_EQ(proto->particleCount(), 0);
    EXPECT_EQ(a->getComponent<ParticleEmitter>()->particleCount(), 7);
    EXPECT_EQ(b->getComponent<ParticleEmitter>()->particleCount(), 7);
    // Compares the lists' addresses, since equal counts alone wouldn't show that the copies have
    // separate storage.
    EXPECT_NE(&a->getComponent<ParticleEmitter>()->particles(),
              &b->getComponent<ParticleEmitter>()->particles());
}

} // namespace
