// The pose version: a key for caches of world poses, rising with any move along the chain.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/scene.h"
#include "platform/render/mesh_renderer.h"

using namespace rr;

namespace {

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
    EXPECT_NEAR(r->worldBounds().min.x, first.min.x + 10, 1e-4);
    r->size = {4, 1, 1};
    EXPECT_NEAR(r->worldBounds().min.x, 10 - 2, 1e-4) << "a change of the renderer's own size counts too";
}

} // namespace
