// The menu's panels over its 3D garage, on phones held upright and across, small and large: no
// panel runs off the screen or writes over the garage's sign (a text on a plate hides what is
// behind it), and a showroom's panel
// leaves its stage's vehicle in view. Worked out on the canvas layout and the camera's projection, as the
// renderer draws them.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui.h"
#include "support/game_fixture.h"
#include "support/screen_rects.h"

using namespace rr;

namespace {

class MenuViews : public GameFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GameFixture::SetUp());
        if (Status fonts = Ui::init(); !fonts) GTEST_SKIP() << "no font on this machine: " << fonts.error();
        ASSERT_TRUE(load("Mainmenu"));
        frames(2);
        std::tie(w, h) = GetParam();
        Canvas::setScreenSize(w, h);
        canvas = scene().find("/Canvas")->getComponent<Canvas>();
        camera = Camera::main(scene());
        ASSERT_NE(camera, nullptr);
    }
    void TearDown() override {
        Canvas::setScreenSize(1280, 720);
        GameFixture::TearDown();
    }
    // Shows one panel of the canvas (and the top bar), with the 3D stage it brings.
    void show(const std::string& panel) {
        for (Entity* e : scene().find("/Canvas")->children())
            e->setActive(e->name == panel || e->name == "TopBar");
        scene().find("/Canvas/TopBar/BackButton")->setActive(panel != "MainPanel");
        scene().find("/Showroom/Vehicles")->setActive(panel == "VehicleShowroom");
        scene().find("/Showroom/Guns")->setActive(panel == "GunShowroom");
        seconds(2); // the panels' widgets slide in
        canvas->layout();
    }
    std::optional<Rect> onScreen(const char* path) {
        return screen_rects::projected(*scene().find(path), *camera, w, h);
    }
    int w = 0, h = 0;
    Canvas* canvas = nullptr;
    Camera* camera = nullptr;
};

TEST_P(MenuViews, NoPanelWritesOverTheGaragesSign) {
    std::optional<Rect> sign = onScreen("/Garage/Sign");
    ASSERT_TRUE(sign.has_value()) << "the sign is in view";
    for (Entity* panel : scene().find("/Canvas")->children()) {
        if (panel->name == "TopBar" || panel->name == "LoadingPanel" || panel->name == "KeysPanel") continue;
        show(panel->name);
        for (const screen_rects::Shown& s : screen_rects::pressedOrRead(*canvas)) {
            if (s.button || s.onPlate) continue;
            EXPECT_FALSE(screen_rects::meet(s.rect, *sign))
                << s.path << " is written over the sign (" << s.rect.x << "," << s.rect.y << " "
                << s.rect.width << "x" << s.rect.height << " against " << sign->x << "," << sign->y << " "
                << sign->width << "x" << sign->height << ")";
        }
    }
}

// The card, the buttons and the title leave the showcase's vehicle in view: upright, where the screen
// has room below the stage, none of its box; across, its upper four fifths (the card may reach the
// wheels' box, which the turned car does not fill).
TEST_P(MenuViews, AShowroomLeavesItsVehicleInView) {
    show("VehicleShowroom");
    std::optional<Rect> vehicle = onScreen("/Showroom/Vehicles/Showcase/Vehicle0");
    ASSERT_TRUE(vehicle.has_value());
    Rect kept = *vehicle;
    if (w > h) kept.height *= 0.8f;
    for (const char* part : {"Card", "Select", "WatchAd", "Title"}) {
        Entity* e = scene().find(std::string("/Canvas/VehicleShowroom/") + part);
        ASSERT_NE(e, nullptr) << part;
        const Rect r = e->getComponent<RectTransform>()->worldRect();
        EXPECT_FALSE(screen_rects::meet(r, kept))
            << part << " covers the vehicle (" << r.x << "," << r.y << " " << r.width << "x" << r.height
            << " against " << kept.x << "," << kept.y << " " << kept.width << "x" << kept.height << ")";
    }
}

// Nothing a panel offers runs off the screen or lies on another: every active button and every
// text lies on it whole, and no two buttons share a pixel (but for one standing on another).
TEST_P(MenuViews, EveryPanelFitsTheScreen) {
    for (Entity* panel : scene().find("/Canvas")->children()) {
        if (panel->name == "TopBar" || panel->name == "LoadingPanel") continue;
        show(panel->name);
        const std::vector<screen_rects::Shown> shown = screen_rects::pressedOrRead(*canvas);
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const screen_rects::Shown &a = shown[i], &b = shown[j];
                if (!a.button || !b.button || b.path.starts_with(a.path + "/") ||
                    a.path.starts_with(b.path + "/"))
                    continue;
                EXPECT_FALSE(screen_rects::meet(a.rect, b.rect)) << a.path << " lies on " << b.path;
            }
        for (const screen_rects::Shown& s : shown)
            EXPECT_TRUE(s.rect.x >= -0.5f && s.rect.y >= -0.5f &&
                        s.rect.right() <= static_cast<float>(w) + 0.5f &&
                        s.rect.bottom() <= static_cast<float>(h) + 0.5f)
                << s.path << " runs off the screen: " << s.rect.x << "," << s.rect.y << " " << s.rect.width
                << "x" << s.rect.height;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuViews, ::testing::ValuesIn(screen_rects::kPhoneShapes),
                         [](const auto& info) { return screen_rects::shapeName(info.param); });

} // namespace
