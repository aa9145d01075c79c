// The scene's fingerprint, headless: each kind of change the renderer would draw differently gives
// another one, and a frame where nothing the cameras can see changed keeps it, so a kept picture is
// never stale and a still one is kept.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "platform/app/game_loop.h"
#include "platform/core/engine.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/frame_fingerprint.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/render_quality.h"
#include "platform/render/render_settings.h"
#include "platform/render/static_batch.h"

using namespace rr;

namespace {

// A camera at the origin looking along +z at a box, a lamp, a shadow, a batch and a mesh behind it.
struct Stage {
    Engine engine; // made first and gone last: the scene plays on an engine of its own
    GameLoop loop;
    // These pointers are borrowed from the entities in the loop's scene. Stage never deletes them,
    // and a case may use them only while its Stage is alive.
    Camera* camera = nullptr;
    MeshRenderer* box = nullptr;
    MeshRenderer* behind = nullptr;
    MeshRenderer* member = nullptr;
    Light* lamp = nullptr;
    RenderSettings* look = nullptr;
    BlobShadow* shadow = nullptr;
    ParticleEmitter* sparks = nullptr;

    // Places one of each thing the cases change, then plays a single frame so that fingerprints
    // are taken from a started scene. Anything added here must leave an idle frame unchanged, or
    // the cases expecting no difference fail.
    Stage() {
        Scene& s = loop.scene();
        camera = s.createEntity("Camera")->addComponent<Camera>();
        box = mesh({0, 0, 10});
        behind = mesh({0, 0, -50});
        lamp = s.createEntity("Lamp")->addComponent<Light>();
        lamp->type = Light::Type::point;
        lamp->entity().setLocalPosition({2, 3, 8});
        look = s.createEntity("Look")->addComponent<RenderSettings>();
        shadow = s.createEntity("Shadow")->addComponent<BlobShadow>();
        shadow->entity().setLocalPosition({0, 0, 12});
        Entity* scenery = s.createEntity("Scenery");
        scenery->setLocalPosition({0, 0, 30});
        // The position is local to the scenery, so this mesh stands at (1, 0, 30) in the world, in
        // front of the camera. It has to be a child before the frame below, when the batch takes
        // it.
        member = mesh({1, 0, 0}, scenery);
        scenery->addComponent<StaticBatch>();
        Entity* e = s.createEntity("Sparks");
        e->setLocalPosition({0, 0, 15});
        sparks = e->addComponent<ParticleEmitter>();
        // With steady emission off, playing another frame brings no new particles. The sparks case
        // asks for its three by hand.
        sparks->emit = false;
        loop.frame(1.0f / 60); // starts them: the batch takes its member
    }
    // Makes a mesh at a position local to its parent, or in the world when there is no parent.
    MeshRenderer* mesh(Vec3 at, Entity* parent = nullptr) {
        Entity* e = loop.scene().createEntity("Mesh", parent);
        e->setLocalPosition(at);
        return e->addComponent<MeshRenderer>();
    }
    // The default size has to match the 1280 by 720 given to takeSceneParts in the test, since the
    // two results are compared for equality.
    uint64_t fingerprint(int w = 1280, int h = 720) { return sceneFingerprint(loop.scene(), w, h); }
};

// How far a change reaches in the fingerprint's parts.
enum class Reach {
    none,   // the picture would be the same
    meshes, // some meshes alone: they can be drawn again inside their boxes
    whole,  // the rest of the scene: the whole picture is drawn again
};

// One row of the table: the change to make to a fresh Stage, and how far it should reach. The text
// also becomes the test's name once its punctuation and spaces are dropped.
struct Case {
    const char* change;
    std::function<void(Stage&)> apply;
    Reach reach;
};

class FrameFingerprint : public ::testing::TestWithParam<Case> {};

TEST_P(FrameFingerprint, ChangesExactlyWhenThePictureWould) {
    const Case& c = GetParam();
    Stage stage;
    // Without this, the batched mesh's case could run on an ordinary mesh and no longer show what
    // a batch does.
    ASSERT_TRUE(stage.member->batched());
    const uint64_t before = stage.fingerprint();
    EXPECT_EQ(stage.fingerprint(), before) << "the same scene twice";
    SceneParts partsBefore, partsAfter;
    takeSceneParts(stage.loop.scene(), 1280, 720, partsBefore);
    EXPECT_EQ(partsBefore.value(), before);
    c.apply(stage);
    const uint64_t after = stage.fingerprint();
    takeSceneParts(stage.loop.scene(), 1280, 720, partsAfter);
    EXPECT_EQ(partsAfter.value(), after);
    // Compares two truths, so it fails both when a visible change is missed and when an invisible
    // one alters the value. For a change that reaches meshes alone, this line expects a difference
    // and the next one expects none.
    EXPECT_EQ(after != before, c.reach != Reach::none) << c.change;
    EXPECT_EQ(partsAfter.rest != partsBefore.rest, c.reach == Reach::whole) << c.change;
    // The quality settings are static and outlive the Stage, so the case that switches blob
    // shadows off would otherwise carry over into later tests.
    RenderQuality::reset();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FrameFingerprint,
    ::testing::Values(
        Case{"nothing", [](Stage&) {}, Reach::none},
        Case{"a frame of the loop with nothing moving", [](Stage& s) { s.loop.frame(1.0f / 60); },
             Reach::none},
        Case{"the box moves",
             [](Stage& s) {
                 s.box->entity().setLocalPosition({0.01f, 0, 10});
             },
             Reach::meshes},
        Case{"the box turns",
             [](Stage& s) {
                 s.box->entity().rotateLocal({0, 0.25f, 0});
             },
             Reach::meshes},
        Case{"the box's colour",
             [](Stage& s) {
                 s.box->setColor({1, 0, 0});
             },
             Reach::meshes},
        Case{"the box's texture", [](Stage& s) { s.box->setTexture("brick"); }, Reach::meshes},
        Case{"the box's glow", [](Stage& s) { s.box->emission = 0.5f; }, Reach::meshes},
        Case{"the box's shape", [](Stage& s) { s.box->shape = MeshShape::sphere; }, Reach::meshes},
        Case{"the box switched off", [](Stage& s) { s.box->setEnabled(false); }, Reach::meshes},
        Case{"a mesh behind the camera moves",
             [](Stage& s) {
                 // One unit up at z -50 is still behind a camera that looks along +z, so the value
                 // must hold.
                 s.behind->entity().setLocalPosition({0, 1, -50});
             },
             Reach::none},
        Case{"a mesh behind the camera comes into view",
             [](Stage& s) {
                 // The same mesh is now at z 50, ahead of the camera. It counts although the box
                 // stands on the same axis nearer the camera.
                 s.behind->entity().setLocalPosition({0, 0, 50});
             },
             Reach::meshes},
        Case{"a batched mesh's colour",
             [](Stage& s) {
                 // The same kind of change on the unbatched box reaches only the meshes. A batch's
                 // member counts with the rest of the scene, so the whole picture is drawn again.
                 s.member->setColor({0, 1, 0});
             },
             Reach::whole},
        Case{"the camera moves",
             [](Stage& s) {
                 s.camera->entity().setLocalPosition({0, 0.1f, 0});
             },
             Reach::whole},
        Case{"the camera's field of view", [](Stage& s) { s.camera->fieldOfViewDegrees = 40; }, Reach::whole},
        Case{"the camera's clear colour",
             [](Stage& s) {
                 s.camera->clearColor = {1, 1, 1};
             },
             Reach::whole},
        Case{"the lamp dims", [](Stage& s) { s.lamp->intensity = 0.4f; }, Reach::whole},
        Case{"the lamp moves",
             [](Stage& s) {
                 s.lamp->entity().setLocalPosition({2, 3, 9});
             },
             Reach::whole},
        Case{"the fog's colour",
             [](Stage& s) {
                 // The new value must differ from the setting's default, or the case would change
                 // nothing and fail.
                 s.look->fogColor = {0, 0, 0};
             },
             Reach::whole},
        Case{"the sky's top",
             [](Stage& s) {
                 s.look->skyTop = {0, 0, 0};
             },
             Reach::whole},
        Case{"night", [](Stage& s) { s.look->night = true; }, Reach::whole},
        Case{"the backdrop's scale", [](Stage& s) { s.look->backdropScale = 0.5f; }, Reach::whole},
        Case{"the shadow moves",
             [](Stage& s) {
                 s.shadow->entity().setLocalPosition({1, 0, 12});
             },
             Reach::whole},
        Case{"blob shadows switched off", [](Stage&) { RenderQuality::setBlobShadows(false); }, Reach::whole},
        Case{"sparks fly", [](Stage& s) { s.sparks->emitNow(3); }, Reach::whole},
        Case{"a second camera",
             [](Stage& s) { s.loop.scene().createEntity("Second")->addComponent<Camera>(); }, Reach::whole}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in these names, and each must be
        // unique. "the box's colour" becomes "theboxscolour", so two changes must differ in more
        // than spaces and punctuation.
        std::string name;
        for (const char* p = info.param.change; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

TEST(FrameFingerprintSize, EachDrawableSizeHasItsOwn) {
    Stage stage;
    // Both sizes hold the same number of pixels, so width and height must count separately. The
    // next line keeps the 16:9 shape and halves each side, so the shape alone is not enough
    // either.
    EXPECT_NE(stage.fingerprint(1280, 720), stage.fingerprint(720, 1280));
    EXPECT_NE(stage.fingerprint(1280, 720), stage.fingerprint(640, 360));
}

} // namespace
