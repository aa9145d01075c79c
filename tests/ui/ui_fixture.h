#pragma once
// A UI in a test: a scene with one canvas at the game's reference size, widgets made in code, and
// input fed as a backend feeds it, one frame at a time.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/probe.h"
#include "platform/app/data_folder.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

// Writes its press and release calls into the probe journal, as the game's steering buttons react.
class PointerProbe : public rr::ComponentOf<PointerProbe> {
    RR_COMPONENT(PointerProbe)
  public:
    void OnPointerDown() { journal().push_back(entity().name + ".down"); }
    void OnPointerUp() { journal().push_back(entity().name + ".up"); }
};

class UiTest : public ::testing::Test {
  protected:
    // The game's own assets, for its font where the build finds no system font (no fontconfig).
    rr::DataFolder gameData{{ROADROT_ASSETS_DIR}};
    // Made before the scene and gone after it: the test plays on an engine of its own, as a run of
    // the app does.
    rr::Engine engine;

    void SetUp() override {
        rr::Assets::setCurrent(&gameData);
        canvasEntity = scene.createEntity("Canvas");
        canvas = canvasEntity->addComponent<rr::Canvas>();
        target = scene.createEntity("Handler")->addComponent<Probe>();
        target->label = "probe";
        journal().clear();
    }

    // A widget of `size` reference pixels whose centre sits at `centre` from the parent's
    // bottom-left corner (reference pixels, y up).
    rr::Entity* widget(const std::string& name, rr::Vec3 centre, rr::Vec3 size,
                       rr::Entity* parent = nullptr) {
        rr::Entity* e = scene.createEntity(name, parent ? parent : canvasEntity);
        auto* rt = e->addComponent<rr::RectTransform>();
        rt->setAnchorMin({0, 0, 0});
        rt->setAnchorMax({0, 0, 0});
        rt->setAnchoredPosition(centre);
        rt->setSizeDelta(size);
        return e;
    }
    // An Image with a Button bound to the probe's "Named" operation under `argument`.
    rr::Button* button(const std::string& name, rr::Vec3 centre, rr::Vec3 size,
                       rr::Entity* parent = nullptr) {
        rr::Entity* e = widget(name, centre, size, parent);
        e->addComponent<rr::Image>();
        auto* b = e->addComponent<rr::Button>();
        b->target = target;
        b->operation = "Named";
        b->argument = name;
        return b;
    }
    // One frame's input step: `feed` gives the events, then the UI delivers them.
    void frame(const std::function<void()>& feed) {
        rr::Input::Feed::beginFrame();
        feed();
        rr::Input::Feed::endPoll(1.0f / 60.0f);
        rr::Ui::processInput(scene);
    }
    void tap(int pointer, float x, float y) {
        frame([&] {
            rr::Input::Feed::pointerDown(pointer, x, y);
            rr::Input::Feed::pointerUp(pointer, x, y);
        });
    }
    std::string hitName(float x, float y) {
        rr::Entity* e = rr::Ui::raycast(scene, x, y);
        return e ? e->name : "";
    }

    rr::Scene scene;
    rr::Entity* canvasEntity = nullptr;
    rr::Canvas* canvas = nullptr;
    Probe* target = nullptr;
};
