// Each scene lists its own live cameras, lights and renderers: what the renderer and visibility walk
// for a scene is that scene's and nothing of another one running beside it (the ad overlay's beside
// the game's), and a scene that goes takes its lists with it while the others keep theirs.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/render_settings.h"
#include "platform/render/static_batch.h"
#include "platform/render/trail_renderer.h"

using namespace rr;

namespace {

// One of each kind the renderer lists, in one scene.
struct Kit {
    Camera* camera;
    Light* light;
    MeshRenderer* mesh;
    ParticleEmitter* emitter;
    TrailRenderer* trail;
    BlobShadow* shadow;
    RenderSettings* look;
    StaticBatch* batch;
};

Kit kitIn(Scene& s) {
    auto add = [&](const char* name) { return s.createEntity(name); };
    Kit k;
    k.camera = add("Camera")->addComponent<Camera>();
    k.light = add("Sun")->addComponent<Light>();
    k.mesh = add("Box")->addComponent<MeshRenderer>();
    k.emitter = add("Smoke")->addComponent<ParticleEmitter>();
    k.trail = add("Skid")->addComponent<TrailRenderer>();
    k.shadow = add("Shadow")->addComponent<BlobShadow>();
    k.look = add("Look")->addComponent<RenderSettings>();
    k.batch = add("Scenery")->addComponent<StaticBatch>();
    return k;
}

template <class T> bool listed(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// For every kind: the scene's list holds that kit's one and nothing else.
void expectListsHoldOnly(const Scene& s, const Kit& k, const std::string& what) {
    SCOPED_TRACE(what);
    auto only = [](const auto& list, const auto* item) { return list.size() == 1 && list.front() == item; };
    EXPECT_TRUE(only(Camera::enabledCameras(s), k.camera));
    EXPECT_TRUE(only(Light::enabledLights(s), k.light));
    EXPECT_TRUE(only(MeshRenderer::enabledRenderers(s), k.mesh));
    EXPECT_TRUE(only(ParticleEmitter::enabledEmitters(s), k.emitter));
    EXPECT_TRUE(only(TrailRenderer::allTrails(s), k.trail));
    EXPECT_TRUE(only(BlobShadow::enabledShadows(s), k.shadow));
    EXPECT_TRUE(only(StaticBatch::enabledBatches(s), k.batch));
    EXPECT_EQ(RenderSettings::of(s), k.look);
    EXPECT_EQ(Camera::main(s), k.camera);
}

void expectListsEmpty(const Scene& s, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(Camera::enabledCameras(s).empty());
    EXPECT_TRUE(Light::enabledLights(s).empty());
    EXPECT_TRUE(MeshRenderer::enabledRenderers(s).empty());
    EXPECT_TRUE(ParticleEmitter::enabledEmitters(s).empty());
    EXPECT_TRUE(BlobShadow::enabledShadows(s).empty());
    EXPECT_TRUE(StaticBatch::enabledBatches(s).empty());
    EXPECT_EQ(RenderSettings::of(s), nullptr);
    EXPECT_EQ(Camera::main(s), nullptr);
}

class SceneLists : public ::testing::Test {
  protected:
    // Made first and gone last: the test plays on an engine of its own, as a run of the app does.
    Engine engine;
};

TEST_F(SceneLists, EachSceneListsOnlyWhatIsLiveInIt) {
    Scene game, overlay;
    expectListsEmpty(game, "nothing yet");
    Kit g = kitIn(game);
    expectListsEmpty(overlay, "the overlay, with only the game's");
    Kit o = kitIn(overlay);
    expectListsHoldOnly(game, g, "the game's");
    expectListsHoldOnly(overlay, o, "the overlay's");

    // Switched off in the game: gone from the game's lists, the overlay's untouched.
    for (Component* c :
         std::initializer_list<Component*>{g.camera, g.light, g.mesh, g.emitter, g.shadow, g.look, g.batch})
        c->setEnabled(false);
    expectListsEmpty(game, "the game's, all switched off");
    EXPECT_TRUE(listed(TrailRenderer::allTrails(game), g.trail)) << "a trail shows its fading points off";
    expectListsHoldOnly(overlay, o, "the overlay's, beside the game's switched off");

    // On again, each joins its own scene's lists.
    for (Component* c :
         std::initializer_list<Component*>{g.camera, g.light, g.mesh, g.emitter, g.shadow, g.look, g.batch})
        c->setEnabled(true);
    expectListsHoldOnly(game, g, "the game's, on again");
    expectListsHoldOnly(overlay, o, "the overlay's, the game's on again");
}

TEST_F(SceneLists, TheMainCameraAndTheLookAreTheScenesOwn) {
    Scene game, overlay;
    Entity* mine = game.createEntity("Camera");
    Camera* gameCamera = mine->addComponent<Camera>();
    gameCamera->depth = 5;
    // The overlay's camera is tagged and lower: it would win were the cameras of both one list.
    Entity* theirs = overlay.createEntity("Camera");
    theirs->tag = "MainCamera";
    Camera* overlayCamera = theirs->addComponent<Camera>();
    overlayCamera->depth = -5;
    RenderSettings* overlayLook = overlay.createEntity("Look")->addComponent<RenderSettings>();
    EXPECT_EQ(Camera::main(game), gameCamera);
    EXPECT_EQ(Camera::main(overlay), overlayCamera);
    EXPECT_EQ(RenderSettings::of(game), nullptr) << "the game has none: the renderer draws with the defaults";
    EXPECT_EQ(RenderSettings::of(overlay), overlayLook);
    // Lights, as the renderer picks them: only the scene's own.
    Light* sun = overlay.createEntity("Sun")->addComponent<Light>();
    std::vector<const Light*> taken;
    Light::directionalLights(game, false, taken);
    EXPECT_TRUE(taken.empty());
    Light::directionalLights(overlay, false, taken);
    EXPECT_EQ(taken, std::vector<const Light*>{sun});
}

TEST_F(SceneLists, AScenesCloneJoinsTheListsOfTheSceneItIsMadeIn) {
    Scene game, overlay;
    Entity* templ = game.createTemplate("Zombie");
    templ->addComponent<MeshRenderer>();
    templ->addComponent<Camera>();
    EXPECT_TRUE(MeshRenderer::enabledRenderers(game).empty()) << "a template is never live";
    Entity* copy = overlay.instantiate(*templ);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(MeshRenderer::enabledRenderers(game).empty());
    EXPECT_TRUE(listed(MeshRenderer::enabledRenderers(overlay), copy->getComponent<MeshRenderer>()));
    EXPECT_EQ(Camera::main(overlay), copy->getComponent<Camera>());
    Entity* local = game.instantiate(*templ);
    EXPECT_TRUE(listed(MeshRenderer::enabledRenderers(game), local->getComponent<MeshRenderer>()));
    EXPECT_EQ(MeshRenderer::enabledRenderers(overlay).size(), 1u);
    overlay.destroy(copy);
    overlay.processRemovals();
    EXPECT_TRUE(MeshRenderer::enabledRenderers(overlay).empty());
    EXPECT_EQ(MeshRenderer::enabledRenderers(game).size(), 1u);
}

TEST_F(SceneLists, ASceneGoingWithItsComponentsLiveLeavesTheOthersListsWhole) {
    Scene game;
    Kit g = kitIn(game);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto overlay = std::make_unique<Scene>();
        kitIn(*overlay);
        kitIn(*overlay);
        overlay.reset(); // its components go while its lists are still there, then the lists
        expectListsHoldOnly(game, g, "the game's, after the overlay went");
    }
    // Unloading removes the scene's entities; its lists stay for what comes next.
    game.unload();
    expectListsEmpty(game, "the game's, unloaded");
    Kit again = kitIn(game);
    expectListsHoldOnly(game, again, "the game's, after the next load");
}

} // namespace
