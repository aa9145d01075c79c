// Ray cast benchmark: a world the size of the driving scene's (a road lined with static colliders,
// a few dozen bodies), stepped, and rays cast between the steps as the zombies and the autopilot
// cast them. Prints the cost of a PhysicsWorld::raycast beside Bullet's own ray test of the same
// world in the same run, with nothing moved between the rays and with one thing moved before each.
//
//   build/bench/raycast_bench [rays-per-step]
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/entity.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

using namespace rr;

namespace {
double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

int main(int argc, char** argv) {
    const int raysPerStep = argc > 1 ? std::max(1, std::stoi(argv[1])) : 200;
    const int steps = 50;
    PhysicsWorld world;
    PhysicsWorld::setCurrent(&world);
    Scene scene;
    Entity* road = scene.createEntity("road");
    road->setPosition({0, -0.5f, 200});
    road->addComponent<BoxCollider>()->size = {12, 1, 400};
    // Both verges lined with posts, barriers and scenery: the static colliders.
    for (int i = 0; i < 400; ++i) {
        Entity* e = scene.createEntity("post" + std::to_string(i));
        e->setPosition({i % 2 ? 7.0f : -7.0f, 0.5f, static_cast<float>(i)});
        e->addComponent<BoxCollider>();
    }
    // Cars and zombies: dynamic bodies on the road, and kinematic ones moved by code.
    std::vector<Entity*> movers;
    for (int i = 0; i < 40; ++i) {
        Entity* e = scene.createEntity("body" + std::to_string(i));
        e->setPosition({static_cast<float>(i % 5) * 2 - 4, 0.5f, static_cast<float>(i) * 9});
        e->addComponent<BoxCollider>()->size = {1.8f, 1, 4};
        auto* rb = e->addComponent<Rigidbody>();
        if (i % 4 == 0) {
            rb->setKinematic(true);
            movers.push_back(e);
        }
    }
    world.step(1.0f / 50);

    auto rayAt = [](int i, Vec3& from, Vec3& dir) {
        from = {static_cast<float>(i % 9) - 4, 0.5f, static_cast<float>(i % 350)};
        dir = {i % 3 ? 0.3f : -0.3f, 0, 1};
    };
    // Every figure is the least of three runs: a shared machine's slow spells fall on all alike.
    auto timeRays = [&](bool moveOne, bool bare) {
        double best = 1e30;
        for (int run = 0; run < 3; ++run) {
            double spent = 0;
            int hits = 0;
            for (int s = 0; s < steps; ++s) {
                double t0 = now();
                for (int i = 0; i < raysPerStep; ++i) {
                    if (moveOne) {
                        Entity* m = movers[static_cast<size_t>(i) % movers.size()];
                        m->setPosition(m->position() + Vec3{0, 0, 0.001f});
                    }
                    Vec3 from, dir;
                    rayAt(s * raysPerStep + i, from, dir);
                    if (bare) {
                        btVector3 a(from.x, from.y, from.z), b = a + btVector3(dir.x, dir.y, dir.z) * 30;
                        btCollisionWorld::ClosestRayResultCallback cb(a, b);
                        world.impl().world.rayTest(a, b, cb);
                        hits += cb.hasHit();
                    } else {
                        RaycastHit hit;
                        hits += world.raycast(from, dir, 30, hit);
                    }
                }
                spent += now() - t0;
                world.step(1.0f / 50);
            }
            best = std::min(best, spent / (steps * raysPerStep));
            if (hits == 0) std::printf("  (no ray hit anything)\n");
        }
        return best;
    };
    double bare = timeRays(false, true);
    double still = timeRays(false, false);
    double moving = timeRays(true, false);
    std::printf("raycast: %d colliders, %d bodies, %d rays a step\n", 401 + 40, 40, raysPerStep);
    std::printf("  Bullet's own ray test:            %7.2f us a ray\n", 1e6 * bare);
    std::printf("  raycast, nothing moved between:  %7.2f us a ray (%.1fx Bullet's)\n", 1e6 * still,
                still / bare);
    std::printf("  raycast, one body moved before:  %7.2f us a ray (%.1fx Bullet's)\n", 1e6 * moving,
                moving / bare);
    PhysicsWorld::setCurrent(nullptr);
    return 0;
}
