// The rendering components as scene data writes them: every field under its name, and the
// mistakes a scene checker should name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render/anti_aliasing.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/render_settings.h"
#include "platform/render/static_batch.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/scene_data.h"
#include "support/temp_folder.h"

using namespace rr;
namespace fs = std::filesystem;

namespace {

// Writes scene JSON to a temporary file, loads it through loadSceneFile as a real scene would be,
// and checks either the values the components end up with or the text of the errors. Each test
// owns its Scene and hands it to load(), so the entities can still be looked up after the call.
// load() reuses one path that SetUp picks and TearDown deletes. joined() turns the error list into
// one string, used both for searching and as the message of a failed expectation.
class RenderSceneData : public ::testing::Test {
  protected:
    // Made first and gone last: the test plays on an engine of its own, as a run of the app does.
    Engine engine;

    void SetUp() override { file = testTempPath("rr-render-data", ".json"); }
    // Removing a path that does not exist is no error for fs::remove, so this also holds for a
    // test that never wrote the file.
    void TearDown() override { fs::remove(file); }
    SceneLoadResult load(const std::string& text, Scene& scene) {
        // The stream is a temporary that dies at the end of this statement, which flushes and
        // closes the file before the loader opens it. A named stream could still hold the text in
        // its buffer. Opening also truncates, so a second load in the same test leaves nothing of
        // the first text behind.
        std::ofstream(file) << text;
        return loadSceneFile(scene, file);
    }
    // Gives an empty string when there are no errors. A search in the result does not depend on
    // which entry holds the message or on their order.
    static std::string joined(const SceneLoadResult& r) {
        std::string s;
        for (const auto& e : r.errors)
            s += e + "\n";
        return s;
    }
    fs::path file;
};

TEST_F(RenderSceneData, EveryFieldLoadsUnderItsName) {
    Scene scene;
    auto r = load(R"({ "entities": [
      { "name": "Cam", "components": [
        { "type": "Camera", "fieldOfView": 75, "nearClip": 0.5, "farClip": 300, "clearColor": [0.1, 0.2, 0.3],
          "depth": 2, "clearFlags": "depthOnly" },
        { "type": "AntiAliasing", "enabled": false } ] },
      { "name": "Sun", "components": [
        { "type": "Light", "lightType": "point", "color": [1, 0.5, 0], "intensity": 2, "range": 14 } ] },
      { "name": "Look", "components": [
        { "type": "RenderSettings", "ambientColor": [0.1, 0.1, 0.1], "fogColor": [0.5, 0.5, 0.5], "fogStart": 10,
          "fogEnd": 90, "fog": false, "skyTop": [0, 0, 1], "skyHorizon": [1, 1, 1], "groundColor": [0.2, 0.2, 0.2],
          "backdropScale": 0.5 } ] },
      { "name": "Car", "components": [
        { "type": "MeshRenderer", "shape": "wedge", "size": [2, 1, 4], "offset": [0, 1, 0], "rotation": [0, 90, 0],
          "color": [1, 0, 0], "texture": "roadLines", "tiling": [1, 40, 0], "emission": 0.25, "shadeless": true,
          "castBlobShadow": true },
        { "type": "BlobShadow", "radius": 1.35, "strength": 0.4, "length": 2.2, "groundY": -0.5 },
        { "type": "ParticleEmitter", "emit": false, "rate": 10, "burst": 3, "lifetime": 0.9, "speed": 7,
          "spread": 180, "size": 0.9, "sizeEnd": 0.2, "colorStart": [1, 1, 0], "colorEnd": [1, 0, 0],
          "gravity": -1, "worldSpace": false, "additive": true },
        { "type": "TrailRenderer", "time": 2, "width": 0.3, "color": [0, 0, 0] },
        { "type": "StaticBatch" } ] } ] })",
                  scene);
    // Has to be an ASSERT: a refused scene starts none of its entities, so the find() calls below
    // would return null and be dereferenced.
    ASSERT_TRUE(r.ok()) << joined(r);
    Camera* cam = scene.find("Cam")->getComponent<Camera>();
    EXPECT_EQ(cam->fieldOfView(), 75);
    EXPECT_EQ(cam->nearClip, 0.5f);
    EXPECT_EQ(cam->farClip, 300);
    // Compared without tolerance, so the loader must turn the text 0.1 into the very float that
    // 0.1f is.
    EXPECT_EQ(cam->clearColor, (Vec3{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(cam->depth, 2);
    EXPECT_EQ(cam->clearFlags, Camera::ClearFlags::depthOnly);
    EXPECT_FALSE(scene.find("Cam")->getComponent<AntiAliasing>()->enabled());
    Light* light = scene.find("Sun")->getComponent<Light>();
    EXPECT_EQ(light->type, Light::Type::point);
    EXPECT_EQ(light->range, 14);
    // Asked of the scene and not of the entity "Look", so this also shows that the load made the
    // component live in its scene.
    const RenderSettings* look = RenderSettings::of(scene);
    ASSERT_NE(look, nullptr);
    EXPECT_FALSE(look->fog);
    EXPECT_EQ(look->fogEnd, 90);
    EXPECT_EQ(look->groundColor, (Vec3{0.2f, 0.2f, 0.2f}));
    EXPECT_EQ(look->backdropScale, 0.5f);
    Entity* car = scene.find("Car");
    auto* m = car->getComponent<MeshRenderer>();
    EXPECT_EQ(m->shape, MeshShape::wedge);
    EXPECT_EQ(m->texture.name, "roadLines");
    // The name alone would match even if it had never been looked up; the layer shows that the
    // load resolved it.
    EXPECT_EQ(m->texture.layer, textureLayer("roadLines"));
    EXPECT_EQ(m->tiling, (Vec3{1, 40, 0}));
    EXPECT_TRUE(m->shadeless);
    EXPECT_TRUE(m->castBlobShadow);
    EXPECT_EQ(car->getComponent<BlobShadow>()->length, 2.2f);
    auto* p = car->getComponent<ParticleEmitter>();
    // Emission is off and no frame has run, so the three particles counted below come from
    // "burst": 3 and not from the rate of 10.
    EXPECT_FALSE(p->emitting());
    EXPECT_TRUE(p->additive);
    EXPECT_FALSE(p->worldSpace);
    EXPECT_EQ(p->particleCount(), 3) << "burst on being enabled by the load";
    EXPECT_EQ(car->getComponent<TrailRenderer>()->width, 0.3f);
    EXPECT_NE(car->getComponent<StaticBatch>(), nullptr);
}

TEST_F(RenderSceneData, AnUnknownTextureOrShapeIsNamedWithWhatThereIs) {
    Scene scene;
    // Two separate mistakes in one scene: both must be in the errors, so loading may not stop at
    // the first.
    auto r = load(R"({ "entities": [ { "name": "Wall", "components": [
        { "type": "MeshRenderer", "texture": "marble" },
        { "type": "MeshRenderer", "shape": "cone" } ] } ] })",
                  scene);
    ASSERT_FALSE(r.ok());
    std::string all = joined(r);
    // The searched text breaks off after grass, so textures listed later can change freely, while
    // a new name before it or another order fails here.
    EXPECT_NE(all.find("unknown texture \"marble\" (textures: asphalt, roadLines, grass"), std::string::npos)
        << all;
    EXPECT_NE(all.find("cone"), std::string::npos) << all;
    EXPECT_EQ(scene.find("Wall"), nullptr) << "nothing of a scene with mistakes starts";
}

// A backdrop smaller than a quarter of the window, larger than it or not a number is refused with
// its scene, whatever its size: the picture would be mush, or bigger than the window for nothing.
TEST_F(RenderSceneData, ABackdropScaleOutsideAQuarterToOneIsRefused) {
    // The scales are strings because they are pasted into the JSON as they stand, so 1e9 reaches
    // the parser in exponent form.
    for (const char* scale : {"0.2", "0", "-1", "1.5", "1e9"}) {
        Scene scene;
        auto r = load(std::string(R"({ "entities": [ { "name": "Look", "components": [
            { "type": "RenderSettings", "backdropScale": )") +
                          scale + " } ] } ] }",
                      scene);
        // An ASSERT inside the loop ends the whole test, so the scales after a wrongly accepted
        // one are not tried.
        ASSERT_FALSE(r.ok()) << scale;
        EXPECT_NE(joined(r).find("backdropScale must be 0.25 to 1"), std::string::npos)
            << scale << ": " << joined(r);
    }
    // Both ends belong to the range: 0.25 and 1 themselves must load.
    for (const char* scale : {"0.25", "0.5", "1"}) {
        Scene scene;
        auto r = load(std::string(R"({ "entities": [ { "name": "Look", "components": [
            { "type": "RenderSettings", "backdropScale": )") +
                          scale + " } ] } ] }",
                      scene);
        EXPECT_TRUE(r.ok()) << scale << ": " << joined(r);
    }
}

} // namespace
