// Each scene lists its own buttons, canvases and world texts: the UI taking input for a scene, and
// the renderer drawing one, walk that scene's and nothing of another running beside it (the ad
// overlay's beside the game's), and a scene that goes takes its lists with it while the others
// keep theirs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/probe.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/focus.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/ui.h"

using namespace rr;

namespace {

// A canvas with one button in the middle of the screen, on Space, and a text in the world.
struct Panel {
    Canvas* canvas;
    Button* button;
    TextMesh* text;
};

Panel panelIn(Scene& s, const std::string& label) {
    Panel p;
    Entity* root = s.createEntity("Canvas");
    p.canvas = root->addComponent<Canvas>();
    Probe* handler = s.createEntity("Handler")->addComponent<Probe>();
    handler->label = label;
    Entity* e = s.createEntity("Go", root);
    auto* rt = e->addComponent<RectTransform>();
    rt->setAnchorMin({0.5f, 0.5f, 0});
    rt->setAnchorMax({0.5f, 0.5f, 0});
    rt->setSizeDelta({200, 100, 0});
    e->addComponent<Image>();
    p.button = e->addComponent<Button>();
    p.button->target = handler;
    p.button->operation = "Named";
    p.button->argument = "Go";
    p.button->shortcuts = {"Space"};
    p.text = s.createEntity("Sign")->addComponent<TextMesh>();
    p.text->text = label;
    return p;
}

template <class T> bool onlyOne(const std::vector<T*>& list, const T* item) {
    return list.size() == 1 && list.front() == item;
}

void expectListsHoldOnly(const Scene& s, const Panel& p, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(onlyOne(Button::enabledButtons(s), p.button));
    EXPECT_TRUE(onlyOne(TextMesh::enabledMeshes(s), p.text));
    EXPECT_EQ(Canvas::roots(s), std::vector<Canvas*>{p.canvas});
    EXPECT_EQ(Focus::focusable(s), std::vector<Button*>{p.button});
}

void expectListsEmpty(const Scene& s, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(Button::enabledButtons(s).empty());
    EXPECT_TRUE(TextMesh::enabledMeshes(s).empty());
    EXPECT_TRUE(Canvas::roots(s).empty());
    EXPECT_TRUE(Focus::focusable(s).empty());
}

class SceneUiLists : public ::testing::Test {
  protected:
    // Made first and gone last: the test plays on an engine of its own, as a run of the app does.
    Engine engine;

    void SetUp() override { journal().clear(); }

    // One frame's input step, taken by one scene only, as the overlay takes it while it shows.
    static void frameIn(Scene& s, void (*feed)()) {
        Input::Feed::beginFrame();
        feed();
        Input::Feed::endPoll(1.0f / 60.0f);
        Ui::processInput(s);
    }
    // The clicks the journal has seen since the last call, and nothing else.
    static std::vector<std::string> clicks() {
        std::vector<std::string> out;
        for (const std::string& line : journal())
            if (line.find(".Named:") != std::string::npos) out.push_back(line);
        journal().clear();
        return out;
    }
};

TEST_F(SceneUiLists, EachSceneListsOnlyItsOwn) {
    Scene game, overlay;
    expectListsEmpty(game, "nothing yet");
    Panel g = panelIn(game, "game");
    expectListsEmpty(overlay, "the overlay, with only the game's");
    Panel o = panelIn(overlay, "overlay");
    expectListsHoldOnly(game, g, "the game's");
    expectListsHoldOnly(overlay, o, "the overlay's");

    // Switched off in the game: gone from the game's lists, the overlay's untouched.
    for (Component* c : std::initializer_list<Component*>{g.canvas, g.button, g.text})
        c->setEnabled(false);
    expectListsEmpty(game, "the game's, all switched off");
    expectListsHoldOnly(overlay, o, "the overlay's, beside the game's switched off");

    for (Component* c : std::initializer_list<Component*>{g.canvas, g.button, g.text})
        c->setEnabled(true);
    expectListsHoldOnly(game, g, "the game's, on again");
    expectListsHoldOnly(overlay, o, "the overlay's, the game's on again");
}

TEST_F(SceneUiLists, ButtonsAndTextsKeepTheOrderTheyWereEnabledIn) {
    Scene game;
    std::vector<Button*> buttons;
    std::vector<TextMesh*> texts;
    for (const char* name : {"A", "B", "C", "D"}) {
        Entity* e = game.createEntity(name);
        buttons.push_back(e->addComponent<Button>());
        texts.push_back(e->addComponent<TextMesh>());
    }
    buttons[1]->setEnabled(false);
    texts[1]->setEnabled(false);
    EXPECT_EQ(Button::enabledButtons(game), (std::vector<Button*>{buttons[0], buttons[2], buttons[3]}));
    EXPECT_EQ(TextMesh::enabledMeshes(game), (std::vector<TextMesh*>{texts[0], texts[2], texts[3]}));
    buttons[1]->setEnabled(true);
    texts[1]->setEnabled(true);
    game.destroy(&buttons[0]->entity());
    game.processRemovals();
    EXPECT_EQ(Button::enabledButtons(game), (std::vector<Button*>{buttons[2], buttons[3], buttons[1]}));
    EXPECT_EQ(TextMesh::enabledMeshes(game), (std::vector<TextMesh*>{texts[2], texts[3], texts[1]}));
}

// Both scenes have a button on Space in the same spot: the scene taking the input is the only one
// whose button is pressed, by the key or by a finger.
TEST_F(SceneUiLists, OnlyTheSceneTakingInputHasItsButtonsPressed) {
    Scene game, overlay;
    Panel g = panelIn(game, "game");
    Panel o = panelIn(overlay, "overlay");
    struct Case {
        const char* what;
        Scene* taking;
        const Button* pressed;
        const Button* untouched;
        const char* click;
    } cases[] = {
        {"the overlay showing", &overlay, o.button, g.button, "overlay.Named:Go"},
        {"the game after it", &game, g.button, o.button, "game.Named:Go"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frameIn(*c.taking, [] { Input::Feed::keyDown("Space"); });
        EXPECT_TRUE(c.pressed->isPressed());
        EXPECT_FALSE(c.untouched->isPressed());
        frameIn(*c.taking, [] { Input::Feed::keyUp("Space"); });
        EXPECT_EQ(clicks(), std::vector<std::string>{c.click}) << "the key";
        frameIn(*c.taking, [] {
            Input::Feed::pointerDown(0, 640, 360);
            Input::Feed::pointerUp(0, 640, 360);
        });
        EXPECT_EQ(clicks(), std::vector<std::string>{c.click}) << "a finger";
    }
}

TEST_F(SceneUiLists, ASceneGoingWithItsUiLiveLeavesTheOthersListsWhole) {
    Scene game;
    Panel g = panelIn(game, "game");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto overlay = std::make_unique<Scene>();
        panelIn(*overlay, "overlay");
        panelIn(*overlay, "overlay");
        overlay.reset(); // its components go while its lists are still there, then the lists
        expectListsHoldOnly(game, g, "the game's, after the overlay went");
        frameIn(game, [] { Input::Feed::keyDown("Space"); });
        frameIn(game, [] { Input::Feed::keyUp("Space"); });
        EXPECT_EQ(clicks(), std::vector<std::string>{"game.Named:Go"});
    }
    // Unloading removes the scene's entities; its lists stay for what comes next.
    game.unload();
    expectListsEmpty(game, "the game's, unloaded");
    Panel again = panelIn(game, "game");
    expectListsHoldOnly(game, again, "the game's, after the next load");
}

} // namespace
