// The UI on a real OpenGL context: a hidden window's context draws into an offscreen framebuffer
// of 640x360, and the pixels read back show each widget where its layout puts it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <GL/glcorearb.h>
#include <SDL.h>

#include "platform/app/data_folder.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/text.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_renderer.h"
#include "support/gl_query_counter.h"

using namespace rr;

namespace {

// Builds small scenes of widgets, draws them through the UI renderer into an offscreen
// framebuffer, and judges the result by sampling or counting pixels. The target has to open first,
// since the renderer is created on its current context and draws into the framebuffer it leaves
// bound. A test then changes its entities and calls draw(), which clears, renders and copies the
// pixels back; the checks read that copy, so a change shows in them only after another draw.
// Widgets are placed in reference pixels with y up, while checks use screen pixels with y down.
constexpr int kW = 640, kH = 360;

struct Rgba {
    int r, g, b, a;
};

// A hidden window's context and a framebuffer of its own to draw in and read back.
class GlTarget {
  public:
    Status open() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(SDL_GetError());
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window_ = SDL_CreateWindow("ui test", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) return fail(SDL_GetError());
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) return fail(SDL_GetError());
        SDL_GL_MakeCurrent(window_, context_);
#define RR_LOAD(name) name = reinterpret_cast<decltype(name)>(SDL_GL_GetProcAddress(#name))
        RR_LOAD(glGenFramebuffers);
        RR_LOAD(glBindFramebuffer);
        RR_LOAD(glFramebufferRenderbuffer);
        RR_LOAD(glGenRenderbuffers);
        RR_LOAD(glBindRenderbuffer);
        RR_LOAD(glRenderbufferStorage);
        RR_LOAD(glCheckFramebufferStatus);
        RR_LOAD(glClearColor);
        RR_LOAD(glClearDepth);
        RR_LOAD(glClear);
        RR_LOAD(glReadPixels);
        RR_LOAD(glViewport);
        RR_LOAD(glPixelStorei);
#undef RR_LOAD
        GLuint fbo = 0, rb[2] = {0, 0};
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(2, rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kW, kH);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
        glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kW, kH);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            return fail("the offscreen framebuffer is incomplete");
        return {};
    }
    ~GlTarget() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void clear(float depth = 1) {
        glViewport(0, 0, kW, kH);
        glClearColor(0.1f, 0.1f, 0.3f, 1);
        glClearDepth(depth);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void read() {
        pixels_.assign(static_cast<size_t>(kW * kH * 4), 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    }
    // (x, y) from the top-left corner, as the UI measures.
    Rgba at(int x, int y) const {
        const uint8_t* p = &pixels_[static_cast<size_t>(((kH - 1 - y) * kW + x) * 4)];
        return {p[0], p[1], p[2], p[3]};
    }
    // Pixels inside [x0, x1) x [y0, y1) for which `pick` holds.
    int count(int x0, int y0, int x1, int y1, const std::function<bool(Rgba)>& pick) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += pick(at(x, y)) ? 1 : 0;
        return n;
    }

  private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::vector<uint8_t> pixels_;
    PFNGLGENFRAMEBUFFERSPROC glGenFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC glBindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC glFramebufferRenderbuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC glGenRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC glBindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC glRenderbufferStorage = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC glCheckFramebufferStatus = nullptr;
    PFNGLCLEARCOLORPROC glClearColor = nullptr;
    PFNGLCLEARDEPTHPROC glClearDepth = nullptr;
    PFNGLCLEARPROC glClear = nullptr;
    PFNGLREADPIXELSPROC glReadPixels = nullptr;
    PFNGLVIEWPORTPROC glViewport = nullptr;
    PFNGLPIXELSTOREIPROC glPixelStorei = nullptr;
};

// All three channels must pass, so the orange swatch (blue 0) and the background are left out. So
// are faint letter edges: an even mix of white and background has a red of about 140.
bool bright(Rgba p) {
    return p.r > 160 && p.g > 160 && p.b > 160;
}

// Alpha is not compared. The tolerance absorbs rounding, as with 0.5 * 255 = 127.5, which may be
// stored as 127 or 128.
bool near(Rgba p, Rgba want, int tolerance = 4) {
    auto close = [&](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
    return close(p.r, want.r) && close(p.g, want.g) && close(p.b, want.b);
}

// The clear colour in bytes: 0.1 * 255 = 25.5 and 0.3 * 255 = 76.5, rounded up. It must change
// together with clear().
const Rgba kBackground{26, 26, 77, 255};

class UiVisual : public ::testing::Test {
  protected:
    // Made first and gone last: the test plays on an engine of its own, as a run of the app does.
    Engine engine;
    // The game's own font, where the build finds no system font.
    DataFolder assets{{ROADROT_ASSETS_DIR}};

    void SetUp() override {
        Assets::setCurrent(&assets);
        Status opened = target.open();
        ASSERT_TRUE(opened) << "no OpenGL 3.3 core context: " << opened.error();
        Result<std::unique_ptr<UiRenderer>> made = UiRenderer::create();
        ASSERT_TRUE(made) << made.error();
        renderer = std::move(*made);
        Canvas::setScreenSize(kW, kH);
        canvasEntity = scene.createEntity("Canvas");
        canvasEntity->addComponent<Canvas>();
    }
    void TearDown() override { renderer.reset(); }
    // A widget placed by its centre and size in reference pixels (1280x720, y up); at 640x360 the
    // canvas halves both.
    Entity* widget(const std::string& name, Vec3 centre, Vec3 size) {
        Entity* e = scene.createEntity(name, canvasEntity);
        auto* rt = e->addComponent<RectTransform>();
        rt->setAnchorMin({0, 0, 0});
        rt->setAnchorMax({0, 0, 0});
        rt->setAnchoredPosition(centre);
        rt->setSizeDelta(size);
        return e;
    }
    void draw() {
        target.clear();
        renderer->render(scene, kW, kH);
        target.read();
    }

    GlTarget target;
    std::unique_ptr<UiRenderer> renderer;
    Scene scene;
    Entity* canvasEntity = nullptr;
};

TEST_F(UiVisual, AnImageAndATextAppearWhereTheirRectsAre) {
    // Screen rect (50, 130) .. (150, 230).
    auto* swatch = widget("Swatch", {200, 360, 0}, {200, 200, 0})->addComponent<Image>();
    swatch->color = {1, 0.5f, 0};
    // Screen rect (225, 150) .. (575, 210).
    auto* title = widget("Title", {800, 360, 0}, {700, 120, 0})->addComponent<Text>();
    title->text = "ROAD ROT 123";
    title->fontSize = 64;
    title->alignment = TextAlignment::center;
    title->verticalAlignment = TextVerticalAlignment::middle;
    draw();

    EXPECT_TRUE(near(target.at(100, 180), {255, 128, 0, 255}));
    EXPECT_TRUE(near(target.at(52, 132), {255, 128, 0, 255})) << "the image fills its rect";
    EXPECT_TRUE(near(target.at(47, 180), kBackground)) << "and no more";
    EXPECT_TRUE(near(target.at(153, 180), kBackground));

    const int inside = target.count(225, 150, 575, 210, bright);
    EXPECT_GT(inside, 350 * 60 / 20) << "the letters cover a good part of their rect";
    const int all = target.count(0, 0, kW, kH, bright);
    EXPECT_EQ(all, inside) << "no text pixel outside the text's rect";
    EXPECT_TRUE(near(target.at(10, 10), kBackground));
    EXPECT_EQ(renderer->lastDrawCalls(), 2)
        << "the picture in one draw, the letters (a shader of their own) in another";
}

TEST_F(UiVisual, ATurnedOrScaledWidgetIsDrawnTurnedOrScaledAboutItsPivot) {
    // Screen rect (50, 130) .. (150, 230), centre (100, 180).
    Entity* e = widget("Emblem", {200, 360, 0}, {200, 200, 0});
    e->addComponent<Image>()->color = {1, 0.5f, 0};
    e->setLocalRotation(Quat::euler(0, 0, 45));
    draw();
    EXPECT_TRUE(near(target.at(100, 180), {255, 128, 0, 255}));
    // Turned by 45 degrees, the square becomes a diamond reaching 50 * 1.414, about 70.7, from its
    // centre along each axis. This point is 45 + 45 = 90 away counted along both axes, so outside;
    // (165, 180) is 65 away along one, so inside.
    EXPECT_TRUE(near(target.at(55, 135), kBackground)) << "the unturned corner is left bare";
    EXPECT_TRUE(near(target.at(165, 180), {255, 128, 0, 255})) << "the turned corner reaches out";
    e->setLocalRotation(Quat::identity());
    // The half-size grows from 50 to 75, putting the right edge at 175, between the two points
    // checked below.
    e->setLocalScale({1.5f, 1.5f, 1});
    draw();
    EXPECT_TRUE(near(target.at(170, 180), {255, 128, 0, 255}));
    EXPECT_TRUE(near(target.at(180, 180), kBackground));
}

TEST_F(UiVisual, LettersNewToTheAtlasShowInTheFrameThatFirstNeedsThem) {
    // Screen rect (100, 100) .. (400, 200).
    auto* text = widget("Word", {500, 420, 0}, {600, 200, 0})->addComponent<Text>();
    text->text = "ROAD";
    text->fontSize = 80;
    draw();
    const int before = target.count(100, 100, 400, 200, bright);
    ASSERT_GT(before, 0);
    text->text = "\u03A9\u0416\u00C6"; // none of them in the atlas yet
    draw();
    // Three other letters replace four, so the counts cannot match; half is a loose bound that
    // still fails if the new letters are missing from this first frame.
    EXPECT_GT(target.count(100, 100, 400, 200, bright), before / 2);
}

TEST_F(UiVisual, AHalfFilledImageShowsItsLeftHalfAndBottomHalf) {
    // Screen rects (100, 100) .. (200, 200) and (300, 100) .. (400, 200).
    auto* across = widget("Across", {300, 420, 0}, {200, 200, 0})->addComponent<Image>();
    across->setFillAmount(0.5f);
    auto* up = widget("Up", {700, 420, 0}, {200, 200, 0})->addComponent<Image>();
    // The vertical fill rises from the bottom, which is the larger y on screen: rows 150..200 are
    // filled and 100..150 left bare.
    up->fillMethod = Image::FillMethod::vertical;
    up->setFillAmount(0.5f);
    draw();
    EXPECT_TRUE(near(target.at(125, 150), {255, 255, 255, 255}));
    EXPECT_TRUE(near(target.at(175, 150), kBackground));
    EXPECT_TRUE(near(target.at(350, 175), {255, 255, 255, 255}));
    EXPECT_TRUE(near(target.at(350, 125), kBackground));
}

TEST_F(UiVisual, ARawImageShowsItsPixelsTopRowFirst) {
    // Screen rect (100, 100) .. (200, 200); the 2x2 picture is red, green over blue, white.
    auto* raw = widget("Icon", {300, 420, 0}, {200, 200, 0})->addComponent<RawImage>();
    ASSERT_TRUE(raw->setPixels(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}));
    draw();
    // Each quarter's middle lies between screen pixels, so filtering mixes in a little of its neighbours.
    EXPECT_TRUE(near(target.at(125, 125), {255, 0, 0, 255}, 12));
    // Pixel 125 is sampled at 125.5, a hundredth of a 50-pixel texel past the texel's middle. Over
    // both axes that takes about 5 from the red quarter's red, more than the usual tolerance of 4.
    EXPECT_TRUE(near(target.at(175, 125), {0, 255, 0, 255}, 12));
    EXPECT_TRUE(near(target.at(125, 175), {0, 0, 255, 255}, 12));
    EXPECT_TRUE(near(target.at(175, 175), {255, 255, 255, 255}, 12));
}

TEST_F(UiVisual, TheImmediateGuiPassDrawsOverTheCanvas) {
    // Covers the whole screen, so the green box can show only if it is drawn after the canvas.
    auto* back = widget("Back", {640, 360, 0}, {1280, 720, 0})->addComponent<Image>();
    back->color = {1, 0, 0};
    // Any live component can own a callback.
    auto* owner = scene.createEntity("Overlay")->addComponent<CanvasGroup>();
    ImmediateGui::add(owner, [] { ImmediateGui::box({10, 10, 50, 50}, {0, 1, 0}, 1); });
    draw();
    EXPECT_TRUE(near(target.at(30, 30), {0, 255, 0, 255}));
    EXPECT_TRUE(near(target.at(100, 100), {255, 0, 0, 255}));
}

TEST_F(UiVisual, TheFocusRingFramesTheFocusedButtonOnDarkAndLightPanels) {
    // One reference pixel per screen pixel. Dark at screen (100, 100) .. (300, 180), Light at
    // (340, 100) .. (540, 180).
    Canvas* canvas = canvasEntity->getComponent<Canvas>();
    canvas->referenceWidth = kW;
    canvas->referenceHeight = kH;
    // Chosen to stay apart from the colour tests below. The light panel is about (255, 217, 77),
    // whose green is too high for `amber`; the dark one is about (18, 20, 26) and does count as
    // `dark`.
    const Vec3 colours[2] = {{0.07f, 0.08f, 0.1f}, {1, 0.85f, 0.3f}};
    for (int i = 0; i < 2; ++i) {
        Entity* e = widget(i == 0 ? "Dark" : "Light", {200.0f + 240.0f * static_cast<float>(i), 220, 0},
                           {200, 80, 0});
        e->addComponent<Image>()->color = colours[i];
        e->addComponent<Button>();
    }
    // Plays a press and a release as two frames, each handled by the UI, so the key is up again
    // before the next one is sent.
    auto keyFrame = [&](const char* key) {
        Input::Feed::beginFrame();
        Input::Feed::keyDown(key);
        Input::Feed::endPoll(1.0f / 60.0f);
        Ui::processInput(scene);
        Input::Feed::beginFrame();
        Input::Feed::keyUp(key);
        Input::Feed::endPoll(1.0f / 60.0f);
        Ui::processInput(scene);
    };
    auto amber = [](Rgba p) { return p.r > 200 && p.g > 120 && p.g < 210 && p.b < 90; };
    // The background's blue of 77 keeps it out of this test.
    auto dark = [](Rgba p) { return p.r < 60 && p.g < 60 && p.b < 60; };
    // The pixels between a button's rect grown by `out` and shrunk by `in`.
    auto band = [&](int x0, int y0, int x1, int y1, int out, int in, const std::function<bool(Rgba)>& pick) {
        // Counts the larger rect and takes away the smaller. For the dark button with 8 out and 3
        // in, that is 216 * 96 - 194 * 74 = 6380 pixels. The two buttons' bands end at x 308 and
        // start at 332, so neither counts the other's ring.
        return target.count(x0 - out, y0 - out, x1 + out, y1 + out, pick) -
               target.count(x0 + in, y0 + in, x1 - in, y1 - in, pick);
    };
    auto ring = [&](int x0, int y0, int x1, int y1, const std::function<bool(Rgba)>& pick) {
        return band(x0, y0, x1, y1, 8, 3, pick);
    };
    draw();
    EXPECT_EQ(ring(100, 100, 300, 180, amber), 0) << "no ring before a key is used";
    keyFrame("Tab"); // shows the ring on the first button
    draw();
    // The button's perimeter is 2 * (200 + 80) = 560 pixels, so this asks for more than three
    // amber pixels per pixel of edge.
    EXPECT_GT(ring(100, 100, 300, 180, amber), 3 * 2 * (200 + 80))
        << "an amber frame all round the dark button";
    EXPECT_EQ(ring(340, 100, 540, 180, amber), 0) << "only around the focused one";
    keyFrame("Right");
    draw();
    EXPECT_GT(ring(340, 100, 540, 180, amber), 3 * 2 * (200 + 80));
    // Looks only at the three pixels inside the edge, where the panel itself is not dark, so what
    // is found belongs to the ring. The same check on the dark button would count its panel.
    EXPECT_GT(band(340, 100, 540, 180, 0, 3, dark), 2 * (200 + 80))
        << "a dark edge shows it on a light panel";
    EXPECT_EQ(ring(100, 100, 300, 180, amber), 0);
}

TEST_F(UiVisual, WorldTextStandsInTheSceneAndIsHiddenBehindNearerDepth) {
    auto* sign = scene.createEntity("Sign")->addComponent<TextMesh>();
    sign->text = "ROT";
    sign->characterSize = 0.5f;
    // World x -4..4 and y -2.25..2.25 fill the screen; depth is taken from z.
    float viewProjection[16] = {0.25f, 0, 0, 0, 0, 1 / 2.25f, 0, 0, 0, 0, 0.01f, 0, 0, 0, 0, 1};
    // The sign's plane at z 0 lands at the middle of the depth range, 0.5: in front of a buffer
    // cleared to 1 and behind one cleared to 0.
    auto drawWorld = [&](float clearDepth) {
        target.clear(clearDepth);
        renderer->renderWorldText(scene, viewProjection, kW, kH);
        target.read();
    };
    drawWorld(1);
    // The origin maps to the screen's centre at 80 pixels per world unit (640 / 8), so this
    // 200x100 box spans 2.5 by 1.25 units around it.
    const int middle = target.count(kW / 2 - 100, kH / 2 - 50, kW / 2 + 100, kH / 2 + 50, bright);
    EXPECT_GT(middle, 200);
    EXPECT_EQ(target.count(0, 0, kW, kH, bright), middle) << "only around the sign's origin";
    drawWorld(0);
    EXPECT_EQ(target.count(0, 0, kW, kH, bright), 0) << "whatever is nearer hides it";
}

// The area world text covers, which a backdrop drawn smaller draws the scene's depth into again:
// every pixel the text lights lies inside it, and it is far smaller than the screen; nothing to
// draw is no area, and text reaching behind the camera takes the whole screen.
TEST_F(UiVisual, TheWorldTextsAreaHoldsEveryPixelItDrawsAndNoMore) {
    Entity* eye = scene.createEntity("Eye");
    auto* camera = eye->addComponent<Camera>();
    int area[4] = {};
    EXPECT_FALSE(renderer->worldTextArea(scene, *camera, kW, kH, area)) << "no text, no area";
    Entity* signEntity = scene.createEntity("Sign");
    signEntity->setLocalPosition({0.5f, -0.3f, 6});
    auto* sign = signEntity->addComponent<TextMesh>();
    sign->text = "ROT";
    sign->characterSize = 0.3f;
    ASSERT_TRUE(renderer->worldTextArea(scene, *camera, kW, kH, area));
    target.clear(1);
    renderer->renderWorldText(scene, *camera, kW, kH);
    target.read();
    // The target's rows run top down, the area's bottom up.
    const int top = kH - (area[1] + area[3]);
    const int inside = target.count(area[0], top, area[0] + area[2], top + area[3], bright);
    EXPECT_GT(inside, 20);
    EXPECT_EQ(target.count(0, 0, kW, kH, bright), inside) << "nothing drawn outside the area";
    EXPECT_LT(area[2] * area[3], kW * kH / 8)
        << area[0] << "," << area[1] << " " << area[2] << "x" << area[3];
    sign->text.clear();
    EXPECT_FALSE(renderer->worldTextArea(scene, *camera, kW, kH, area)) << "empty text draws nothing";
    sign->text = "ROT";
    signEntity->setLocalPosition({0, 0, 0.05f}); // its letters straddle the camera
    sign->characterSize = 1;
    ASSERT_TRUE(renderer->worldTextArea(scene, *camera, kW, kH, area));
    EXPECT_EQ(area[2], kW);
    EXPECT_EQ(area[3], kH);
}

// A steady frame asks the driver nothing: the interface's passes set the state they need from the
// state every pass leaves (gl::rest), where asking what it is would wait on the driver each time.
TEST_F(UiVisual, AFrameOfTheInterfaceAsksTheDriverNothing) {
    Entity* picture = widget("Picture", {300, 300, 0}, {200, 100, 0});
    picture->addComponent<Image>()->color = {1, 0, 0};
    Entity* label = widget("Label", {800, 300, 0}, {400, 100, 0});
    label->addComponent<Text>()->text = "KILLS 12";
    auto* sign = scene.createEntity("Sign")->addComponent<TextMesh>();
    sign->text = "ROT";
    const float viewProjection[16] = {0.25f, 0, 0, 0, 0, 1 / 2.25f, 0, 0, 0, 0, 0.01f, 0, 0, 0, 0, 1};
    Scene overlay;
    Entity* ad = overlay.createEntity("Ad");
    ad->addComponent<Canvas>();
    auto frame = [&] {
        target.clear();
        renderer->renderWorldText(scene, viewProjection, kW, kH);
        renderer->render(scene, kW, kH);
        renderer->renderOverlay(overlay, kW, kH);
    };
    frame(); // the first frame uploads the letters it needs
    target.read();
    ASSERT_GT(target.count(0, 0, kW, kH, bright), 100) << "the label and the sign were drawn";
    test::GlQueryCounter counter;
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(counter.queries(), 0);
}

} // namespace
