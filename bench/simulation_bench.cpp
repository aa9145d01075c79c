// Simulation benchmark: a driving scene (the highway unless told) played headless on the autopilot
// with a fixed seed.
// Prints simulated seconds per wall second, CPU per frame and per physics step, and beside them
// baselines measured in the same run. The floor is bare physics: Bullet's own step of the run's
// world, timed inside the run from Bullet's internal tick callbacks, so it moves what the run moves
// (the road, the zombies, the bullets) and nothing of ours is in it; a simulated second of the game
// is held against it (target 1.5x). Two more on the bodies the scene holds at the end: the game's
// physics world alone stepping them, and bare Bullet stepping that world, by then asleep.
//
//   build/bench/simulation_bench [simulated-seconds] [scene]
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

#include <sys/resource.h>

#include "platform/ads/ads_platform.h"
#include "platform/ads/house_ads.h"
#include "platform/app/application.h"
#include "platform/app/game_loop.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/clip_library.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/stored_settings.h"

using namespace rr;

namespace {
double cpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}
double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Bullet's simulation step inside the run: from its pre-tick to its tick callback. The run is one
// thread, so the clock between them is the step's CPU.
struct BulletStepTimer {
    double started = 0, total = 0;
    static void before(btDynamicsWorld* world, btScalar) {
        static_cast<BulletStepTimer*>(world->getWorldUserInfo())->started = wallSeconds();
    }
    static void after(btDynamicsWorld* world, btScalar) {
        auto* t = static_cast<BulletStepTimer*>(world->getWorldUserInfo());
        t->total += wallSeconds() - t->started;
    }
};
} // namespace

int main(int argc, char** argv) {
    double simulated = argc > 1 ? std::stod(argv[1]) : 300.0;
    const std::string sceneName = argc > 2 ? argv[2] : "GamePlay";
    long logLines = 0;
    setLogSink([&](std::string_view) { ++logLines; });
    Audio::init();
    auto store = StoredSettings::inMemory();
    StoredSettings::setCurrent(store.get());
    Random::global().reseed(21);
    Application::Control::setAutopilot(true);
    // The figures are the game's own cost: no ad covers the run and suspends it.
    AdsPlatform::reset(21);
    HouseAdsSdk::Control::failLoads(true);
    if (!SceneManager::configure(ROADROT_SCENES_DIR).ok()) return 1;

    GameLoop loop;
    if (!SceneManager::loadNow(loop.scene(), sceneName)) {
        std::fprintf(stderr, "no scene %s\n", sceneName.c_str());
        return 1;
    }
    const float dt = 1.0f / 60.0f;
    // The sound clips and a few seconds first, so one-time costs (synthesis, first layout) stay out
    // of the figure; the window renders the clips on a worker thread at start for the same reason.
    ClipLibrary::prepareAll();
    for (int i = 0; i < 120; ++i)
        loop.frame(dt);
    int64_t frames = static_cast<int64_t>(simulated / dt);
    int64_t steps0 = loop.physicsSteps();
    btDiscreteDynamicsWorld& bullet = loop.physics().impl().world;
    BulletStepTimer inRun;
    bullet.setInternalTickCallback(&BulletStepTimer::before, &inRun, true);
    bullet.setInternalTickCallback(&BulletStepTimer::after, &inRun, false);
    double wall0 = wallSeconds(), cpu0 = cpuSeconds();
    for (int64_t i = 0; i < frames; ++i)
        loop.frame(dt);
    double wall = wallSeconds() - wall0, cpu = cpuSeconds() - cpu0;
    int64_t steps = loop.physicsSteps() - steps0;
    bullet.setInternalTickCallback(nullptr, nullptr, true);
    bullet.setInternalTickCallback(nullptr, nullptr, false);

    // The baseline: the physics world stepping the bodies the scene holds now, with nothing else.
    const int baselineSteps = 3000;
    double bcpu0 = cpuSeconds();
    for (int i = 0; i < baselineSteps; ++i) {
        loop.physics().step(Time::fixedDeltaTime);
        loop.physics().deliverEvents();
    }
    double baselinePerStep = (cpuSeconds() - bcpu0) / baselineSteps;
    // Bare Bullet: the same world stepped by Bullet alone, none of the game's bookkeeping around it.
    double bare0 = cpuSeconds();
    for (int i = 0; i < baselineSteps; ++i)
        bullet.stepSimulation(Time::fixedDeltaTime, 0);
    double barePerStep = (cpuSeconds() - bare0) / baselineSteps;

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "simulation of %s: %.0f simulated s in %.3f s wall (%.0fx real time), %zu entities at the end\n",
        sceneName.c_str(), simulated, wall, simulated / wall, loop.scene().entityCount());
    std::printf("  cpu per simulated second: %.3f ms (target 1 ms)\n", 1000.0 * cpu / simulated);
    std::printf("  cpu per frame: %.1f us; per physics step (whole frame's share): %.1f us\n",
                1e6 * cpu / static_cast<double>(frames), 1e6 * cpu / static_cast<double>(steps));
    std::printf("  baseline, the physics world alone stepping the same bodies: %.1f us per step\n",
                1e6 * baselinePerStep);
    std::printf("  baseline, bare Bullet stepping the same world, asleep: %.1f us per step\n",
                1e6 * barePerStep);
    std::printf("  bare physics, Bullet's own step in the run: %.1f us per step, %.0f %% of the CPU\n",
                1e6 * inRun.total / static_cast<double>(steps), 100.0 * inRun.total / cpu);
    // The ratio holds better than the times on a shared machine, whose speed swings from run to run.
    double worldSecond = baselinePerStep / Time::fixedDeltaTime;
    double asleepSecond = barePerStep / Time::fixedDeltaTime;
    double bareSecond = inRun.total / simulated;
    double ratio = cpu / simulated / bareSecond;
    std::printf("  a simulated second costs %.1f times the physics world alone (%.3f ms) and %.1f times\n"
                "  bare Bullet's on that world asleep (%.3f ms)\n",
                cpu / simulated / worldSecond, 1000.0 * worldSecond, cpu / simulated / asleepSecond,
                1000.0 * asleepSecond);
    std::printf("  a simulated second costs %.1f times its bare physics (%.3f ms; target at most 1.5x%s)\n",
                ratio, 1000.0 * bareSecond, ratio <= 1.5 ? "" : ", missed");
    std::printf("  peak memory: %ld MB; %ld log lines\n", usage.ru_maxrss / 1024, logLines);
    StoredSettings::setCurrent(nullptr);
    return 0;
}
