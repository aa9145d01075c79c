// Keyboard and gamepad focus: spatial moves, Tab order, press keys, which buttons take the focus,
// the focus following panels, the ring giving way to the mouse, and keys left to the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/app/game_loop.h"
#include "platform/core/time.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/focus.h"
#include "ui/ui_fixture.h"

using namespace rr;

namespace {

// Keys go in through the input feed and the focus is read back as an entity name, with an empty
// string for no button. The focus and the ring are read separately because a hidden ring can leave
// the focus where it was.
class FocusTest : public UiTest {
  protected:
    // A key pressed in one frame and let go in the next.
    void key(const std::string& k) {
        frame([&] { Input::Feed::keyDown(k); });
        frame([&] { Input::Feed::keyUp(k); });
    }
    // Tab while Shift is held.
    void shiftTab() {
        // Shift goes down a frame before Tab and comes up a frame after it, so it is held for the
        // whole press.
        frame([] { Input::Feed::keyDown("Left Shift"); });
        key("Tab");
        frame([] { Input::Feed::keyUp("Left Shift"); });
    }
    std::string focused() const {
        const Button* b = Focus::current();
        return b ? b->entity().name : "";
    }
    std::string ring() const {
        const Button* b = Focus::ring(scene);
        return b ? b->entity().name : "";
    }
    // Focus on `name` with the ring showing: a key shows a hidden ring without moving the focus.
    void focusOn(const std::string& name) {
        // `name` must be a button of the scene. A failed ASSERT leaves just this helper, so the
        // calling test still runs on.
        Focus::set(scene.find(name)->getComponent<Button>());
        key("Gamepad Up");
        ASSERT_EQ(ring(), name);
    }
};

// Nine buttons of 100x100 in rows of three, "r0c0" top-left to "r2c2" bottom-right, made out of
// reading order.
class Grid : public FocusTest {
  protected:
    // Both loops count down, so r2c2 is made first: an order taken from creation would fail the
    // tests. y grows upwards, which puts r0c0 at (300, 500) and r2c2 at (700, 200), with gaps of
    // 100 between columns and 50 between rows.
    void SetUp() override {
        FocusTest::SetUp();
        for (int row = 2; row >= 0; --row)
            for (int col = 2; col >= 0; --col)
                button(
                    "r" + std::to_string(row) + "c" + std::to_string(col),
                    {300.0f + 200.0f * static_cast<float>(col), 500.0f - 150.0f * static_cast<float>(row), 0},
                    {100, 100, 0});
    }
};

struct MoveCase {
    const char* from;
    const char* key;
    const char* to;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MoveCase. A failure then names the case, such as "r1c1 Right".
void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.from << " " << c.key;
}

class GridMoves : public Grid, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(GridMoves, GoToTheNearestButtonThatWay) {
    const MoveCase& c = GetParam();
    focusOn(c.from);
    key(c.key);
    EXPECT_EQ(focused(), c.to);
    EXPECT_EQ(ring(), c.to);
    EXPECT_TRUE(journal().empty()) << "moving clicks nothing";
}

// The first eight cases try each direction once with a plain key and once with its gamepad twin.
// The last four push outwards from a corner, where `to` equals `from`: the focus stays put and
// does not wrap.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridMoves,
    ::testing::Values(MoveCase{"r1c1", "Right", "r1c2"}, MoveCase{"r1c1", "Left", "r1c0"},
                      MoveCase{"r1c1", "Up", "r0c1"}, MoveCase{"r1c1", "Down", "r2c1"},
                      MoveCase{"r0c0", "Gamepad Down", "r1c0"}, MoveCase{"r2c2", "Gamepad Left", "r2c1"},
                      MoveCase{"r2c0", "Gamepad Right", "r2c1"}, MoveCase{"r1c2", "Gamepad Up", "r0c2"},
                      MoveCase{"r0c0", "Up", "r0c0"}, MoveCase{"r0c0", "Left", "r0c0"},
                      MoveCase{"r2c2", "Right", "r2c2"}, MoveCase{"r2c2", "Down", "r2c2"}));

// Right from From, Level is 700 away but just 20 higher, while Aside is 250 away and 140 lower.
// Aside is nearer and also within 45 degrees, so a choice by distance alone would pick it.
TEST_F(FocusTest, ALevelNeighbourComesBeforeANearerOneAsideAndNothingBeyond45DegreesIsReached) {
    button("From", {200, 400, 0}, {100, 100, 0});
    button("Level", {900, 420, 0}, {100, 100, 0});
    button("Aside", {450, 260, 0}, {100, 100, 0});
    button("Below", {200, 100, 0}, {100, 100, 0});
    focusOn("From");
    key("Right");
    EXPECT_EQ(focused(), "Level");
    // The Gamepad Up in focusOn has nowhere to go from Aside: From is 250 to the side for 140 up,
    // and Level 450 for 160, both beyond 45 degrees.
    focusOn("Aside");
    // Below is 250 to the left and 160 down, which is more than 45 degrees off straight down.
    key("Down");
    EXPECT_EQ(focused(), "Aside") << "Below lies more to the side than down from Aside";
    // Seen to the left, both candidates are 250 away: From is 140 up and Below 160 down. That
    // makes about 287 against 297 in a straight line, so From wins.
    key("Left");
    EXPECT_EQ(focused(), "From") << "nothing is level: the nearer of two within 45 degrees";
}

TEST_F(Grid, TabGoesInReadingOrderAndWrapsBothWays) {
    key("Tab");
    EXPECT_EQ(ring(), "r0c0") << "the first key shows the first button";
    std::vector<std::string> order;
    // Nine steps from r0c0 visit the other eight buttons and come back to r0c0, which covers the
    // wrap at the end. The Shift+Tab after the loop then wraps the other way, to r2c2.
    for (int i = 0; i < 9; ++i) {
        key("Tab");
        order.push_back(focused());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"r0c1", "r0c2", "r1c0", "r1c1", "r1c2", "r2c0", "r2c1", "r2c2",
                                               "r0c0"}));
    shiftTab();
    EXPECT_EQ(focused(), "r2c2");
    shiftTab();
    EXPECT_EQ(focused(), "r2c1");
}

TEST_F(Grid, AHeldKeyMovesAgainAfterAPauseThenSteadilyUntilLetGo) {
    focusOn("r0c0");
    // Frames of 0.1 s.
    auto tick = [&](const std::function<void()>& feed) {
        // The time step is set before the frame runs, so the key repeat is measured in steps of
        // 0.1 s and not in real time.
        Time::Control::beginFrame(0.1f);
        frame(feed);
    };
    tick([] { Input::Feed::keyDown("Gamepad Right"); });
    EXPECT_EQ(focused(), "r0c1");
    std::vector<std::string> seen;
    // The press itself moved to r0c1 at time 0. The ticks at 0.1, 0.2 and 0.3 s fall within the
    // pause, the one at 0.4 s moves to r0c2, and the one at 0.5 s finds no button further right.
    for (int i = 0; i < 5; ++i) {
        tick([] {});
        seen.push_back(focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"r0c1", "r0c1", "r0c1", "r0c2", "r0c2"}))
        << "a pause of 0.4 s, then one move every 0.1 s (and none past the last button)";
    // One key is let go and another pressed in the same frame: the new key must act at once,
    // without waiting out the old one's pause. Tab goes from r0c2, the end of its row, to r1c0.
    tick([] {
        Input::Feed::keyUp("Gamepad Right");
        Input::Feed::keyDown("Tab");
    });
    EXPECT_EQ(focused(), "r1c0");
    tick([] { Input::Feed::keyUp("Tab"); });
    // Six ticks make 0.6 s, longer than the 0.4 s pause, so a Tab still repeating would have moved
    // the focus by now.
    for (int i = 0; i < 6; ++i)
        tick([] {});
    EXPECT_EQ(focused(), "r1c0") << "a key let go moves no more";
}

// Low spans 430 to 530 in height and High 460 to 560, so they share 70 of their 100 units and
// count as one row. Sorting by height alone would put High first. Next spans 250 to 350 and starts
// a row of its own.
TEST_F(FocusTest, ARowReadsLeftToRightThoughItsButtonsAreNotQuiteLevel) {
    button("Low", {300, 480, 0}, {200, 100, 0});
    button("High", {700, 510, 0}, {200, 100, 0});
    button("Next", {300, 300, 0}, {200, 100, 0});
    EXPECT_EQ(Focus::focusable(scene).size(), 3u);
    std::vector<std::string> names;
    for (const Button* b : Focus::focusable(scene))
        names.push_back(b->entity().name);
    EXPECT_EQ(names, (std::vector<std::string>{"Low", "High", "Next"}));
}

class PressKeys : public Grid, public ::testing::WithParamInterface<const char*> {};

// The journal holds one entry for each click, here the operation and the button's name. It has to
// be empty while the key is down and hold exactly one entry after the release, so neither the
// press nor the extra held frame may click.
TEST_P(PressKeys, PressTheFocusedButtonWhileHeldAndClickItOnceOnRelease) {
    const std::string k = GetParam();
    focusOn("r1c1");
    auto* b = scene.find("r1c1")->getComponent<Button>();
    frame([&] { Input::Feed::keyDown(k); });
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(b->tint(), b->pressedColor);
    EXPECT_TRUE(journal().empty());
    frame([] {});
    frame([&] { Input::Feed::keyUp(k); });
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(journal(), (std::vector<std::string>{"probe.Named:r1c1"}));
}

INSTANTIATE_TEST_SUITE_P(Keys, PressKeys, ::testing::Values("Return", "Keypad Enter", "Space", "Gamepad A"));

TEST_F(Grid, APressKeyWhileTheRingIsHiddenOnlyShowsIt) {
    key("Return");
    EXPECT_EQ(ring(), "r0c0");
    EXPECT_TRUE(journal().empty()) << "nothing is pressed unseen";
    // Down and up arrive in the same frame, so no frame ever sees the key held. The click must
    // come from the two events and not from the key's state at the end of the frame.
    frame([] {
        Input::Feed::keyDown("Gamepad A");
        Input::Feed::keyUp("Gamepad A");
    });
    EXPECT_EQ(journal(), (std::vector<std::string>{"probe.Named:r0c0"})) << "a press within one frame clicks";
}

// r2c1 is eighth in reading order, so the ring can land on it first through the mark alone. The
// mark sets the starting point and leaves the Tab order as it was.
TEST_F(Grid, ThePanelsMainActionTakesTheFocusFirstWhereverItStands) {
    scene.find("r2c1")->getComponent<Button>()->firstFocus = true;
    key("Return");
    EXPECT_EQ(ring(), "r2c1") << "a first key shows the ring on the marked button, not the top-left one";
    key("Tab");
    EXPECT_EQ(ring(), "r2c2") << "from there the reading order goes on as usual";
}

// Return is still down when Right moves the focus from r1c1 to r1c2. Its release must click
// neither: the first button lost the press, and the second never had it.
TEST_F(Grid, AHeldPressGivesWayWithoutAClickWhenTheFocusMoves) {
    focusOn("r1c1");
    frame([] { Input::Feed::keyDown("Return"); });
    key("Right");
    EXPECT_FALSE(scene.find("r1c1")->getComponent<Button>()->isPressed());
    frame([] { Input::Feed::keyUp("Return"); });
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(focused(), "r1c2");
}

struct SkipCase {
    const char* what;
    std::function<void(Button&)> spoil; // keeps the button "Middle" from taking the focus
};

// Without this, GoogleTest would print the raw bytes of the struct, which say nothing about the
// case.
void PrintTo(const SkipCase& c, std::ostream* os) {
    *os << c.what;
}

class Skips : public FocusTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(Skips, FocusPassesOverAButtonThatCannotTakeIt) {
    // Middle sits in a panel of its own, so a case can spoil the panel too.
    button("First", {300, 400, 0}, {100, 100, 0});
    // A child's position counts from the panel's lower left corner, here (540, 340), so Middle at
    // (60, 60) is centred on (600, 400), in line between First and Last.
    Entity* panel = widget("Panel", {600, 400, 0}, {120, 120, 0});
    button("Middle", {60, 60, 0}, {100, 100, 0}, panel);
    button("Last", {900, 400, 0}, {100, 100, 0});
    GetParam().spoil(*scene.find("Middle")->getComponent<Button>());
    focusOn("First");
    key("Right");
    EXPECT_EQ(focused(), "Last");
    // Last is the end of the order, so Tab wraps to First, and the next Tab returns to Last. With
    // Middle still in the order, that second Tab would stop there.
    key("Tab");
    EXPECT_EQ(focused(), "First");
    key("Tab");
    EXPECT_EQ(focused(), "Last");
}

// The button needs a parent. For Middle it is the panel made in the test, so the cases that spoil
// the panel leave First and Last alone.
Entity& panelOf(Button& b) {
    return *b.entity().parent();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Skips,
    ::testing::Values(SkipCase{"inactive", [](Button& b) { b.entity().setActive(false); }},
                      SkipCase{"in an inactive panel", [](Button& b) { panelOf(b).setActive(false); }},
                      SkipCase{"disabled", [](Button& b) { b.setEnabled(false); }},
                      SkipCase{"not interactable", [](Button& b) { b.interactable = false; }},
                      SkipCase{"not focusable", [](Button& b) { b.focusable = false; }},
                      SkipCase{
                          "below a group that turns interaction off",
                          [](Button& b) { panelOf(b).addComponent<CanvasGroup>()->interactable = false; }},
                      SkipCase{"hidden behind a widget in front", [](Button& b) {
                                   // The cover spans 525 to 675 across and 325 to 475 up, which
                                   // hides all of Middle (550 to 650 by 350 to 450). First ends at
                                   // 350 and Last begins at 850, so both stay clear of it.
                                   Entity* cover = b.scene().createEntity("Cover", b.scene().find("Canvas"));
                                   auto* rt = cover->addComponent<RectTransform>();
                                   // With both anchors in the corner, the position below counts
                                   // from the canvas's corner and the size is the cover's full
                                   // size.
                                   rt->setAnchorMin({0, 0, 0});
                                   rt->setAnchorMax({0, 0, 0});
                                   rt->setAnchoredPosition({600, 400, 0});
                                   rt->setSizeDelta({150, 150, 0});
                                   cover->addComponent<Image>();
                               }}));

// Two panels of two buttons each; the second is hidden.
class Panels : public FocusTest {
  protected:
    // Each panel fills the 1280x720 screen, so the positions of its buttons are also canvas
    // positions. Panel A starts out shown, with A1 above A2.
    void SetUp() override {
        FocusTest::SetUp();
        a = widget("PanelA", {640, 360, 0}, {1280, 720, 0});
        button("A1", {500, 400, 0}, {200, 80, 0}, a);
        button("A2", {500, 250, 0}, {200, 80, 0}, a);
        b = widget("PanelB", {640, 360, 0}, {1280, 720, 0});
        button("B2", {800, 200, 0}, {200, 80, 0}, b); // below B1, though made first
        button("B1", {400, 500, 0}, {200, 80, 0}, b);
        b->setActive(false);
    }
    Entity* a = nullptr;
    Entity* b = nullptr;
};

TEST_F(Panels, FocusMovesToTheFirstButtonOfWhatIsShownWhenItsButtonGoesAway) {
    focusOn("A2");
    a->setActive(false);
    b->setActive(true);
    frame([] {});
    EXPECT_EQ(ring(), "B1") << "no key needed to find the focus";
    b->setActive(false);
    frame([] {});
    EXPECT_EQ(focused(), "") << "nothing shown, nothing focused";
    // The focus was on A2 when this panel went away, yet it comes back on A1: a panel shown again
    // starts from its first button and does not recall the old one.
    a->setActive(true);
    frame([] {});
    EXPECT_EQ(ring(), "A1") << "the ring was in use: the next panel gets it at once";
}

TEST_F(Panels, AButtonThatStopsBeingInteractableHandsTheFocusOn) {
    focusOn("A2");
    scene.find("A2")->getComponent<Button>()->interactable = false;
    frame([] {});
    EXPECT_EQ(ring(), "A1");
}

// Hiding the ring and losing the focus are separate things: a mouse move hides the ring and leaves
// the focus on A2, while a press on a button also takes the focus there.
TEST_F(Panels, TheMouseHidesTheRingAndTheNextKeyShowsItWhereTheFocusIs) {
    focusOn("A2");
    frame([] { Input::Feed::pointerMove(0, 10, 10); });
    EXPECT_EQ(ring(), "") << "a mouse move hides it";
    EXPECT_EQ(focused(), "A2");
    key("Down");
    EXPECT_EQ(ring(), "A2") << "the first key only shows it";
    // A press on A1 (screen 400..600 x 280..360) hides the ring and focuses A1.
    tap(0, 500, 320);
    EXPECT_EQ(ring(), "");
    EXPECT_EQ(journal(), (std::vector<std::string>{"probe.Named:A1"}));
    // The tap left the focus on A1 with no ring, so the first Down shows the ring there and the
    // second moves it to A2.
    key("Down");
    key("Down");
    EXPECT_EQ(ring(), "A2");
    frame([] { Input::Feed::pointerDown(1, 1200, 50); }); // a touch on nothing
    EXPECT_EQ(ring(), "");
}

// A2 is still active and could take the focus, so it is the call to sceneLoaded that clears it.
// The frame after it checks that the focus does not come back by itself, as it does when one panel
// replaces another.
TEST_F(Panels, ASceneLoadStartsWithNoFocus) {
    focusOn("A2");
    Ui::sceneLoaded();
    frame([] {});
    EXPECT_EQ(focused(), "");
    EXPECT_EQ(ring(), "");
}

TEST(FocusAcrossLoads, TheMainLoopStartsEachLoadedSceneWithNoFocus) {
    Engine engine; // first and gone last: the test plays on an engine of its own
    namespace fs = std::filesystem;
    // The process id keeps test processes that run side by side out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("rr-ui-focus-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "build.json") << R"({"scenes": ["Menu"]})";
    std::ofstream(dir / "Menu.json")
        << R"({"entities": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Play", "components": [{"type": "RectTransform"}, {"type": "Image"},
                                                     {"type": "Button"}]}]}]})";
    ASSERT_TRUE(SceneManager::configure(dir).ok());
    Canvas::setScreenSize(1280, 720);
    {
        // The loop lives in a scope of its own, so it is gone before the folder is removed and
        // before the engine it plays on.
        GameLoop loop;
        ASSERT_TRUE(SceneManager::loadNow(loop.scene(), "Menu"));
        auto ring = [&] {
            const Button* b = Focus::ring(loop.scene());
            return b ? b->entity().name : "";
        };
        loop.frame(1.0f / 60, [] { Input::Feed::keyDown("Down"); });
        loop.frame(1.0f / 60, [] { Input::Feed::keyUp("Down"); });
        ASSERT_EQ(ring(), "Play");
        SceneManager::loadScene("Menu"); // the same scene again, as playing again does
        loop.frame(1.0f / 60);
        loop.frame(1.0f / 60);
        EXPECT_EQ(ring(), "") << "no ring in the new scene before a key";
        // An empty ring could also mean a hidden one with the focus kept, so the focus itself is
        // checked too.
        EXPECT_EQ(Focus::current(), nullptr);
        loop.scene().unload();
    }
    fs::remove_all(dir);
}

// The driving HUD: buttons with shortcuts that take no focus.
class Hud : public FocusTest {
  protected:
    // Neither button can take the focus, so a scene with just these two has nowhere to put the
    // ring. Space is a press key as well as N2O's shortcut, which is what the tests below play on.
    void SetUp() override {
        FocusTest::SetUp();
        nitro = button("N2O", {640, 100, 0}, {100, 100, 0});
        nitro->shortcuts = {"Space"};
        nitro->focusable = false;
        auto* fire = button("Fire", {100, 400, 0}, {100, 100, 0});
        fire->shortcuts = {"1"};
        fire->focusable = false;
    }
    Button* nitro = nullptr;
};

TEST_F(Hud, WithNothingToFocusTheKeysReachTheGameAndTheShortcuts) {
    frame([] { Input::Feed::keyDown("Right"); });
    // Right is held for eleven frames in all. An axis above 0.4 shows that the focus code left the
    // key to the game.
    for (int i = 0; i < 10; ++i)
        frame([] {});
    EXPECT_GT(Input::getAxis("Horizontal"), 0.4f);
    frame([] { Input::Feed::keyUp("Right"); });
    // These move or press when there is a focus. None is a shortcut here, so they must click
    // nothing and bring up no ring.
    for (const char* k : {"Tab", "Left", "Up", "Gamepad Down", "Return", "Gamepad A"})
        key(k);
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(focused(), "");
    EXPECT_EQ(ring(), "");
    key("Space");
    EXPECT_EQ(journal(), (std::vector<std::string>{"probe.Named:N2O"}));
}

TEST_F(Hud, OverAMenuAKeyGoesToTheFocusedButtonOrToItsShortcutNeverToBoth) {
    auto* resume = button("Resume", {640, 400, 0}, {300, 100, 0});
    key("Space");
    EXPECT_EQ(journal(), (std::vector<std::string>{"probe.Named:N2O"}))
        << "with the ring hidden, a shortcut's key stays the shortcut's";
    EXPECT_EQ(ring(), "");
    journal().clear();
    // The journal is cleared before each step so that its check counts that step's clicks alone.
    // Down brings up the ring on Resume, the one button here that can take the focus, and from
    // then on Space belongs to Resume.
    key("Down");
    ASSERT_EQ(ring(), "Resume");
    key("Space");
    EXPECT_EQ(journal(), (std::vector<std::string>{"probe.Named:Resume"}));
    EXPECT_FALSE(nitro->isPressed());
    journal().clear();
    // Return now reaches Resume in two ways, as a press key and as its shortcut. A single journal
    // entry shows that the two do not add up to two clicks.
    resume->shortcuts = {"Return"};
    key("Return");
    EXPECT_EQ(journal(), (std::vector<std::string>{"probe.Named:Resume"}))
        << "the focused button's own shortcut clicks it once";
}

// `call` is the journal entry a click must leave. It is not used when `clicks` is false, since the
// journal must then be empty.
struct NameCase {
    const char* name;
    bool clicks;
    const char* call;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class ClickByName : public UiTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ClickByName, ReachesAButtonBoundWithoutAnArgumentByItsOperation) {
    // Bound without an argument: its entity's name and its operation's both click it.
    auto* ping = widget("PingButton", {200, 200, 0}, {100, 100, 0})->addComponent<Button>();
    ping->target = target;
    ping->operation = "Ping";
    // Bound with an argument: the argument alone names it.
    button("Play", {600, 200, 0}, {100, 100, 0});
    const NameCase& c = GetParam();
    EXPECT_EQ(Button::clickByName(scene, c.name), c.clicks);
    EXPECT_EQ(journal(), c.clicks ? std::vector<std::string>{c.call} : std::vector<std::string>{});
}

// "Named" is the operation behind Play, but that button is bound with an argument, so the
// operation's name does not reach it. An empty name matches nothing, even though PingButton has no
// argument.
INSTANTIATE_TEST_SUITE_P(Cases, ClickByName,
                         ::testing::Values(NameCase{"Ping", true, "probe.Ping"},
                                           NameCase{"PingButton", true, "probe.Ping"},
                                           NameCase{"Play", true, "probe.Named:Play"},
                                           NameCase{"Named", false, ""}, NameCase{"", false, ""}));

} // namespace
