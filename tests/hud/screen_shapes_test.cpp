// The driving scene's interface at every screen shape, from a phone held upright to a wide monitor:
// in each of its screens (the start prompt, the HUD in either steering mode, the pause menu, the
// scorecard, the settings over the pause and the keys panel; the first three with their captions by
// touch too), with the longest figures a run can show, nothing runs off the screen, no two widgets
// overlap and no text is cut. Worked out on the canvas layout, as the renderer draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "support/game_fixture.h"
#include "support/screen_rects.h"

using namespace rr;

namespace {

// The road's half width and its surface's height (tools/models.py: ROAD_W, tools/scenelib.py: GROUND_Y).
constexpr float kRoadHalfWidth = 3.8f, kRoadY = -0.45f;

struct Shape {
    int width, height;
};
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.width << "x" << s.height;
}

// What one widget shows: a text's glyphs, or an image's rect.
struct Shown {
    std::string path;
    Rect rect;
    int node;
};

bool overlap(const Rect& a, const Rect& b) {
    constexpr float kTouch = 1.0f; // sharing an edge is not overlapping
    return std::min(a.right(), b.right()) - std::max(a.x, b.x) > kTouch &&
           std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y) > kTouch;
}

// Badges meant to sit on another widget: the boosts left on the N2O button.
bool meantToOverlap(const std::string& a, const std::string& b) {
    auto is = [](const std::string& p, const char* tail) { return p.ends_with(tail); };
    return (is(a, "/NitroCount") && is(b, "/Nitro")) || (is(b, "/NitroCount") && is(a, "/Nitro"));
}

class ScreenShapes : public GameFixture, public ::testing::WithParamInterface<Shape> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GameFixture::SetUp());
        if (Status fonts = Ui::init(); !fonts) GTEST_SKIP() << "no font on this machine: " << fonts.error();
        Canvas::setScreenSize(GetParam().width, GetParam().height);
        // A best from earlier runs brings the banner; by 2.3 s it rests in its place.
        store->setFloat("BestDistance", 999999);
        ASSERT_TRUE(load());
        seconds(2.3);
        canvas = scene().find("/Canvas")->getComponent<Canvas>();
        ASSERT_NE(canvas, nullptr);
        // The longest figures a run shows.
        for (const char* p : {"/Canvas/HudMenu/Kills/Value", "/Canvas/HudMenu/Cash/Value"})
            setText(p, "99999");
        setText("/Canvas/HudMenu/Distance/Value", "99999 m");
        setText("/Canvas/HudMenu/Best/Value", "999999");
        setText("/Canvas/HudMenu/TiltLayout/NitroCount", "9");
        setText("/Canvas/HudMenu/ButtonLayout/NitroCount", "9");
        setText("/Canvas/BestBanner/Label", "BEST 999999 m");
        for (const char* row : {"Kills", "Cash"})
            setText(std::string("/Canvas/GameEndMenu/Panel/") + row + "Row/Value", "99999");
        for (const char* row : {"Distance", "Best"})
            setText(std::string("/Canvas/GameEndMenu/Panel/") + row + "Row/Value", "999999  M");
    }
    void TearDown() override {
        Canvas::setScreenSize(1280, 720);
        GameFixture::TearDown();
    }
    void setText(const std::string& path, const std::string& value) {
        Entity* e = scene().find(path);
        ASSERT_NE(e, nullptr) << path;
        e->getComponent<Text>()->text = value;
    }
    // Shows exactly the given panels of the canvas (with their own children as the scene has them).
    void show(std::initializer_list<const char*> panels, std::initializer_list<const char*> alsoOn = {}) {
        for (Entity* e : scene().find("/Canvas")->children())
            e->setActive(false);
        for (const char* p : panels)
            scene().find(p)->setActive(true);
        for (const char* p : alsoOn)
            scene().find(p)->setActive(true);
        canvas->layout();
    }
    std::vector<Shown> shown() {
        std::vector<Shown> out;
        FontLibrary& fonts = *FontLibrary::current();
        const auto& nodes = canvas->nodes();
        const float screenArea = static_cast<float>(GetParam().width) * static_cast<float>(GetParam().height);
        for (size_t i = 0; i < nodes.size(); ++i) {
            const CanvasNode& n = nodes[i];
            if (n.text && !n.text->text.empty()) {
                const TextLayout& laid =
                    n.text->layout(fonts, n.rect, n.rectTransform ? n.rectTransform->scale() : 1);
                Rect r{1e9f, 1e9f, 0, 0};
                float right = -1e9f, bottom = -1e9f;
                for (const PlacedGlyph& g : laid.glyphs) {
                    r.x = std::min(r.x, g.x0);
                    r.y = std::min(r.y, g.y0);
                    right = std::max(right, g.x1);
                    bottom = std::max(bottom, g.y1);
                }
                if (!laid.glyphs.empty()) {
                    r.width = right - r.x;
                    r.height = bottom - r.y;
                    out.push_back({n.entity->path(), r, static_cast<int>(i)});
                }
            } else if (n.image && n.image->alpha > 0 && n.rect.width * n.rect.height < 0.8f * screenArea) {
                // Full-screen shades behind a menu are its backdrop, not a widget.
                out.push_back({n.entity->path(), n.rect, static_cast<int>(i)});
            }
        }
        return out;
    }
    bool above(int ancestor, int node) const {
        const auto& nodes = canvas->nodes();
        for (int i = nodes[static_cast<size_t>(node)].parent; i >= 0;
             i = nodes[static_cast<size_t>(i)].parent)
            if (i == ancestor) return true;
        return false;
    }
    void expectClean(const char* screen) {
        SCOPED_TRACE(screen);
        FontLibrary& fonts = *FontLibrary::current();
        const Rect screenRect{0, 0, static_cast<float>(GetParam().width),
                              static_cast<float>(GetParam().height)};
        std::vector<Shown> all = shown();
        ASSERT_FALSE(all.empty());
        for (const Shown& s : all) {
            EXPECT_TRUE(s.rect.x >= -0.5f && s.rect.y >= -0.5f &&
                        s.rect.right() <= screenRect.right() + 0.5f &&
                        s.rect.bottom() <= screenRect.bottom() + 0.5f)
                << s.path << " runs off the screen: " << s.rect.x << "," << s.rect.y << " " << s.rect.width
                << "x" << s.rect.height;
        }
        for (const CanvasNode& n : canvas->nodes()) {
            if (n.text && !n.text->text.empty()) {
                EXPECT_TRUE(n.text->fits(fonts, n.rect, n.rectTransform ? n.rectTransform->scale() : 1))
                    << n.entity->path() << " is cut: \"" << n.text->text << "\"";
            }
        }
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j) {
                const Shown& a = all[i];
                const Shown& b = all[j];
                if (above(a.node, b.node) || above(b.node, a.node) || meantToOverlap(a.path, b.path))
                    continue;
                EXPECT_FALSE(overlap(a.rect, b.rect)) << a.path << " overlaps " << b.path;
            }
    }
    Canvas* canvas = nullptr;
};

TEST_P(ScreenShapes, TheStartPromptAndTheBestBanner) {
    show({"/Canvas/TutorialInfo", "/Canvas/BestBanner"});
    expectClean("start prompt");
}

// Played by touch, the key boxes and hints name the buttons on the screen instead of keys.
TEST_P(ScreenShapes, TheTouchCaptionsOfTheStartPromptTheHudAndThePause) {
    Input::Feed::setPlayedByTouch(true);
    auto caption = [&](const char* path) { return scene().find(path)->getComponent<Text>()->text; };
    show({"/Canvas/TutorialInfo", "/Canvas/BestBanner"});
    ASSERT_EQ(caption("/Canvas/TutorialInfo/Line1/Key/Label"), "FRONT / BACK") << "the touch captions show";
    expectClean("start prompt by touch");
    show({"/Canvas/HudMenu", "/Canvas/BestBanner"}, {"/Canvas/HudMenu/ButtonLayout"});
    scene().find("/Canvas/HudMenu/TiltLayout")->setActive(false);
    canvas->layout();
    ASSERT_EQ(caption("/Canvas/HudMenu/FireFrontLeft/Key"), "FIRE");
    expectClean("HUD by touch");
    show({"/Canvas/PauseMenu"});
    ASSERT_EQ(caption("/Canvas/PauseMenu/Hint"), "Tap RESUME to drive on");
    expectClean("pause menu by touch");
}

TEST_P(ScreenShapes, TheHudInEitherSteeringMode) {
    show({"/Canvas/HudMenu", "/Canvas/BestBanner"}, {"/Canvas/HudMenu/TiltLayout"});
    scene().find("/Canvas/HudMenu/ButtonLayout")->setActive(false);
    canvas->layout();
    expectClean("HUD, tilt steering");
    scene().find("/Canvas/HudMenu/TiltLayout")->setActive(false);
    scene().find("/Canvas/HudMenu/ButtonLayout")->setActive(true);
    canvas->layout();
    expectClean("HUD, button steering");
}

TEST_P(ScreenShapes, ThePauseMenu) {
    show({"/Canvas/PauseMenu"});
    expectClean("pause menu");
}

TEST_P(ScreenShapes, TheScorecardWithItsNewBestSticker) {
    show({"/Canvas/GameEndMenu"}, {"/Canvas/GameEndMenu/Panel/Buttons", "/Canvas/GameEndMenu/Panel/NewBest"});
    expectClean("scorecard");
}

// The keys panel with the longest key names SDL gives and its longest lines.
TEST_P(ScreenShapes, TheKeysPanelWithItsLongestKeysAndLines) {
    show({"/Canvas/KeysPanel"});
    for (const char* row : {"SteerLeft", "SteerRight", "FireFrontLeft", "FireBackLeft", "FireFrontRight",
                            "FireBackRight", "Nitrous", "Pause"})
        setText(std::string("/Canvas/KeysPanel/Sheet/Rows/") + row + "/Key/Value", "KEYPAD MEMSUBTRACT");
    for (const char* line : {"PRESS THE NEW KEY FOR FIRE FRONT RIGHT  (ESCAPE CANCELS)",
                             "KEYPAD MEMSUBTRACT IS ALREADY FIRE FRONT RIGHT'S KEY"}) {
        setText("/Canvas/KeysPanel/Sheet/Message", line);
        canvas->layout();
        expectClean("keys panel");
    }
}

// The settings panel over the pause, and the same panel in the menu under its top bar, with the
// longest values it shows and the keys row the scene may have.
TEST_P(ScreenShapes, TheSettingsPanelInThePauseAndInTheMenu) {
    auto longest = [&](const std::string& panel) {
        for (const char* row : {"Sound/Music", "Sound/Effects", "Sound/Engine"})
            setText(panel + "/" + row + "/Value", "100%");
        setText(panel + "/Steering/Sensitivity/Value", "0.5x");
        setText(panel + "/Steering/DeadZone/Value", "30%");
        setText(panel + "/Steering/Level/Value", "90\u00b0 L");
        setText(panel + "/Screen/QualityRow/Quality/Label", "HIGH");
        canvas->layout();
    };
    show({"/Canvas/SettingsPanel"}, {"/Canvas/SettingsPanel/Steering/KeysRow"});
    longest("/Canvas/SettingsPanel");
    expectClean("settings in the pause");

    ASSERT_TRUE(load("Mainmenu"));
    frames(1);
    canvas = scene().find("/Canvas")->getComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    show({"/Canvas/SettingsPanel", "/Canvas/TopBar"},
         {"/Canvas/TopBar/BackButton", "/Canvas/SettingsPanel/Steering/KeysRow"});
    longest("/Canvas/SettingsPanel");
    setText("/Canvas/TopBar/Coins/Count", "999999");
    canvas->layout();
    expectClean("settings in the menu");
}

// The banner slides out to the right along its own band: nothing of the HUD may lie in its way.
TEST_P(ScreenShapes, TheBestBannerSlidesOutClearOfTheHud) {
    show({"/Canvas/HudMenu", "/Canvas/BestBanner"},
         {"/Canvas/HudMenu/TiltLayout", "/Canvas/HudMenu/ButtonLayout"});
    Rect banner = scene().find("/Canvas/BestBanner")->getComponent<RectTransform>()->worldRect();
    Rect path{banner.x, banner.y, static_cast<float>(GetParam().width) - banner.x, banner.height};
    for (const Shown& s : shown()) {
        if (s.path.rfind("/Canvas/BestBanner", 0) != 0) {
            EXPECT_FALSE(overlap(path, s.rect)) << s.path << " is in its way";
        }
    }
}

// The HUD leaves the run in view: the N2O button covers no part of the vehicle, and the best banner
// runs, from where it rests to the right edge, clear of the vehicle and of the road ahead of it.
TEST_P(ScreenShapes, TheN2OButtonAndTheBestBannerLeaveTheVehicleAndTheRoadAheadInView) {
    const int w = GetParam().width, h = GetParam().height;
    Camera* camera = Camera::main(scene());
    Entity* player = scene().findWithTag("Player");
    ASSERT_TRUE(camera && player);
    std::optional<Rect> vehicle = screen_rects::projected(*player, *camera, w, h);
    ASSERT_TRUE(vehicle.has_value());
    // The road's surface from just ahead of the vehicle to where the fog closes it.
    const Vec3 at = player->position();
    float top = 1e9f, left = 1e9f, right = -1e9f;
    for (float ahead : {4.0f, 10.0f, 25.0f, 60.0f, 150.0f})
        for (float side : {-kRoadHalfWidth, kRoadHalfWidth}) {
            Vec3 p = camera->worldToScreenPoint({side, kRoadY, at.z + ahead}, w, h);
            top = std::min(top, p.y);
            left = std::min(left, p.x);
            right = std::max(right, p.x);
        }
    const Rect road{left, top, right - left, vehicle->y - top};

    show({"/Canvas/HudMenu", "/Canvas/BestBanner"},
         {"/Canvas/HudMenu/TiltLayout", "/Canvas/HudMenu/ButtonLayout"});
    const Rect nitro = scene().find("/Canvas/HudMenu/Nitro")->getComponent<RectTransform>()->worldRect();
    EXPECT_FALSE(screen_rects::meet(nitro, *vehicle))
        << "the N2O button (" << nitro.y << " to " << nitro.bottom() << ") covers the vehicle (" << vehicle->y
        << " to " << vehicle->bottom() << ")";
    Rect banner = scene().find("/Canvas/BestBanner")->getComponent<RectTransform>()->worldRect();
    Rect path{banner.x, banner.y, static_cast<float>(w) - banner.x, banner.height};
    EXPECT_FALSE(screen_rects::meet(path, *vehicle)) << "the banner runs over the vehicle";
    EXPECT_FALSE(screen_rects::meet(path, road)) << "the banner (" << path.y << " to " << path.bottom()
                                                 << ") runs over the road ahead (from " << road.y << ")";
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenShapes,
                         ::testing::Values(Shape{720, 1280}, Shape{800, 800}, Shape{1280, 720},
                                           Shape{2560, 1080}, Shape{1080, 2520}, Shape{640, 1136},
                                           Shape{2520, 1080}, Shape{1080, 2340}, Shape{2340, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace
