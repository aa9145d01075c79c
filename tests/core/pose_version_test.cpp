// The pose version: a key for caches of world poses, rising with any move along the chain.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/scene.h"
#include "platform/render/mesh_renderer.h"

using namespace rr;

namespace {

// The version is compared for inequality only, so the test fixes no step size. Both directions
// matter: a missed change would leave caches stale, a needless one would make them recompute.
TEST(PoseVersion, RisesWithAnyMoveOnTheChainAndOnlyThen) {
    Scene scene;
    Entity* root = scene.createEntity("Root");
    Entity* child = scene.createEntity("Child", root);
    Entity* other = scene.createEntity("Other");
    struct Step {
        const char* what;
        std::function<void()> act;
        bool childMoves;
    };
    std::vector<Step> steps = {
        {"the child moves",
         [&] {
             child->setLocalPosition({1, 0, 0});
         },
         true},
        {"its parent turns", [&] { root->setRotation(Quat::euler(0, 30, 0)); }, true},
        {"its parent is scaled",
         [&] {
             root->setLocalScale({2, 2, 2});
         },
         true},
        {"another entity moves",
         [&] {
             // This has to come before the change of parent: the same entity is off the child's
             // chain here and on it two steps later.
             other->setPosition({5, 5, 5});
         },
         false},
        {"it gets a new parent", [&] { child->setParent(other, true); }, true},
        {"its new parent moves",
         [&] {
             other->setLocalPosition({0, 1, 0});
         },
         true},
        {"its old parent moves",
         [&] {
             root->setLocalPosition({9, 9, 9});
         },
         false},
    };
    // The steps share one scene and build on each other, but the version is read just before each
    // act, so each is judged alone.
    for (auto& s : steps) {
        uint64_t before = child->poseVersion();
        s.act();
        EXPECT_EQ(child->poseVersion() != before, s.childMoves) << s.what;
    }
}

TEST(PoseVersion, ARenderersBoundsFollowItsParentsMoves) {
    Scene scene;
    Entity* root = scene.createEntity("Root");
    Entity* box = scene.createEntity("Box", root);
    auto* r = box->addComponent<MeshRenderer>();
    Bounds first = r->worldBounds();
    EXPECT_EQ(r->worldBounds().min, first.min) << "asked again with nothing moved";
    root->setPosition({10, 0, 0});
    // The earlier calls have already asked for the bounds, so a result kept without regard to the
    // parent would still show the old minimum.
    EXPECT_NEAR(r->worldBounds().min.x, first.min.x + 10, 1e-4);
    r->size = {4, 1, 1};
    // The box is centred on x = 10 and now 4 wide, so its minimum is 10 - 2 = 8. Setting the size
    // moves no entity, so the pose alone cannot reveal this change.
    EXPECT_NEAR(r->worldBounds().min.x, 10 - 2, 1e-4) << "a change of the renderer's own size counts too";
}

TEST(WorldPose, AKeptPoseFollowsEveryChangeAlongTheChain) {
    // Each step reads the grandchild's world position (so it is kept), changes something above
    // it, and reads again: the kept pose must never be the stale one.
    Scene scene;
    Entity* a = scene.createEntity("A");
    Entity* b = scene.createEntity("B", a);
    Entity* c = scene.createEntity("C", b);
    Entity* other = scene.createEntity("Other");
    other->setLocalPosition({0, 50, 0}); // moved long before it becomes a parent
    c->setLocalPosition({1, 0, 0});
    struct Step {
        const char* what;
        std::function<void()> act;
        Vec3 expected;
    };
    // The expected positions build on each other. A quarter turn takes the offset (1, 0, 0) to (0,
    // 0, -1), and the root at x = 10 gives (10, 0, -1). Doubling the root stretches the offset to
    // -2, and lifting the middle by 1 under that scale raises the result by 2. Passing false to
    // setParent keeps the local offset (1, 0, 0), which under the other entity gives (1, 50, 0).
    std::vector<Step> steps = {
        {"the root moves",
         [&] {
             a->setLocalPosition({10, 0, 0});
         },
         {11, 0, 0}},
        {"the middle turns a quarter", [&] { b->setLocalRotation(Quat::euler(0, 90, 0)); }, {10, 0, -1}},
        {"the root doubles",
         [&] {
             a->setLocalScale({2, 2, 2});
         },
         {10, 0, -2}},
        {"the middle moves under the root's scale",
         [&] {
             b->setLocalPosition({0, 1, 0});
         },
         {10, 2, -2}},
        {"the grandchild goes to a parent that moved earlier",
         [&] { c->setParent(other, false); },
         {1, 50, 0}},
        {"its old chain moves",
         [&] {
             a->setLocalPosition({-99, 0, 0});
         },
         {1, 50, 0}},
    };
    for (auto& s : steps) {
        (void)c->position();
        s.act();
        Vec3 p = c->position();
        EXPECT_NEAR(p.x, s.expected.x, 1e-4) << s.what;
        EXPECT_NEAR(p.y, s.expected.y, 1e-4) << s.what;
        EXPECT_NEAR(p.z, s.expected.z, 1e-4) << s.what;
        // An entity's own position is the origin of its local space. An inverse left from before
        // the first step would give x = 10 there.
        Vec3 back = c->inverseTransformPoint(p);
        EXPECT_NEAR(back.x, 0, 1e-4) << s.what << ": the inverse reads the same pose";
    }
}

} // namespace
