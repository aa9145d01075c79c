// Pointers and shortcuts: hit testing front to back, several fingers at once, releases that never
// leave a control held, and shortcut keys clicking through the same path as a pointer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include <unistd.h>

#include "platform/core/log.h"
#include "platform/scene/scene_data.h"
#include "ui/ui_fixture.h"

using namespace rr;

namespace {

// Screen points (y down) of the widgets below, at the reference size 1280x720.
constexpr float kScreenH = 720;
// The widgets are placed with y up and pointers report y down. At the reference size one canvas
// unit is one pixel, so a flip is enough: 600 up is 120 down.
float screenY(float yUp) {
    return kScreenH - yUp;
}

// Builds the overlapping widgets that the cases below aim at. Later siblings are in front, so the
// order of creation in SetUp is part of the test.
class HitTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // A spans x 100..300, B x 250..450 (in front where they overlap), both y 100..300 (up).
        button("A", {200, 200, 0}, {200, 200, 0});
        button("B", {350, 200, 0}, {200, 200, 0});
        // A see-through overlay over A's left part: its group lets pointers pass.
        Entity* glass = widget("Glass", {150, 200, 0}, {100, 200, 0});
        glass->addComponent<CanvasGroup>()->blocksRaycasts = false;
        // Shine fills Glass exactly, x 100..200. It is an image with no group of its own, so the
        // point at x 120 reaches A only if the parent's group lets pointers through for its
        // children too.
        widget("Shine", {50, 100, 0}, {100, 200, 0}, glass)->addComponent<Image>();
        // A hidden button over B's right part.
        button("Hidden", {425, 200, 0}, {50, 200, 0})->entity().setActive(false);
        // A locked button: its group catches pointers but lets nothing react.
        Entity* locked = widget("Locked", {700, 200, 0}, {200, 200, 0});
        locked->addComponent<CanvasGroup>()->interactable = false;
        // Inner fills the locked panel, x 600..800, so a point at 650 is on the button itself and
        // not merely on its parent.
        button("Inner", {100, 100, 0}, {200, 200, 0}, locked);
        // A label on top of B's middle: labels let pointers through.
        auto* label = widget("Label", {350, 200, 0}, {60, 60, 0})->addComponent<Text>();
        // The label spans x 320..380 and comes after B, so it would take the point at 350 if text
        // caught pointers.
        label->text = "B";
    }
};

// The two answers are kept apart because they can differ: the locked button stops the ray, which
// shields whatever is behind it, yet a press there reaches no control.
struct HitCase {
    const char* what;
    float x, yUp;
    const char* hit;     // the widget the ray stops at ("" for none)
    const char* control; // the control a press there reaches ("" for none)
};

void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.what;
}

class HitCases : public HitTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitCases, FindTheFrontMostWidgetThatCatchesPointers) {
    const HitCase& c = GetParam();
    // The first check asks what the ray stops at, the second who would receive the press; both use
    // the same point, flipped to y down.
    EXPECT_EQ(hitName(c.x, screenY(c.yUp)), c.hit);
    Entity* control = Ui::controlAt(scene, c.x, screenY(c.yUp));
    EXPECT_EQ(control ? control->name : "", c.control);
}

// A rectangle includes its left edge and not its right one: B spans 250..450, so x 450 already
// misses. Two widgets that touch therefore do not both claim the shared edge.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitCases,
    ::testing::Values(HitCase{"A alone", 200, 200, "A", "A"},
                      HitCase{"the later sibling in front", 275, 200, "B", "B"},
                      HitCase{"through a group that does not block", 120, 200, "A", "A"},
                      HitCase{"not an inactive widget", 440, 200, "B", "B"},
                      HitCase{"through a label", 350, 200, "B", "B"},
                      HitCase{"a child caught, its group not interactable", 650, 200, "Inner", ""},
                      HitCase{"nothing there", 1000, 600, "", ""},
                      HitCase{"the right edge belongs to the neighbour", 450, 200, "", ""}));

TEST_F(HitTest, AClickOnNothingDoesNothing) {
    tap(0, 1000, screenY(600));
    tap(0, 650, screenY(200)); // the locked button
    EXPECT_TRUE(journal().empty());
}

TEST_F(HitTest, APressAndReleaseOnAButtonClicksItOnceWithItsName) {
    tap(0, 200, screenY(200));
    EXPECT_EQ(journal(), (std::vector<std::string>{"probe.Named:A"}));
}

TEST_F(HitTest, PressingOneButtonAndReleasingOnAnotherClicksNeither) {
    // The press and the release are in separate frames so that the held state can be looked at in
    // between.
    frame([] { Input::Feed::pointerDown(1, 150, screenY(200)); });
    auto* a = scene.find("/Canvas/A")->getComponent<Button>();
    EXPECT_TRUE(a->isPressed());
    EXPECT_EQ(a->tint(), a->pressedColor);
    // x 400 is on B alone. A must let go without clicking, and B must not click for a press it did
    // not receive.
    frame([] { Input::Feed::pointerUp(1, 400, screenY(200)); });
    EXPECT_TRUE(journal().empty());
    EXPECT_FALSE(a->isPressed());
    EXPECT_EQ(a->tint(), a->normalColor);
}

// Two controls that log both halves of a press, at opposite ends of the screen: Left covers x
// 0..200 and Right 1080..1280, so no point belongs to both.
class Steering : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        for (auto [name, x] : {std::pair{"Left", 100.0f}, std::pair{"Right", 1180.0f}}) {
            Entity* e = widget(name, {x, 100, 0}, {200, 200, 0});
            e->addComponent<Image>();
            e->addComponent<PointerProbe>();
        }
    }
};

TEST_F(Steering, TwoFingersHoldTwoControlsAndEachReleaseGoesToItsOwn) {
    frame([] {
        Input::Feed::pointerDown(1, 100, screenY(100));
        Input::Feed::pointerDown(2, 1180, screenY(100));
    });
    EXPECT_EQ(journal(), (std::vector<std::string>{"Left.down", "Right.down"}));
    journal().clear();
    frame([] { Input::Feed::pointerMove(1, 120, screenY(110)); });
    EXPECT_TRUE(journal().empty()) << "a move is no press";
    // The second finger lifts first. The release has to be matched by pointer id; going by order
    // of pressing would let go of Left.
    frame([] { Input::Feed::pointerUp(2, 1180, screenY(100)); });
    EXPECT_EQ(journal(), (std::vector<std::string>{"Right.up"}));
    frame([] { Input::Feed::pointerUp(1, 120, screenY(110)); });
    EXPECT_EQ(journal(), (std::vector<std::string>{"Right.up", "Left.up"}));
}

TEST_F(Steering, AReleaseAwayFromTheControlStillReleasesIt) {
    frame([] { Input::Feed::pointerDown(1, 100, screenY(100)); });
    // The middle of the screen has no control on it. The press stays with Left, so the release
    // must go there and not to whatever lies under the finger.
    frame([] { Input::Feed::pointerMove(1, 640, screenY(360)); });
    frame([] { Input::Feed::pointerUp(1, 640, screenY(360)); });
    EXPECT_EQ(journal(), (std::vector<std::string>{"Left.down", "Left.up"}));
}

TEST_F(Steering, AControlThatGoesInactiveWhileHeldIsReleased) {
    frame([] { Input::Feed::pointerDown(1, 100, screenY(100)); });
    scene.find("/Canvas/Left")->setActive(false);
    // Nothing is fed in this frame, so the release has to come from the input step noticing that
    // the held control went inactive.
    frame([] {});
    EXPECT_EQ(journal(), (std::vector<std::string>{"Left.down", "Left.up"}));
    // By now the pointer holds nothing, so the real release must not send a second Left.up.
    frame([] { Input::Feed::pointerUp(1, 100, screenY(100)); });
    EXPECT_EQ(journal().size(), 2u) << "nothing more when the finger lifts";
}

TEST_F(Steering, APressThatWasNeverReleasedGivesWayToTheNextOnTheSamePointer) {
    frame([] { Input::Feed::pointerDown(1, 100, screenY(100)); });
    // The same pointer goes down again with no release in between. The old hold is closed before
    // the new one opens, so Left.up comes ahead of Right.down and Left is not left held.
    frame([] { Input::Feed::pointerDown(1, 1180, screenY(100)); });
    EXPECT_EQ(journal(), (std::vector<std::string>{"Left.down", "Left.up", "Right.down"}));
}

class Shortcut : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        fire = button("Fire", {640, 100, 0}, {100, 100, 0});
        // Two keys on one button, so the tests can tell a press by one from a release by the
        // other.
        fire->shortcuts = {"Space", "Gamepad A"};
    }
    // Points at a component of the scene; the fixture does not own it.
    Button* fire = nullptr;
};

TEST_F(Shortcut, AKeyPressesOnTheWayDownAndClicksOnTheWayUpAsAPointerWould) {
    frame([] { Input::Feed::keyDown("Space"); });
    EXPECT_TRUE(fire->isPressed());
    // Going down shows the button as pressed but calls nothing yet; the click belongs to the
    // release.
    EXPECT_TRUE(journal().empty());
    frame([] { Input::Feed::keyUp("Space"); });
    EXPECT_FALSE(fire->isPressed());
    EXPECT_EQ(journal(), (std::vector<std::string>{"probe.Named:Fire"}));
    tap(0, 640, screenY(100));
    EXPECT_EQ(journal(), (std::vector<std::string>{"probe.Named:Fire", "probe.Named:Fire"}))
        << "a pointer's click is the same call";
}

TEST_F(Shortcut, AKeyDownAndUpInOneFrameClicksOnceAndEachKeyIsItsOwnPress) {
    // Both events arrive before the input step runs, when the key is already up again. Looking
    // just at which keys are held would miss the click. The lower-case name also has to match the
    // "Gamepad A" of the shortcut list.
    frame([] {
        Input::Feed::keyDown("gamepad a");
        Input::Feed::keyUp("gamepad a");
    });
    EXPECT_EQ(journal(), (std::vector<std::string>{"probe.Named:Fire"}));
    frame([] { Input::Feed::keyDown("Space"); });
    // Space is what holds the button here, so releasing the other key neither clicks nor ends the
    // press.
    frame([] { Input::Feed::keyUp("Gamepad A"); });
    EXPECT_EQ(journal().size(), 1u) << "releasing a key that did not press it clicks nothing";
    EXPECT_TRUE(fire->isPressed());
}

TEST_F(Shortcut, AnInactiveOrLockedButtonIgnoresItsKeys) {
    fire->entity().setActive(false);
    frame([] { Input::Feed::keyDown("Space"); });
    frame([] { Input::Feed::keyUp("Space"); });
    // Active again but not interactable, so the second round tests that flag by itself.
    fire->entity().setActive(true);
    fire->interactable = false;
    frame([] { Input::Feed::keyDown("Space"); });
    frame([] { Input::Feed::keyUp("Space"); });
    EXPECT_TRUE(journal().empty());
}

TEST_F(Shortcut, AShortcutThatNamesNoKeyIsSaidOnceAndIgnored) {
    fire->shortcuts = {"NoSuchKey", "Space"};
    // Capturing starts before the first frame that looks at the shortcuts. Two frames follow, and
    // the single line expected below shows that the second does not repeat the message.
    LogCapture log;
    frame([] { Input::Feed::keyDown("Space"); });
    frame([] { Input::Feed::keyUp("Space"); });
    EXPECT_EQ(journal(), (std::vector<std::string>{"probe.Named:Fire"}));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("shortcut \"NoSuchKey\" names no key"));
}

TEST_F(UiTest, ButtonBindingsAndShortcutsAreCheckedAtLoad) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("rr-ui-buttons-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the loader opens the file.
    std::ofstream(dir / "Buttons.json") << R"({ "entities": [
        { "name": "Handler", "components": [ { "type": "Probe" } ] },
        { "name": "Bad", "components": [
            { "type": "Button", "target": "/Handler:Probe", "operation": "Nope" } ] },
        { "name": "Keys", "components": [ { "type": "Button", "shortcuts": ["Space", "Spcae"] } ] },
        { "name": "Good", "components": [
            { "type": "Button", "target": "/Handler:Probe", "operation": "Named",
                                            "shortcuts": ["1", "P", "Gamepad A"] } ] } ] })";
    Scene loaded;
    SceneLoadResult r = loadSceneFile(loaded, dir / "Buttons.json");
    // Removed ahead of the checks, since a failing ASSERT returns at once and would leave the
    // directory behind.
    fs::remove_all(dir);
    std::string all;
    for (const auto& e : r.errors)
        all += e + "\n";
    // Loading carries on past the first error: Bad and Keys are both reported, while Handler and
    // Good add nothing. The joined text is printed if the count is off.
    ASSERT_EQ(r.errors.size(), 2u) << all;
    // Indices in the path start at 0, so entity 1 is Bad, the second in the list.
    EXPECT_NE(all.find("/entities/1/components/0: Button: Probe has no operation \"Nope\""),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("Button: shortcut \"Spcae\" names no key"), std::string::npos) << all;
}

} // namespace
