// The renderer's look, on a hidden window with an OpenGL 3.3 core context: the sky, lit and fogged
// primitives, what is switched off, screenshots, anti-aliasing and the blended extras (trails,
// shadows, particles), read back pixel by pixel.
#include <gtest/gtest.h>

#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/anti_aliasing.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/draw_stats.h"
#include "platform/render/gl_api.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/static_batch.h"
#include "platform/render/trail_renderer.h"
#include "support/gl_query_counter.h"

using namespace rr;
namespace fs = std::filesystem;

namespace {

// The hidden window is made at this size and draw() uses it by default, so the tests can name
// pixels such as the centre (160, 90) directly. Points passed through worldToScreenPoint must use
// the same two numbers, or they would land on other pixels.
constexpr int kW = 320, kH = 180;

struct Rgb {
    float r = 0, g = 0, b = 0;
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Returns the largest difference in any one channel, so a single tolerance bounds all three: (0.5,
// 0.2, 0.1) against (0.5, 0.25, 0.1) gives 0.05. The second colour is a Vec3, as scene colours
// are; a test comparing two pixels rewraps one of them.
float diff(Rgb a, Vec3 b) {
    return std::max({std::fabs(a.r - b.x), std::fabs(a.g - b.y), std::fabs(a.b - b.z)});
}

// A picture, top row first, channels 0..1.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    // Does no bounds check, so callers must keep x and y inside the picture. Pixels are packed
    // three bytes each without row padding: in a picture 320 wide, (2, 1) starts at byte (320 + 2)
    // * 3 = 966.
    Rgb at(int x, int y) const {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
};

// An independent reader, so the screenshot is checked by libpng itself rather than by our writer.
Result<Picture> readPng(const std::string& file) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, file.c_str())) return fail(img.message);
    if (img.format != PNG_FORMAT_RGB) {
        png_image_free(&img);
        return fail("not 8-bit RGB");
    }
    Picture out;
    out.width = static_cast<int>(img.width);
    out.height = static_cast<int>(img.height);
    out.rgb.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, out.rgb.data(), 0, nullptr)) return fail(img.message);
    return out;
}

// Below: the pixels that are neither the white box nor the black background.
int blendedPixels(const Picture& p);

class RenderLook : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            setupError = std::string("no video: ") + SDL_GetError();
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("render test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kW, kH,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) {
            setupError = std::string("no window: ") + SDL_GetError();
            return;
        }
        context = SDL_GL_CreateContext(window);
        if (!context) {
            setupError = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
            return;
        }
        Result<std::unique_ptr<Renderer>> made = Renderer::create();
        if (!made) {
            setupError = made.error();
            return;
        }
        renderer = std::move(*made);
    }
    static void TearDownTestSuite() {
        renderer.reset();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
    void SetUp() override { ASSERT_TRUE(renderer) << setupError; }
    void TearDown() override {
        if (suiteRenderer) renderer = std::move(suiteRenderer);
    }
    // From here to the end of the test, draw() draws with a renderer made to smooth so.
    void smoothWith(Renderer::Smoothing smoothing) {
        Result<std::unique_ptr<Renderer>> made = Renderer::create(smoothing);
        ASSERT_TRUE(made) << made.error();
        if (!suiteRenderer) suiteRenderer = std::move(renderer);
        renderer = std::move(*made);
    }

    // A shadeless white box tilted 27 degrees on black, its camera's smoothing returned: slanted
    // edges for the smoothing to work on.
    static AntiAliasing* tiltedWhiteBox(Scene& s) {
        Camera* cam = addCamera(s, {0, 0, -4}, {}, Camera::ClearFlags::color);
        cam->clearColor = {0, 0, 0};
        MeshRenderer* m = addMesh(s, MeshShape::box, {0, 0, 0}, {1.5f, 1.5f, 1.5f}, {1, 1, 1});
        m->shadeless = true;
        m->rotation = {0, 0, 27};
        return cam->entity().addComponent<AntiAliasing>();
    }
    // The renderer's screenshot of its last frame is `shown`, pixel for pixel.
    void expectScreenshotIs(const Picture& shown, const std::string& tag) {
        fs::path file =
            fs::temp_directory_path() / ("rr-render-" + tag + "-" + std::to_string(::getpid()) + ".png");
        Status taken = renderer->screenshot(file.string());
        ASSERT_TRUE(taken) << taken.error();
        Result<Picture> read = readPng(file.string());
        fs::remove(file);
        ASSERT_TRUE(read) << read.error();
        ASSERT_EQ(read->rgb.size(), shown.rgb.size());
        int differing = 0;
        for (size_t i = 0; i < shown.rgb.size(); ++i)
            differing += read->rgb[i] != shown.rgb[i];
        EXPECT_EQ(differing, 0) << "channels";
    }
    // A camera drawn after the smoothed one of `s` is drawn over its picture, unsmoothed.
    void expectAnOverlayDrawnOverTheSmoothedPicture(Scene& s) {
        Camera* overlay = addCamera(s, {50, 0, -4}, {}, Camera::ClearFlags::depthOnly);
        overlay->depth = 1;
        MeshRenderer* dot = addMesh(s, MeshShape::box, {50, 0, 0}, {0.3f, 0.3f, 0.3f}, {1, 0, 0});
        dot->shadeless = true;
        Picture both = draw(s);
        EXPECT_LT(diff(both.at(kW / 2, kH / 2), {1, 0, 0}), 0.01f) << "the overlay's box";
        EXPECT_GT(blendedPixels(both), 100) << "the first camera's edges still smoothed";
    }

    // Renders and reads the window's pixels back (what the renderer copied there).
    Picture draw(const Scene& scene, int w = kW, int h = kH) {
        renderer->render(scene, w, h);
        return readWindow(w, h);
    }
    // The window's pixels as they are now.
    static Picture readWindow(int w = kW, int h = kH) {
        Picture p;
        p.width = w;
        p.height = h;
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
        gl::glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        gl::glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gl::glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        p.rgb.resize(static_cast<size_t>(w) * h * 3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    p.rgb[(static_cast<size_t>(y) * w + x) * 3 + c] =
                        rgba[(static_cast<size_t>(h - 1 - y) * w + x) * 4 + c];
        return p;
    }

    // Angles are in degrees, and a pitch of 90 looks straight down, which the floor tests use. The
    // component is returned so that a test can adjust its depth, clear colour or far clip before
    // drawing.
    static Camera* addCamera(Scene& s, Vec3 pos, Vec3 euler,
                             Camera::ClearFlags clear = Camera::ClearFlags::skybox) {
        Entity* e = s.createEntity("Camera");
        e->setLocalPosition(pos);
        e->setLocalRotation(Quat::euler(euler));
        auto* c = e->addComponent<Camera>();
        c->clearFlags = clear;
        return c;
    }
    // The position is local, so with a parent it is relative to that parent. The size is the full
    // extent of the shape, not half of it: a box of size 4 centred at z = 4 reaches from 2 to 6.
    static MeshRenderer* addMesh(Scene& s, MeshShape shape, Vec3 pos, Vec3 size, Vec3 color,
                                 Entity* parent = nullptr) {
        Entity* e = s.createEntity("Mesh", parent);
        e->setLocalPosition(pos);
        auto* m = e->addComponent<MeshRenderer>();
        m->shape = shape;
        m->size = size;
        m->color = color;
        return m;
    }
    // Sets no light type, so it relies on a new Light being a directional one. Only the rotation
    // matters for such a light, and the entity keeps its default position.
    static Light* addSun(Scene& s, Vec3 euler, float intensity = 1) {
        Entity* e = s.createEntity("Sun");
        e->setLocalRotation(Quat::euler(euler));
        auto* l = e->addComponent<Light>();
        l->intensity = intensity;
        return l;
    }
    static RenderSettings* addLook(Scene& s) {
        return s.createEntity("Look")->addComponent<RenderSettings>();
    }

    // Made before each test and gone after it: each test draws on an engine of its own, as a run
    // of the app does. The renderer stays for the whole suite, as it does for the whole run.
    Engine engine;
    static inline SDL_Window* window = nullptr;
    static inline SDL_GLContext context = nullptr;
    static inline std::unique_ptr<Renderer> renderer;
    static inline std::unique_ptr<Renderer> suiteRenderer; // while smoothWith()'s draws
    static inline std::string setupError;
};

// The look scene: a road with its lines, a red car, a green ball, the sun, fog and sky.
struct LookScene {
    // The scene is held by value and the pointers below lead into it, so they are valid only while
    // this struct lives. They are unset until buildLookScene fills them in.
    Scene scene;
    RenderSettings* look;
    MeshRenderer* car;
    MeshRenderer* ball;
    MeshRenderer* road;
    Camera* camera;
};

void buildLookScene(LookScene& ls) {
    Scene& s = ls.scene;
    ls.camera = [&] {
        Entity* e = s.createEntity("Camera");
        e->tag = "MainCamera";
        e->setLocalPosition({0, 1.5f, -6});
        // The pitch aims the picture's centre at the car. Its near face stands at z = 2, 8 units
        // ahead, where the view ray has dropped 8 * tan(8.5°) = 1.2 to a height of 0.3, inside the
        // face's range of -0.5 to 0.5. Tests that expect red in the centre depend on this.
        e->setLocalRotation(Quat::euler(8.5f, 0, 0));
        return e->addComponent<Camera>();
    }();
    ls.look = s.createEntity("Look")->addComponent<RenderSettings>();
    ls.look->skyTop = {0.2f, 0.4f, 0.9f};
    ls.look->skyHorizon = {0.7f, 0.8f, 0.95f};
    // The same colour as the horizon, so the far end of the road fades into the sky without a
    // visible edge.
    ls.look->fogColor = {0.7f, 0.8f, 0.95f};
    Entity* sun = s.createEntity("Sun");
    sun->setLocalRotation(Quat::euler(50, 30, 0));
    sun->addComponent<Light>();

    auto mesh = [&](const char* name, MeshShape shape, Vec3 pos, Vec3 size, Vec3 color) {
        Entity* e = s.createEntity(name);
        e->setLocalPosition(pos);
        auto* m = e->addComponent<MeshRenderer>();
        m->shape = shape;
        m->size = size;
        m->color = color;
        return m;
    };
    // The road lies at the height of the car's underside and runs from z = -10, behind the camera,
    // to z = 210, so it fills the bottom of the picture.
    ls.road = mesh("Road", MeshShape::plane, {0, -0.5f, 100}, {6, 1, 220}, {1, 1, 1});
    ls.road->setTexture("roadLines");
    // One repeat across the width keeps the texture's lines at the road's sides, and 55 repeats
    // over 220 units make each one 4 units long.
    ls.road->tiling = {1, 55, 0};
    ls.car = mesh("Car", MeshShape::box, {0, 0, 4}, {1.8f, 1, 4}, {0.9f, 0.1f, 0.1f});
    ls.ball = mesh("Ball", MeshShape::sphere, {3, 0.5f, 8}, {1.5f, 1.5f, 1.5f}, {0.1f, 0.8f, 0.1f});
}

TEST_F(RenderLook, TheLookSceneHasSkyAboveTheRedCarInTheMiddleAndTheRoadBelow) {
    LookScene ls;
    buildLookScene(ls);
    Picture p = draw(ls.scene);

    // Every pixel of the top rows lies between the horizon's colour and the top's.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < kW; x += 7) {
            Rgb c = p.at(x, y);
            EXPECT_GE(c.b, c.r) << x << "," << y << " " << c;
            // The limits are the two sky colours widened by 0.02. Red may run from 0.2 to 0.7,
            // hence 0.18 to 0.72, and blue starts at 0.9, hence 0.88.
            EXPECT_TRUE(c.r > 0.18f && c.r < 0.72f && c.g > 0.38f && c.g < 0.82f && c.b > 0.88f)
                << "pixel " << x << "," << y << " is " << c << ", not sky";
        }
    Rgb centre = p.at(kW / 2, kH / 2);
    EXPECT_GT(centre.r, 0.6f) << centre;
    EXPECT_LT(centre.g, 0.2f) << centre;
    EXPECT_LT(centre.b, 0.2f) << centre;

    // The ball is green where it stands, to the right of the car.
    Vec3 ball = ls.camera->worldToScreenPoint({3, 0.5f, 8}, kW, kH);
    // worldToScreenPoint counts y down from the top, as Picture does, so its result serves as a
    // pixel index once the fraction is cut off.
    Rgb b = p.at(static_cast<int>(ball.x), static_cast<int>(ball.y));
    EXPECT_GT(b.g, 0.4f) << b;
    // The ratio checks the hue whatever the shading, since the sun's angle changes how bright this
    // point of the ball is.
    EXPECT_GT(b.g, b.r * 2) << b;

    // The road near the bottom: grey asphalt, with the white edge lines on it on both sides.
    int lineLeft = 0, lineRight = 0, asphalt = 0;
    for (int y = kH - 10; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            Rgb c = p.at(x, y);
            // Bright in all three channels means a painted line. The conditional picks which
            // counter to raise, so a road showing a line on one side only still fails.
            if (c.r > 0.7f && c.g > 0.7f && c.b > 0.7f) ++(x < kW / 2 ? lineLeft : lineRight);
            if (c.r < 0.4f && std::fabs(c.r - c.g) < 0.06f) ++asphalt;
        }
    EXPECT_GT(lineLeft, 0) << "no road line in the bottom rows' left half";
    EXPECT_GT(lineRight, 0) << "no road line in the bottom rows' right half";
    // The ten rows hold 3200 pixels, and more than 1600 of them must be dark and nearly neutral in
    // hue.
    EXPECT_GT(asphalt, kW * 5) << "the bottom rows are mostly asphalt";
}

TEST_F(RenderLook, SmoothingKeepsThePictureTheRightWayUp) {
    LookScene ls;
    buildLookScene(ls);
    Picture plain = draw(ls.scene);
    ls.camera->entity().addComponent<AntiAliasing>();
    // Compares three rows of the middle column: 2 in the sky, 90 on the car and 177 on the road. A
    // picture turned upside down would swap the first and the last, whose colours differ far more
    // than the tolerance of 0.02.
    auto same = [&](const Picture& smooth, const char* how) {
        for (int y : {2, kH / 2, kH - 3}) {
            Rgb a = plain.at(kW / 2, y), b = smooth.at(kW / 2, y);
            EXPECT_LT(diff(a, {b.r, b.g, b.b}), 0.02f) << how << ", row " << y << ": " << a << " vs " << b;
        }
    };
    same(draw(ls.scene), "smoothed last");
    // A camera after the smoothed one: the smoothing goes through the second target.
    addCamera(ls.scene, {0, -50, 0}, {90, 0, 0}, Camera::ClearFlags::depthOnly)->depth = 5;
    // The extra camera looks down from 50 units below the scene and clears depth only, so it adds
    // nothing visible. The picture must stay the same although the smoothed one is no longer the
    // last to be drawn.
    same(draw(ls.scene), "smoothed, then another camera");
}

TEST_F(RenderLook, ADisabledRendererIsNotDrawnAndEnablingItBringsItBack) {
    LookScene ls;
    buildLookScene(ls);
    auto isRed = [](Rgb c) { return c.r > 0.5f && c.g < 0.25f && c.b < 0.25f; };
    ls.car->setEnabled(false);
    EXPECT_FALSE(isRed(draw(ls.scene).at(kW / 2, kH / 2)));
    ls.car->setEnabled(true);
    EXPECT_TRUE(isRed(draw(ls.scene).at(kW / 2, kH / 2)));
    // Here the component itself is enabled and only its entity is inactive, so this checks the
    // second way of hiding a mesh.
    ls.car->entity().setActive(false);
    EXPECT_FALSE(isRed(draw(ls.scene).at(kW / 2, kH / 2)));
}

TEST_F(RenderLook, EachSceneDrawsOnlyWhatIsItsOwn) {
    LookScene ls;
    buildLookScene(ls);
    // Taken before the other scene exists, as the reference for the later picture of the same
    // scene.
    Picture alone = draw(ls.scene);
    // Another scene beside it, as the ad overlay's runs beside the game's: a camera at the same
    // spot clearing to black, a yellow box in front of the car, its own sun, smoke and shadow.
    Scene other;
    Camera* cam = addCamera(other, {0, 1.5f, -6}, {8.5f, 0, 0}, Camera::ClearFlags::color);
    cam->clearColor = {0, 0, 0};
    // The box stands nearer to the camera than the car's face at z = 2 and covers the picture's
    // centre, so if it leaked into the game's picture it would hide the car.
    MeshRenderer* box = addMesh(other, MeshShape::box, {0, 0, 1}, {1, 1, 1}, {1, 1, 0});
    box->shadeless = true;
    Entity* sun = other.createEntity("Sun");
    sun->setLocalRotation(Quat::euler(50, 30, 0));
    // A blue sun would tint the lit meshes of the first scene if lights were gathered across
    // scenes.
    sun->addComponent<Light>()->color = {0, 0, 1};
    other.createEntity("Shadow")->addComponent<BlobShadow>()->radius = 3;
    auto* smoke = other.createEntity("Smoke")->addComponent<ParticleEmitter>();
    smoke->emit = false;
    // With steady emission off, this puts particles in the other scene at once, without having to
    // run any frames.
    smoke->emitNow(5);

    Picture game = draw(ls.scene);
    EXPECT_EQ(renderer->stats().cameras, 1);
    EXPECT_EQ(renderer->stats().meshes, 3) << "the road, the car and the ball";
    int differing = 0;
    for (size_t i = 0; i < game.rgb.size(); ++i)
        differing += std::abs(game.rgb[i] - alone.rgb[i]) > 1;
    EXPECT_EQ(differing, 0) << "channels differ from the picture drawn with no other scene";

    Picture theirs = draw(other);
    // The statistics describe the latest render only. If they added up over calls, this would find
    // two cameras.
    EXPECT_EQ(renderer->stats().cameras, 1);
    EXPECT_EQ(renderer->stats().meshes, 1);
    EXPECT_LT(diff(theirs.at(kW / 2, kH / 2), {1, 1, 0}), 0.01f) << "the yellow box";
    EXPECT_LT(diff(theirs.at(3, 3), {0, 0, 0}), 0.01f) << "black where the game has sky";
}

// A steady frame asks the driver nothing (each glGet waits for the driver to catch up), with its
// edges smoothed and without, and so does the benchmark's pixel floor.
TEST_F(RenderLook, ASteadyFrameAsksTheDriverNothing) {
    LookScene ls;
    buildLookScene(ls);
    auto* aa = ls.camera->entity().addComponent<AntiAliasing>();
    for (bool smooth : {false, true}) {
        aa->setEnabled(smooth);
        draw(ls.scene); // the first frame makes what it draws into
        test::GlQueryCounter counter;
        for (int i = 0; i < 3; ++i) {
            renderer->render(ls.scene, kW, kH);
            renderer->renderPixelFloor(ls.scene, kW, kH);
        }
        EXPECT_EQ(counter.queries(), 0) << (smooth ? "smoothed" : "not smoothed");
    }
}

// The frame benchmark's pixel floor: the frame's own meshes, each in its flat colour with no light,
// fog or texture, on black (no sky), straight into the window; the frame's statistics stay its own.
TEST_F(RenderLook, ThePixelFloorDrawsTheFramesMeshesInTheirFlatColoursOnBlack) {
    Scene s;
    addCamera(s, {0, 0, -4}, {});
    addSun(s, {50, 30, 0})->color = {0, 0, 1};
    MeshRenderer* box = addMesh(s, MeshShape::box, {0, 0, 0}, {1.5f, 1.5f, 1.5f}, {0.8f, 0.2f, 0.4f});
    box->setTexture("brick");
    Picture frame = draw(s);
    const RenderStats stats = renderer->stats();
    EXPECT_GT(diff(frame.at(3, 3), {0, 0, 0}), 0.1f) << "the frame has its sky";
    renderer->renderPixelFloor(s, kW, kH);
    Picture floor = readWindow();
    EXPECT_LT(diff(floor.at(kW / 2, kH / 2), {0.8f, 0.2f, 0.4f}), 0.01f) << floor.at(kW / 2, kH / 2);
    EXPECT_LT(diff(floor.at(3, 3), {0, 0, 0}), 0.01f) << "no sky";
    EXPECT_EQ(renderer->stats().drawCalls, stats.drawCalls);
    EXPECT_EQ(renderer->stats().meshes, stats.meshes);
}

TEST_F(RenderLook, TheScreenshotIsThePictureDrawnAsAnRgbPngOfTheDrawableSize) {
    LookScene ls;
    buildLookScene(ls);
    Picture window = draw(ls.scene);
    fs::path file = fs::temp_directory_path() / ("rr-render-" + std::to_string(::getpid()) + ".png");
    Status written = renderer->screenshot(file.string());
    ASSERT_TRUE(written) << written.error();
    Result<Picture> read = readPng(file.string());
    ASSERT_TRUE(read) << read.error();
    const Picture& shot = *read;
    fs::remove(file);
    ASSERT_EQ(shot.width, kW);
    ASSERT_EQ(shot.height, kH);
    for (auto [x, y] : {std::pair{0, 0}, {kW / 2, kH / 2}, {kW - 1, kH - 1}, {10, kH - 10}}) {
        Rgb a = shot.at(x, y), b = window.at(x, y);
        EXPECT_LT(diff(a, {b.r, b.g, b.b}), 1.5f / 255) << x << "," << y << ": " << a << " vs " << b;
    }
    Status unwritten = renderer->screenshot("/nonexistent-folder/x.png");
    EXPECT_FALSE(unwritten);
    const std::string& error = unwritten.error();
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos) << error;
}

// A shadeless box straight ahead at `distance`, through fog from 10 to 100.
struct FogCase {
    // Used only in test output: gtest finds the PrintTo below by the argument's type and shows
    // this text instead of the struct's raw bytes.
    const char* what;
    float distance; // of the face the camera sees
    bool fog;
};
void PrintTo(const FogCase& c, std::ostream* os) {
    *os << c.what;
}

class FogLook : public RenderLook, public ::testing::WithParamInterface<FogCase> {};

TEST_P(FogLook, FarThingsTakeOnTheFogColourLinearlyWithDistance) {
    const FogCase& c = GetParam();
    Scene s;
    // The farthest box reaches from 150 to 180, so the far clip is set well beyond it; otherwise
    // clipping could be taken for fog.
    addCamera(s, {0, 0, 0}, {0, 0, 0}, Camera::ClearFlags::color)->farClip = 400;
    RenderSettings* look = addLook(s);
    look->fog = c.fog;
    look->fogStart = 10;
    look->fogEnd = 100;
    look->fogColor = {0.2f, 0.3f, 0.9f};
    const Vec3 red{0.9f, 0.1f, 0.1f};
    // Growing the box with its distance keeps it equally large in the picture: 1.2 units at
    // distance 6, 30 units at 150. Moving its centre back by half its size puts the near face
    // exactly at the distance being tested.
    float size = c.distance * 0.2f;
    MeshRenderer* m = addMesh(s, MeshShape::box, {0, 0, c.distance + size / 2}, {size, size, size}, red);
    // Without shading the box shows its plain colour, so fog is the only thing that can change the
    // pixel.
    m->shadeless = true;
    Rgb got = draw(s).at(kW / 2, kH / 2);
    // At distance 40 this is 30 / 90 = 1/3, so red goes from 0.9 to about 0.67. At 6 the fraction
    // is negative and clamps to 0, the plain red; at 150 it exceeds 1 and clamps to the full fog
    // colour.
    float f = c.fog ? clamp01((c.distance - 10) / 90) : 0;
    Vec3 expected = lerp(red, look->fogColor, f);
    EXPECT_LT(diff(got, expected), 0.02f)
        << got << " expected " << expected.x << "," << expected.y << "," << expected.z;
}

INSTANTIATE_TEST_SUITE_P(Distances, FogLook,
                         ::testing::Values(FogCase{"near, before the fog starts", 6, true},
                                           FogCase{"a third of the way in", 40, true},
                                           FogCase{"most of the way in", 85, true},
                                           FogCase{"beyond its end", 150, true},
                                           FogCase{"far but with fog off", 150, false}),
                         [](const auto& info) { return std::to_string(info.index); });

// A grey floor seen from straight above, lit in one way.
struct LightCase {
    const char* what;
    Vec3 ambient;
    float sunPitch;    // degrees: 90 shines straight down, -90 straight up; NAN for no sun
    float pointHeight; // a white point light of range 10 this high above the floor; NAN for none
    float emission;
    bool shadeless;
    // Light times the grey of 0.5. An ambient of 0.4 gives 0.2; a sun 30 degrees up gives sin(30°)
    // * 0.5 = 0.25; the lamp at height 2 with range 10 gives 0.64 * 0.5 = 0.32, where 0.64 is (1 -
    // 2/10) squared.
    float expected; // each channel, of the 0.5 grey
};
void PrintTo(const LightCase& c, std::ostream* os) {
    *os << c.what;
}

class LightLook : public RenderLook, public ::testing::WithParamInterface<LightCase> {};

TEST_P(LightLook, TheFloorTakesAmbientSunPointLightAndGlowAsLitSurfacesDo) {
    const LightCase& c = GetParam();
    Scene s;
    addCamera(s, {0, 5, 0}, {90, 0, 0}, Camera::ClearFlags::color);
    RenderSettings* look = addLook(s);
    look->fog = false;
    look->ambientColor = c.ambient;
    // NAN marks a light as absent because every ordinary number, 0 included, is a valid pitch or
    // height. It must be tested with isnan, since NAN does not compare equal even to itself.
    if (!std::isnan(c.sunPitch)) addSun(s, {c.sunPitch, 0, 0});
    if (!std::isnan(c.pointHeight)) {
        Entity* e = s.createEntity("Lamp");
        // The lamp hangs right above the origin, which is also what the centre pixel shows, so its
        // distance to the measured point is exactly its height.
        e->setLocalPosition({0, c.pointHeight, 0});
        Light* l = e->addComponent<Light>();
        l->type = Light::Type::point;
        l->range = 10;
    }
    MeshRenderer* floor = addMesh(s, MeshShape::plane, {0, 0, 0}, {20, 1, 20}, {0.5f, 0.5f, 0.5f});
    floor->emission = c.emission;
    floor->shadeless = c.shadeless;
    Rgb got = draw(s).at(kW / 2, kH / 2);
    EXPECT_LT(diff(got, {c.expected, c.expected, c.expected}), 0.02f) << got << " expected " << c.expected;
}

INSTANTIATE_TEST_SUITE_P(
    Lights, LightLook,
    ::testing::Values(LightCase{"ambient only", {0.4f, 0.4f, 0.4f}, NAN, NAN, 0, false, 0.2f},
                      LightCase{"sun from straight above", {}, 90, NAN, 0, false, 0.5f},
                      LightCase{"sun from below leaves it dark", {}, -90, NAN, 0, false, 0},
                      LightCase{"sun from sixty degrees up", {}, 30, NAN, 0, false, 0.25f},
                      LightCase{"point light two units above", {}, NAN, 2, 0, false, 0.5f * 0.64f},
                      LightCase{"point light out of range", {}, NAN, 12, 0, false, 0},
                      LightCase{"emission glows in the dark", {}, NAN, NAN, 1, false, 0.5f},
                      LightCase{"half emission", {}, NAN, NAN, 0.5f, false, 0.25f},
                      LightCase{"shadeless ignores the light", {}, -90, NAN, 0, true, 0.5f}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(RenderLook, EightPointLightsAtOnceEachLightTheirOwnPatch) {
    Scene s;
    Camera* cam = addCamera(s, {0, 30, 0}, {90, 0, 0}, Camera::ClearFlags::color);
    RenderSettings* look = addLook(s);
    look->fog = false;
    // With no ambient light and no sun, whatever the floor shows comes from the lamps.
    look->ambientColor = {};
    addMesh(s, MeshShape::plane, {0, 0, 0}, {60, 1, 60}, {0.8f, 0.8f, 0.8f});
    std::vector<Vec3> spots;
    for (int i = 0; i < 8; ++i) {
        // The lamps form a ring of radius 10 at steps of 45 degrees. Neighbours are 2 * 10 *
        // sin(22.5°) = 7.7 units apart, more than twice their range of 3, so no patch gets help
        // from the lamp beside it.
        float a = 2 * kPi * static_cast<float>(i) / 8;
        spots.push_back({std::cos(a) * 10, 0, std::sin(a) * 10});
        Entity* e = s.createEntity("Lamp");
        e->setLocalPosition(spots.back() + Vec3{0, 1, 0});
        Light* l = e->addComponent<Light>();
        l->type = Light::Type::point;
        l->range = 3;
        l->color = {1, 0.5f, 0.2f};
    }
    Picture p = draw(s);
    for (Vec3 spot : spots) {
        Vec3 px = cam->worldToScreenPoint(spot, kW, kH);
        Rgb c = p.at(static_cast<int>(px.x), static_cast<int>(px.y));
        EXPECT_GT(c.r, 0.3f) << "spot under the lamp at " << spot.x << "," << spot.z << " is " << c;
    }
    Vec3 centre = cam->worldToScreenPoint({0, 0, 0}, kW, kH);
    // The centre is about 10 units from every lamp and far out of range, so it has to stay dark. A
    // single light flooding the whole floor would fail here.
    EXPECT_LT(p.at(static_cast<int>(centre.x), static_cast<int>(centre.y)).r, 0.02f) << "between the lamps";
}

// A box's faces are shaded flat from the normals its corners carry: each face it shows takes the
// sun as its own plane in the world faces it, whether the box is drawn alone or in a batch,
// squeezed, turned or mirrored.
struct FaceCase {
    const char* what;
    Vec3 scale, euler;
    bool batched;
};
void PrintTo(const FaceCase& c, std::ostream* os) {
    *os << c.what;
}

class FaceLook : public RenderLook, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(FaceLook, EachFaceTakesTheSunAsItsOwnPlaneFacesIt) {
    const FaceCase& c = GetParam();
    Scene s;
    Camera* cam = addCamera(s, {-5, 6, -7}, {35, 35, 0}, Camera::ClearFlags::color);
    RenderSettings* look = addLook(s);
    look->fog = false;
    look->ambientColor = {0.1f, 0.1f, 0.1f};
    Light* sun = addSun(s, {50, -60, 0});
    Entity* root = s.createEntity("Scenery");
    MeshRenderer* box = addMesh(s, MeshShape::box, {0, 0, 0}, {2, 2, 2}, {0.8f, 0.8f, 0.8f}, root);
    box->entity().setLocalScale(c.scale);
    box->entity().setLocalRotation(Quat::euler(c.euler));
    if (c.batched) root->addComponent<StaticBatch>();
    s.runStarts();
    Picture p = draw(s);
    if (c.batched) {
        EXPECT_EQ(renderer->stats().meshes, 0) << "the box went into the batch";
    }
    Mat4 place = box->worldMatrix();
    Vec3 toSun = -(worldPose(sun->entity()).rotation * Vec3::forward());
    int shown = 0;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-0.5f, 0.5f}) {
            Vec3 local;
            (axis == 0 ? local.x : axis == 1 ? local.y : local.z) = side;
            Vec3 centre = place.transformPoint(local);
            Vec3 normal = place.transformNormal(local * 2.0f);
            Vec3 toCamera = (worldPose(cam->entity()).position - centre).normalized();
            if (dot(normal, toCamera) < 0.2f) continue; // edge-on or away
            ++shown;
            float expected = 0.8f * (0.1f + std::max(dot(normal, toSun), 0.0f));
            Vec3 px = cam->worldToScreenPoint(centre, kW, kH);
            Rgb got = p.at(static_cast<int>(px.x), static_cast<int>(px.y));
            EXPECT_LT(diff(got, {expected, expected, expected}), 0.02f)
                << "face " << axis << (side > 0 ? "+" : "-") << ": " << got << " expected " << expected;
        }
    EXPECT_GE(shown, 2) << "faces the camera sees square on";
}

INSTANTIATE_TEST_SUITE_P(
    Faces, FaceLook,
    ::testing::Values(FaceCase{"upright", {1, 1, 1}, {}, false},
                      FaceCase{"turned", {1, 1, 1}, {10, 40, 5}, false},
                      FaceCase{"squeezed and turned", {1.6f, 0.4f, 1}, {0, 30, 15}, false},
                      FaceCase{"mirrored", {-1, 1, 1.3f}, {0, 25, 0}, false},
                      FaceCase{"batched, squeezed and turned", {1.6f, 0.4f, 1}, {0, 30, 15}, true},
                      FaceCase{"batched and mirrored", {1, -0.7f, 1}, {10, 25, 0}, true}),
    [](const auto& info) { return std::to_string(info.index); });

// A grey floor seen from above, and a light 2 units over it at z = -6; a spot one tipped 45
// degrees down along +z, its 40-degree cone meeting the floor around z = -4.
struct SpotCase {
    const char* what;
    Light::Type type;
    bool nightOnly, night, batched;
    // The point on the floor that is projected into the picture and sampled.
    Vec3 floorPoint;
    bool lit;
};
void PrintTo(const SpotCase& c, std::ostream* os) {
    *os << c.what;
}

class SpotLook : public RenderLook, public ::testing::WithParamInterface<SpotCase> {};

TEST_P(SpotLook, ASpotLightsWhatIsInsideItsConeAndNothingOutside) {
    const SpotCase& c = GetParam();
    Scene s;
    Camera* cam = addCamera(s, {0, 20, -5}, {90, 0, 0}, Camera::ClearFlags::color);
    RenderSettings* look = addLook(s);
    look->fog = false;
    look->ambientColor = {};
    look->night = c.night;
    // The floor hangs under a root so that a StaticBatch on that root can take it in. This way the
    // same cases check the lighting of batched and of single meshes.
    Entity* root = s.createEntity("Ground");
    addMesh(s, MeshShape::plane, {0, 0, 0}, {40, 1, 40}, {0.8f, 0.8f, 0.8f}, root);
    if (c.batched) root->addComponent<StaticBatch>();
    Entity* e = s.createEntity("Beam");
    e->setLocalPosition({0, 2, -6});
    e->setLocalRotation(Quat::euler(45, 0, 0));
    Light* l = e->addComponent<Light>();
    l->type = c.type;
    // Every sampled point is less than 5 units from the light, so a dark result comes from the
    // cone, not from the range. The point straight below is 45 degrees off the axis, the one
    // beside it about 55 and the one behind it 90.
    l->range = 10;
    l->intensity = 2;
    l->spotAngle = 40;
    l->nightOnly = c.nightOnly;
    // Has to follow the building of the floor and its batch and come before the draw, as in a
    // running app, where starts run before the first frame.
    s.runStarts();
    Picture p = draw(s);
    Vec3 px = cam->worldToScreenPoint(c.floorPoint, kW, kH);
    Rgb got = p.at(static_cast<int>(px.x), static_cast<int>(px.y));
    // The two limits lie far apart on purpose, so the sampled points should stay well away from
    // the soft or jagged rim of the cone.
    if (c.lit)
        EXPECT_GT(got.r, 0.25f) << got;
    else
        EXPECT_LT(got.r, 0.02f) << got;
}

INSTANTIATE_TEST_SUITE_P(
    Cones, SpotLook,
    ::testing::Values(
        SpotCase{"on the cone's axis", Light::Type::spot, false, false, false, {0, 0, -4}, true},
        SpotCase{"on the axis, in a static batch", Light::Type::spot, false, false, true, {0, 0, -4}, true},
        SpotCase{"straight below the light, outside the cone",
                 Light::Type::spot,
                 false,
                 false,
                 false,
                 {0, 0, -6},
                 false},
        SpotCase{"beside the cone", Light::Type::spot, false, false, false, {4, 0, -4}, false},
        SpotCase{"behind the light", Light::Type::spot, false, false, false, {0, 0, -8}, false},
        SpotCase{
            "behind the light, in a static batch", Light::Type::spot, false, false, true, {0, 0, -8}, false},
        SpotCase{"a point light there lights below itself",
                 Light::Type::point,
                 false,
                 false,
                 false,
                 {0, 0, -6},
                 true},
        SpotCase{"a point light lights behind itself too",
                 Light::Type::point,
                 false,
                 false,
                 false,
                 {0, 0, -8},
                 true},
        SpotCase{"a night-only spot by day", Light::Type::spot, true, false, false, {0, 0, -4}, false},
        SpotCase{"a night-only spot at night", Light::Type::spot, true, true, false, {0, 0, -4}, true}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(RenderLook, ANightSkyHasItsMoonWhereItStandsAndStarsAboveTheHorizonOnly) {
    Scene s;
    Camera* cam = addCamera(s, {0, 0, 0}, {0, 0, 0});
    cam->farClip = 400;
    RenderSettings* look = addLook(s);
    look->skyTop = {0.01f, 0.01f, 0.05f};
    look->skyHorizon = {0.04f, 0.05f, 0.08f};
    look->groundColor = {0.02f, 0.02f, 0.02f};
    // Not of unit length, which is why it is normalized before it is projected below. The camera
    // stands at the origin, so any point along this direction falls on the same pixel; 100 units
    // merely stays within the far clip.
    look->moonDirection = {0.3f, 0.15f, 1};
    look->moonSize = 3;
    look->stars = 1;
    Picture night = draw(s);
    Vec3 moon = cam->worldToScreenPoint(look->moonDirection.normalized() * 100, kW, kH);
    Rgb disc = night.at(static_cast<int>(moon.x), static_cast<int>(moon.y));
    // The sum of three channels, so the disc must average more than 0.8, while the brightest sky
    // colour set above sums to only 0.17.
    EXPECT_GT(disc.r + disc.g + disc.b, 2.4f) << "the moon's disc: " << disc;
    Vec3 away = cam->worldToScreenPoint(Vec3{-0.4f, 0.12f, 1} * 100, kW, kH);
    Rgb sky = night.at(static_cast<int>(away.x), static_cast<int>(away.y));
    EXPECT_LT(sky.r + sky.g + sky.b, 0.5f) << "dark sky away from it: " << sky;
    // Stars: bright specks above the horizon (the picture's middle row), none below it.
    auto specks = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < kW; ++x) {
                Rgb c = night.at(x, y);
                float dx = static_cast<float>(x) - moon.x, dy = static_cast<float>(y) - moon.y;
                // Leaves out a circle of 30 pixels around the moon (30 * 30 = 900), so that its
                // disc is not counted as stars. The colour limit of 0.3 is far above both the sky
                // and the ground.
                if (dx * dx + dy * dy > 900 && c.r > 0.3f && c.g > 0.3f) ++n;
            }
        return n;
    };
    // The camera looks level, which puts the horizon at row 90. Stars are counted in rows 0 to 77
    // and ruled out from row 92 down, leaving a band around the horizon unjudged.
    EXPECT_GT(specks(0, kH / 2 - 12), 3) << "stars in the sky";
    EXPECT_EQ(specks(kH / 2 + 2, kH), 0) << "no stars below the horizon";
    // The day's sky has neither.
    look->moonSize = 0;
    look->stars = 0;
    Picture day = draw(s);
    // Looks at the pixel where the disc was, which must now be ordinary dark sky.
    Rgb plain = day.at(static_cast<int>(moon.x), static_cast<int>(moon.y));
    EXPECT_LT(plain.r + plain.g + plain.b, 0.5f) << plain;
}

TEST_F(RenderLook, CamerasDrawInDepthOrderAndADepthOnlyOneDrawsOverTheOneBefore) {
    Scene s;
    Camera* back = addCamera(s, {0, 0, -5}, {}, Camera::ClearFlags::color);
    back->clearColor = {0, 0, 1};
    back->depth = 0;
    // The cameras stand 100 units apart, so the red box is in view of this one only. Red in the
    // centre with blue around it therefore proves that both drew, and that the second kept the
    // first one's colours.
    Camera* front = addCamera(s, {100, 0, -5}, {}, Camera::ClearFlags::depthOnly);
    front->depth = 1;
    MeshRenderer* m = addMesh(s, MeshShape::box, {100, 0, 0}, {1, 1, 1}, {1, 0, 0});
    m->shadeless = true;
    Picture p = draw(s);
    EXPECT_LT(diff(p.at(kW / 2, kH / 2), {1, 0, 0}), 0.02f) << "the second camera's box";
    EXPECT_LT(diff(p.at(5, 5), {0, 0, 1}), 0.02f) << "the first camera's clear colour around it";
    // Swapping the depths draws the colour-clearing camera last, over everything.
    back->depth = 2;
    // The clearing camera now comes last and has nothing in view, so its blue wipes out the box
    // drawn before it.
    p = draw(s);
    EXPECT_LT(diff(p.at(kW / 2, kH / 2), {0, 0, 1}), 0.02f);
    // No camera: black.
    back->setEnabled(false);
    front->setEnabled(false);
    // With nothing to draw, the window must still be cleared; the previous picture must not stay
    // on it.
    EXPECT_LT(diff(draw(s).at(kW / 2, kH / 2), {0, 0, 0}), 0.01f);
}

// Pixels that are neither the white box nor the black background.
int blendedPixels(const Picture& p) {
    int n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            Rgb c = p.at(x, y);
            // Red alone is enough: it is 1 in white and 0 in black. The pure red box added later
            // in the anti-aliasing test also has a red of 1, so its inside does not count as
            // blended.
            if (c.r > 0.1f && c.r < 0.9f) ++n;
        }
    return n;
}

// FXAA in one pass (a GPU's) and in two with the edges marked first (a software rasterizer's) give
// the same picture.
class FxaaKinds : public RenderLook, public ::testing::WithParamInterface<Renderer::Smoothing> {};

TEST_P(FxaaKinds, AntiAliasingSmoothsEdgesOnlyWhileItIsEnabled) {
    ASSERT_NO_FATAL_FAILURE(smoothWith(GetParam()));
    Scene s;
    AntiAliasing* aa = tiltedWhiteBox(s);

    aa->setEnabled(false);
    Picture hard = draw(s);
    EXPECT_FALSE(renderer->stats().antiAliased);
    EXPECT_EQ(blendedPixels(hard), 0) << "without anti-aliasing the edge has only the two colours";

    aa->setEnabled(true);
    Picture smooth = draw(s);
    EXPECT_TRUE(renderer->stats().antiAliased);
    EXPECT_GT(blendedPixels(smooth), 100) << "the slanted edges get in-between shades";
    // Away from the edges the picture is untouched.
    EXPECT_LT(diff(smooth.at(kW / 2, kH / 2), {1, 1, 1}), 0.01f);
    EXPECT_LT(diff(smooth.at(3, 3), {0, 0, 0}), 0.01f);

    // The screenshot is the smoothed picture, pixel for pixel.
    ASSERT_NO_FATAL_FAILURE(expectScreenshotIs(smooth, "aa"));
    expectAnOverlayDrawnOverTheSmoothedPicture(s);
}

// Where multisampling is chosen (a GPU's at start; here told), a smoothed camera's picture is drawn
// with four samples a pixel and resolved into the window: the edges get in-between shades, the rest
// stays as it is, the screenshot is what the window shows, and a camera after it draws over it.
TEST_F(RenderLook, MultisamplingSmoothsEdgesWhereItIsChosen) {
    ASSERT_NO_FATAL_FAILURE(smoothWith(Renderer::Smoothing::multisample));

    Scene s;
    AntiAliasing* aa = tiltedWhiteBox(s);
    aa->setEnabled(false);
    EXPECT_EQ(blendedPixels(draw(s)), 0);
    EXPECT_FALSE(renderer->stats().multisampled);

    aa->setEnabled(true);
    Picture smooth = draw(s);
    EXPECT_TRUE(renderer->stats().antiAliased);
    EXPECT_TRUE(renderer->stats().multisampled);
    EXPECT_GT(blendedPixels(smooth), 100) << "the slanted edges get in-between shades";
    EXPECT_LT(diff(smooth.at(kW / 2, kH / 2), {1, 1, 1}), 0.01f);
    EXPECT_LT(diff(smooth.at(3, 3), {0, 0, 0}), 0.01f);

    ASSERT_NO_FATAL_FAILURE(expectScreenshotIs(smooth, "ms"));
    expectAnOverlayDrawnOverTheSmoothedPicture(s);
}

// Lottes' FXAA worked out on the CPU from the unsmoothed picture, in OpenGL's rows (bottom up),
// as the window's smoothing is meant to give it: the reference for the passes that share it out.
Picture referenceSmoothing(const Picture& hard) {
    const int w = hard.width, h = hard.height;
    // Coordinates outside the picture are clamped to its border, as a texture with clamped edges
    // does, so pixels on the rim have neighbours too. The row is turned over here because Picture
    // counts from the top and this function from the bottom.
    auto texel = [&](int x, int y) {
        x = std::clamp(x, 0, w - 1), y = std::clamp(y, 0, h - 1);
        Rgb c = hard.at(x, h - 1 - y);
        return Vec3{c.r, c.g, c.b};
    };
    auto luma = [](Vec3 c) { return c.x * 0.299f + c.y * 0.587f + c.z * 0.114f; };
    auto bilinear = [&](float u, float v) {
        // Texel centres lie at half coordinates, hence the 0.5. For u = 10.5 / 320 this gives x =
        // 10 with no fraction, and texel 10 comes back unmixed.
        float x = u * w - 0.5f, y = v * h - 0.5f;
        int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        float fx = x - x0, fy = y - y0;
        Vec3 lo = lerp(texel(x0, y0), texel(x0 + 1, y0), fx),
             hi = lerp(texel(x0, y0 + 1), texel(x0 + 1, y0 + 1), fx);
        return lerp(lo, hi, fy);
    };
    // The copy provides the right size, and writing to it while reading from the hard picture
    // keeps pixels already smoothed from feeding into their neighbours.
    Picture out = hard;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Vec3 m = texel(x, y);
            // Only the four diagonal neighbours are sampled. The names follow the y used here: "n"
            // is y - 1, which is the row below in the picture since rows count upwards.
            float nw = luma(texel(x - 1, y - 1)), ne = luma(texel(x + 1, y - 1)),
                  sw = luma(texel(x - 1, y + 1)), se = luma(texel(x + 1, y + 1)), lm = luma(m);
            float lMin = std::min({lm, nw, ne, sw, se}), lMax = std::max({lm, nw, ne, sw, se});
            Vec3 c = m;
            // Pixels with too little contrast keep their colour. In the test below the faint box
            // has a luma of about 0.225 on a background of 0.216; the difference of 0.009 is under
            // 0.0312, so its edge is left alone.
            if (lMax - lMin >= std::max(0.0312f, lMax * 0.125f)) {
                float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
                // This direction runs along the edge, at right angles to the change in brightness.
                // With nw = ne = 1 and sw = se = 0 it is (-2, 0): an edge between two rows is
                // blurred sideways, not across.
                float dx = -((nw + ne) - (sw + se)), dy = (nw + sw) - (ne + se);
                // Keeps the division below from dividing by zero when one component is 0. In the
                // same example it is 2 * 0.03125 = 0.0625, so the scale becomes 16 and dx would be
                // -32.
                float reduce = std::max((nw + ne + sw + se) * (0.25f / 8.0f), 1.0f / 128.0f);
                float scale = 1.0f / (std::min(std::fabs(dx), std::fabs(dy)) + reduce);
                // Limits the reach to 8 pixels each way, so that -32 becomes -8, then turns pixels
                // into texture coordinates.
                dx = std::clamp(dx * scale, -8.0f, 8.0f) / w, dy = std::clamp(dy * scale, -8.0f, 8.0f) / h;
                auto at = [&](float t) { return bilinear(u + dx * t, v + dy * t); };
                // The narrow blend takes two samples, a sixth of the way to either side. The wide
                // one below adds the two ends at half the way, each of the four samples counting a
                // quarter.
                Vec3 a = (at(1.0f / 3.0f - 0.5f) + at(2.0f / 3.0f - 0.5f)) * 0.5f;
                Vec3 b = a * 0.5f + (at(-0.5f) + at(0.5f)) * 0.25f;
                float lb = luma(b);
                // A wide blend brighter or darker than everything around the pixel has picked up
                // something beyond the edge, so the narrow blend is used instead.
                c = (lb < lMin || lb > lMax) ? a : b;
            }
            uint8_t* px = &out.rgb[(static_cast<size_t>(h - 1 - y) * w + x) * 3];
            // Indexing from c.x relies on the three floats of Vec3 lying next to each other in
            // memory.
            for (int k = 0; k < 3; ++k)
                px[k] = static_cast<uint8_t>(std::lround(std::clamp((&c.x)[k], 0.0f, 1.0f) * 255.0f));
        }
    return out;
}

TEST_P(FxaaKinds, SmoothingGivesLottesBlendOnEveryEdgeAndLeavesTheRestAlone) {
    ASSERT_NO_FATAL_FAILURE(smoothWith(GetParam()));
    Scene s;
    Camera* cam = addCamera(s, {0, 0, -4}, {}, Camera::ClearFlags::color);
    cam->clearColor = {0.1f, 0.2f, 0.6f};
    // Slanted edges between colours of different brightness, and one too faint to count as an edge.
    MeshRenderer* box = addMesh(s, MeshShape::box, {-0.8f, 0, 0}, {1.2f, 1.2f, 1.2f}, {1, 0.9f, 0.2f});
    box->shadeless = true;
    box->rotation = {0, 0, 27};
    MeshRenderer* faint =
        addMesh(s, MeshShape::box, {1.2f, 0.3f, 0}, {0.8f, 0.8f, 0.8f}, {0.11f, 0.21f, 0.6f});
    faint->shadeless = true;
    faint->rotation = {0, 0, -40};
    MeshRenderer* sphere =
        addMesh(s, MeshShape::sphere, {1.0f, -0.6f, -0.5f}, {0.7f, 0.7f, 0.7f}, {0.9f, 0.1f, 0.1f});
    sphere->shadeless = true;
    auto* aa = cam->entity().addComponent<AntiAliasing>();
    aa->setEnabled(false);
    Picture hard = draw(s);
    aa->setEnabled(true);
    Picture smooth = draw(s);
    Picture expected = referenceSmoothing(hard);
    ASSERT_EQ(smooth.rgb.size(), expected.rgb.size());
    int edges = 0, off = 0;
    for (size_t i = 0; i < expected.rgb.size(); ++i) {
        edges += expected.rgb[i] != hard.rgb[i];
        // The rasterizer filters in fixed point: a level or two either way.
        off += std::abs(static_cast<int>(smooth.rgb[i]) - static_cast<int>(expected.rgb[i])) > 3;
    }
    EXPECT_GT(edges, 300) << "channels the reference smooths";
    EXPECT_EQ(off, 0) << "channels away from the reference";
}

INSTANTIATE_TEST_SUITE_P(Smoothing, FxaaKinds,
                         ::testing::Values(Renderer::Smoothing::fxaa, Renderer::Smoothing::fxaaMarkedEdges),
                         [](const ::testing::TestParamInfo<Renderer::Smoothing>& info) {
                             return std::string(info.param == Renderer::Smoothing::fxaa ? "OnePass"
                                                                                        : "MarkedEdges");
                         });

TEST_F(RenderLook, BlobShadowsAndTrailsDarkenTheGroundAndParticlesShowWhereTheyFly) {
    Scene s;
    Camera* cam = addCamera(s, {0, 10, 0}, {90, 0, 0}, Camera::ClearFlags::color);
    RenderSettings* look = addLook(s);
    look->fog = false;
    look->ambientColor = {1, 1, 1};
    addMesh(s, MeshShape::plane, {0, -0.45f, 0}, {40, 1, 40}, {0.8f, 0.8f, 0.8f});
    // Measured before the shadow, the trail and the particles exist. The later limits are
    // fractions of this value, so they do not depend on the exact shade of the floor.
    float ground = draw(s).at(kW / 2, kH / 2).r;

    Entity* zombie = s.createEntity("Zombie");
    zombie->setLocalPosition({-3, 0.5f, 0});
    zombie->addComponent<BlobShadow>()->strength = 0.5f;

    Entity* wheel = s.createEntity("Wheel");
    wheel->setLocalPosition({3, -0.4f, -2});
    TrailRenderer* trail = wheel->addComponent<TrailRenderer>();
    trail->width = 0.5f;
    trail->color = {0, 0, 0};
    // Stands in for the main loop: each step advances the clock, moves the wheel and then lets the
    // trail record where it is. The 40 steps cover z = -2 to 1.9 in two thirds of a second, and
    // the wheel passes z = 0 at step 20.
    for (int i = 0; i < 40; ++i) {
        Time::Control::beginFrame(1.0f / 60);
        wheel->setLocalPosition({3, -0.4f, -2 + i * 0.1f});
        trail->lateUpdate();
    }

    Entity* sparks = s.createEntity("Sparks");
    sparks->setLocalPosition({0, 0, 3});
    auto* e = sparks->addComponent<ParticleEmitter>();
    e->emit = false;
    // With no speed, the five particles stay on top of each other at the emitter, where the pixel
    // is sampled.
    e->speed = 0;
    e->size = 1;
    e->colorStart = e->colorEnd = {1, 0.2f, 0};
    e->additive = true;
    e->emitNow(5);

    Picture p = draw(s);
    auto at = [&](Vec3 w) {
        Vec3 px = cam->worldToScreenPoint(w, kW, kH);
        return p.at(static_cast<int>(px.x), static_cast<int>(px.y));
    };
    EXPECT_NEAR(at({-3, -0.45f, 0}).r, ground * 0.5f, 0.03f) << "the shadow's dark centre";
    EXPECT_NEAR(at({-3 + 1.3f, -0.45f, 0}).r, ground, 0.02f) << "just outside the shadow";
    EXPECT_LT(at({3, -0.45f, 0}).r, ground * 0.35f) << "the middle of the trail, a third of a second old";
    // The trail is 0.5 wide around x = 3 and so ends at 3.25; this point is clear of it.
    EXPECT_NEAR(at({3.6f, -0.45f, 0}).r, ground, 0.02f) << "beside the trail";
    Rgb spark = at({0, 0, 3});
    EXPECT_GT(spark.r, 0.95f) << spark;
    EXPECT_NEAR(spark.b, ground, 0.02f) << "additive red and green add no blue";
    // Five particles and one shadow make six, so the strict comparison asks for more sprites than
    // those.
    EXPECT_GT(renderer->stats().sprites, 5 + 1);
}

TEST_F(RenderLook, AStaticBatchDrawsTheSamePictureWithFarFewerDraws) {
    // Both scenes come from this one function, so the batch is the only difference between the two
    // pictures.
    auto build = [](Scene& s, bool batch) {
        Entity* cam = s.createEntity("Camera");
        cam->setLocalPosition({0, 6, -20});
        cam->setLocalRotation(Quat::euler(15, 0, 0));
        cam->addComponent<Camera>();
        Entity* sun = s.createEntity("Sun");
        sun->setLocalRotation(Quat::euler(50, 30, 0));
        sun->addComponent<Light>();
        Entity* root = s.createEntity("Scenery");
        // The offset root makes the children's local positions differ from their world positions,
        // so a batch that ignored its parent's transform would draw them in the wrong place.
        root->setLocalPosition({0, 0, 5});
        // Flat shapes only: round ones far off are drawn with fewer facets one by one, not in a batch.
        const MeshShape shapes[] = {MeshShape::box, MeshShape::wedge};
        for (int i = 0; i < 60; ++i) {
            Entity* e = s.createEntity("Thing", root);
            // Ten columns 3 units apart, from -13.5 to 13.5, and six rows 12 units apart. Item 27,
            // for example, is in column 7 and row 2, at x = 7.5 and z = 24. The row relies on
            // integer division.
            e->setLocalPosition({static_cast<float>(i % 10) * 3 - 13.5f, 0, static_cast<float>(i / 10) * 12});
            e->setLocalRotation(Quat::euler(0, static_cast<float>(i * 17), 0));
            auto* m = e->addComponent<MeshRenderer>();
            m->shape = shapes[i % 2];
            m->size = {1.5f, 2, 1.5f};
            m->color = {0.3f + 0.01f * i, 0.5f, 0.7f - 0.01f * i};
            // Shapes alternate by two and textures go by three, so both shapes occur with and
            // without a texture, and the batch has to keep the materials apart.
            if (i % 3 == 0) m->setTexture("brick");
        }
        // Added once all the children are there, and before the starts run.
        if (batch) root->addComponent<StaticBatch>();
        s.runStarts(); // as the main loop does before the first frame
    };
    Scene plain, batched;
    build(plain, false);
    build(batched, true);
    Picture a = draw(plain);
    // Copied as a number, because the next draw replaces the statistics.
    int plainDraws = renderer->stats().drawCalls;
    Picture b = draw(batched);
    const RenderStats& st = renderer->stats();
    EXPECT_EQ(st.meshes, 0) << "every renderer went into the batch";
    EXPECT_GT(st.batchChunks, 0);
    EXPECT_LT(st.drawCalls, plainDraws);
    int differing = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i)
        if (std::abs(a.rgb[i] - b.rgb[i]) > 3) ++differing;
    // There are 320 * 180 * 3 = 172800 channels. The small allowance covers single pixels on
    // edges, where vertices computed along another path may round differently.
    EXPECT_LT(differing, 40) << "of " << a.rgb.size() << " channels";
}

// A backdrop drawn smaller (a menu's garage) is the same picture, softened, stretched over the
// whole window by one full-screen pass; a smoothed camera's frame keeps its full size, and a
// screenshot reads the stretched picture.
TEST_F(RenderLook, ABackdropDrawnSmallerIsTheSamePictureStretchedOverTheWindow) {
    LookScene ls;
    buildLookScene(ls);
    const Picture full = draw(ls.scene);
    const gl::Counts fullCounts = [&] {
        const gl::Counts before = gl::counts();
        draw(ls.scene);
        return gl::counts() - before;
    }();

    ls.look->backdropScale = 0.5f;
    draw(ls.scene); // makes the smaller picture
    const gl::Counts keptBefore = gl::counts();
    const Picture kept = draw(ls.scene);
    const gl::Counts k = gl::counts() - keptBefore;
    EXPECT_EQ(k.drawCalls, 1) << "an unchanged scene keeps its smaller picture: the stretch alone";
    EXPECT_EQ(k.fullScreenPasses, 1);
    renderer->setRedrawAlways(true);
    const gl::Counts before = gl::counts();
    const Picture half = draw(ls.scene);
    const gl::Counts n = gl::counts() - before;
    renderer->setRedrawAlways(false);
    ASSERT_EQ(half.width, kW);
    EXPECT_EQ(n.drawCalls, fullCounts.drawCalls + 1) << "the scene's draws and the stretch";
    EXPECT_EQ(n.fullScreenPasses, fullCounts.fullScreenPasses + 1);
    EXPECT_TRUE(kept.rgb == half.rgb) << "the kept picture is the one drawn again";
    // Only edges soften: across the picture the colours are the full-size ones.
    double total = 0;
    int far = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            Rgb a = full.at(x, y), b = half.at(x, y);
            float d = std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
            total += d;
            if (d > 0.25f) ++far;
        }
    EXPECT_LT(total / (kW * kH), 0.02) << "mean difference";
    EXPECT_LT(far, kW * kH / 50) << "pixels far from the full-size picture";
    Rgb centre = half.at(kW / 2, kH / 2);
    EXPECT_GT(centre.r, 0.6f) << "the red car in the middle " << centre;
    // Not a copy of the full-size frame left in the window: a change shows at once.
    ls.car->color = {0.1f, 0.1f, 0.9f};
    Rgb blue = draw(ls.scene).at(kW / 2, kH / 2);
    EXPECT_GT(blue.b, 0.6f) << blue;
    EXPECT_LT(blue.r, 0.3f) << blue;
    ls.car->color = {0.9f, 0.1f, 0.1f};

    const std::string file =
        (fs::temp_directory_path() / ("rr-backdrop-" + std::to_string(getpid()) + ".png")).string();
    draw(ls.scene);
    ASSERT_TRUE(renderer->screenshot(file).ok());
    Result<Picture> shot = readPng(file);
    fs::remove(file);
    ASSERT_TRUE(shot.ok()) << shot.error();
    EXPECT_EQ(shot->rgb, half.rgb) << "the screenshot is the stretched picture";

    // Smoothing wants every pixel: a smoothed camera draws at the window's size.
    ls.look->backdropScale = 1;
    auto* aa = ls.camera->entity().addComponent<AntiAliasing>();
    const Picture smoothed = draw(ls.scene);
    ls.look->backdropScale = 0.5f;
    EXPECT_EQ(draw(ls.scene).rgb, smoothed.rgb);
    aa->setEnabled(false);
}

// The draw statistics of a known tiny scene: a camera over the sky and a few boxes of one shape,
// drawn as one instanced draw, with and without the edge smoothing (its one pass, or the marked
// edges' two).
struct CountCase {
    const char* name;
    int boxes;
    bool smoothed;
    int64_t draws, triangles, passes;
    Renderer::Smoothing smoothing = Renderer::Smoothing::automatic;
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

class DrawCounts : public RenderLook, public ::testing::WithParamInterface<CountCase> {};

TEST_P(DrawCounts, TheTableCountsEachDrawItsTrianglesAndTheFullScreenPasses) {
    const CountCase& c = GetParam();
    if (c.smoothing != Renderer::Smoothing::automatic) {
        ASSERT_NO_FATAL_FAILURE(smoothWith(c.smoothing));
    }
    Scene s;
    Camera* cam = addCamera(s, {0, 1.5f, -6}, {8.5f, 0, 0});
    if (c.smoothed) cam->entity().addComponent<AntiAliasing>();
    for (int i = 0; i < c.boxes; ++i)
        addMesh(s, MeshShape::box, {static_cast<float>(i) * 2 - 2, 0, 4}, {1, 1, 1}, {0.8f, 0.2f, 0.2f});
    draw(s); // the first frame builds what the scene needs
    const gl::Counts before = gl::counts();
    renderer->render(s, kW, kH);
    const gl::Counts n = gl::counts() - before;
    EXPECT_EQ(n.drawCalls, c.draws);
    EXPECT_EQ(n.drawCalls, renderer->stats().drawCalls) << "the renderer's own count agrees";
    EXPECT_EQ(n.triangles, c.triangles) << "a box is 12, the sky's one triangle covers the screen";
    EXPECT_EQ(n.fullScreenPasses, c.passes);
    EXPECT_GE(n.programBinds, c.passes + 1) << "the meshes', the sky's and each smoothing pass's";
    EXPECT_GE(n.bufferBinds, 2);
    EXPECT_GT(n.stateToggles, 0);
    EXPECT_EQ(n.stateChanges(), n.programBinds + n.textureBinds + n.bufferBinds + n.stateToggles);
}

// The sky is a full-screen pass; a frame without smoothing is drawn straight into the window, with
// no copy, and smoothing into the window adds its one pass (the copy and the blend in one), or with
// the edges marked (a software rasterizer's) the edge pass and the blend.
INSTANTIATE_TEST_SUITE_P(
    Scenes, DrawCounts,
    ::testing::Values(CountCase{"SkyAlone", 0, false, 1, 1, 1}, CountCase{"OneBox", 1, false, 2, 13, 1},
                      CountCase{"ThreeBoxesOneDraw", 3, false, 2, 37, 1},
                      CountCase{"ThreeBoxesSmoothed", 3, true, 3, 38, 2, Renderer::Smoothing::fxaa},
                      CountCase{"ThreeBoxesSmoothedWithMarkedEdges", 3, true, 4, 39, 3,
                                Renderer::Smoothing::fxaaMarkedEdges}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

// The GPU's time comes in a few frames late, never waited for, and only while someone looks.
TEST_F(RenderLook, TheGpuTimeComesInAFewFramesLaterWhileTheStatisticsAreWanted) {
    ASSERT_TRUE(gl::hasTimer()) << "OpenGL 3.3 core times the GPU";
    Scene s;
    addCamera(s, {0, 1.5f, -6}, {8.5f, 0, 0});
    addMesh(s, MeshShape::box, {0, 0, 4}, {1, 1, 1}, {0.8f, 0.2f, 0.2f});
    DrawStats::Recorder recorder;
    auto frame = [&] {
        recorder.begin();
        renderer->render(s, kW, kH);
        recorder.end();
        SDL_GL_SwapWindow(window);
    };
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_FALSE(DrawStats::last().gpuMs) << "nobody looks: no query is made";
    EXPECT_EQ(DrawStats::last().counts.drawCalls, 2);
    DrawStats::setShown(true);
    frame();
    EXPECT_FALSE(DrawStats::last().gpuMs) << "the first frame's result cannot be in before it was asked for";
    int frames = 1;
    for (; frames < 60 && !DrawStats::last().gpuMs; ++frames) {
        gl::glFinish(); // the driver's work done, so its result comes in without the recorder waiting
        frame();
    }
    ASSERT_TRUE(DrawStats::last().gpuMs) << "after " << frames << " frames";
    EXPECT_GT(*DrawStats::last().gpuMs, 0.0);
    EXPECT_LT(*DrawStats::last().gpuMs, 1000.0);
    EXPECT_GT(DrawStats::last().cpuMs, 0.0);
    EXPECT_NE(DrawStats::last().overlayText().find(" ms  gpu "), std::string::npos);
}

} // namespace
