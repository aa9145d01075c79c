// The player's key bindings: the keys panel binds the next key pressed to a row's action, refuses a
// key another action holds, puts every key back with DEFAULTS, and closes on its BACK or the back
// key; the bindings count at once in a running game, are kept in the store across a restart, and a
// stored binding that names no key falls back to the default. Key names and their stored codes
// convert both ways.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gameplay/carMuzzleFlash.h"
#include "hud/ActionKeyLabel.h"
#include "hud/Zub_IngameUiControl.h"
#include "menus/KeyBindingsMenu.h"
#include "platform/app/application.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"
#include "platform/render/particle_emitter.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "progress/KeyBindings.h"
#include "progress/StoredKeys.h"
#include "support/game_fixture.h"
#include "support/process.h"
#include "support/temp_folder.h"

using namespace rr;

namespace {

// --- names and codes ------------------------------------------------------------------------------

TEST(KeyCodes, EveryKeyNameComesBackFromItsCode) {
    // The spellings mix letter case on purpose of the check below: "right" and "gamepad right"
    // must be found as well as "Left" and "Gamepad X". The last entry is the UTF-8 form of one
    // non-ASCII letter, two bytes long.
    std::vector<std::string> names = {
        "Left",       "right",         "Space",         "1",       "a", "Keypad 7",
        "Left Shift", "Return",        "Escape",        "F5",      "[", "AC Back",
        "Gamepad X",  "gamepad right", "Gamepad Start", "\xc3\xa4" /* a letter beyond ASCII */};
    // SDL gives an empty name for a scancode it has no name for, so those are skipped; the others
    // all join the list.
    for (int i = 0; i < SDL_NUM_SCANCODES; ++i) {
        const char* n = SDL_GetScancodeName(static_cast<SDL_Scancode>(i));
        if (n && *n) names.emplace_back(n);
    }
    for (const std::string& name : names) {
        // The round trip is compared with the canonical spelling, not with the name itself: a name
        // typed as "right" comes back from its code in the one spelling that canonicalKey gives.
        const std::string key = Input::canonicalKey(name);
        ASSERT_FALSE(key.empty()) << name;
        // Zero is the answer for a name without a key, so a real key must never get it; a stored 0
        // could not be told from "no key".
        const int32_t code = Input::keyCode(name);
        EXPECT_NE(code, 0) << name;
        EXPECT_EQ(Input::keyFromCode(code), key) << name << " as " << code;
    }
    EXPECT_EQ(Input::keyCode("Left"), SDLK_LEFT) << "SDL's own code where it has one";
    // SDL's code for a letter key is its lower-case character, whatever case the name is written
    // in.
    EXPECT_EQ(Input::keyCode("A"), SDLK_a);
    EXPECT_NE(Input::keyCode("Gamepad A"), Input::keyCode("Gamepad B"));
}

TEST(KeyCodes, WhatNamesNoKeyHasNoCodeAndNoName) {
    for (const char* name : {"", "NoSuchKey", "Gamepad Z", "  "})
        EXPECT_EQ(Input::keyCode(name), 0) << '"' << name << '"';
    // Among these, 0xD800 is a surrogate and 0x110000 lies one past the last Unicode code point,
    // so neither is a character. The last value carries SDL's scancode mask but a scancode one
    // past the end of SDL's range.
    for (int32_t code : {0, -1, 5, 0xD800, 0x110000, 0x7fffffff, 0x20000000 + 99,
                         static_cast<int32_t>(SDLK_SCANCODE_MASK | SDL_NUM_SCANCODES)})
        EXPECT_EQ(Input::keyFromCode(code), "") << code;
}

// --- the panel and the running game --------------------------------------------------------------

// A key as the panel's rows show it.
std::string upper(const std::string& key) {
    // The canonical spelling comes first, so "keypad 1" and "Keypad 1" both end as "KEYPAD 1". The
    // cast to unsigned char matters because toupper is undefined for negative values, which the
    // bytes of a non-ASCII name can be.
    std::string s = Input::canonicalKey(key);
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The name under which an action's key code is kept in the store, such as "KeyFireFrontLeft" for
// "FireFrontLeft". An action that is not in the table gives an empty string.
std::string storedKeyOf(const std::string& action) {
    for (const auto& b : StoredKeys::keyBindings)
        if (action == b.action) return b.stored.name;
    return {};
}

class KeyBindingsTest : public GameFixture {
  protected:
    void run() {
        ASSERT_TRUE(load());
        frames(1);
        seconds(3); // the HUD shows
        ASSERT_NE(Zub_IngameUiControl::Static.get(), nullptr);
        for (auto* flash : {&carMuzzleFlash::Static->frontLeft, &carMuzzleFlash::Static->backLeft,
                            &carMuzzleFlash::Static->FrontRight, &carMuzzleFlash::Static->backRight})
            ASSERT_NE(flash->get(), nullptr);
    }
    KeyBindingsMenu* panel() {
        Entity* e = scene().find("/Canvas/KeysPanel");
        return e ? e->getComponent<KeyBindingsMenu>() : nullptr;
    }
    bool shows(const char* path) {
        Entity* e = scene().find(path);
        return e && e->activeInHierarchy();
    }
    std::string message() {
        return scene().find("/Canvas/KeysPanel/Sheet/Message")->getComponent<Text>()->text;
    }
    std::string rowKey(const std::string& action) {
        return scene()
            .find("/Canvas/KeysPanel/Sheet/Rows/" + action + "/Key/Value")
            ->getComponent<Text>()
            ->text;
    }
    void open() {
        ASSERT_NE(panel(), nullptr);
        panel()->Open();
        frames(1);
        ASSERT_TRUE(shows("/Canvas/KeysPanel"));
    }
    void tap(const std::string& key) {
        frames(1, [&] { Input::Feed::keyDown(key); });
        frames(1, [&] { Input::Feed::keyUp(key); });
        frames(1);
    }
    // Through the panel: the row, then the key.
    void rebind(const std::string& action, const std::string& key) {
        click("Key" + action);
        EXPECT_EQ(rowKey(action), KeyBindingsMenu::kPressAKey);
        tap(key);
    }
    std::vector<std::string> bindings() {
        std::vector<std::string> keys;
        for (const auto& b : StoredKeys::keyBindings)
            keys.push_back(Actions::key(b.action));
        return keys;
    }
    std::vector<std::string> defaults() {
        std::vector<std::string> keys;
        for (const auto& b : StoredKeys::keyBindings)
            keys.push_back(Input::canonicalKey(b.defaultKey));
        return keys;
    }
    // Which guns flashed since the flashes were last out.
    std::vector<std::string> flashed() {
        std::vector<std::string> lit;
        auto* f = carMuzzleFlash::Static.get();
        if (f->frontLeft->particleCount() > 0) lit.push_back("FireFrontLeft");
        if (f->backLeft->particleCount() > 0) lit.push_back("FireBackLeft");
        if (f->FrontRight->particleCount() > 0) lit.push_back("FireFrontRight");
        if (f->backRight->particleCount() > 0) lit.push_back("FireBackRight");
        return lit;
    }
    void flashesOut() { seconds(2); }
};

TEST_F(KeyBindingsTest, TheGameStartsOnTheDefaultKeys) {
    ASSERT_NO_FATAL_FAILURE(run());
    EXPECT_EQ(bindings(), defaults());
    EXPECT_EQ(Actions::key("FireFrontLeft"), "1");
    EXPECT_EQ(Actions::key("Nitrous"), "Space");
    EXPECT_EQ(Actions::key("Pause"), "P");
}

// Bound in the panel of a running game, a fire key fires its gun at once; the key it had fires none.
struct RemapCase {
    const char* action;
    const char* key;
    const char* old;
};

class FireKeyRemap : public KeyBindingsTest, public ::testing::WithParamInterface<RemapCase> {};

TEST_P(FireKeyRemap, ARemappedFireKeyFiresThatGunAndTheOldKeyNoLonger) {
    const RemapCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(run());
    open();
    rebind(c.action, c.key);
    EXPECT_EQ(Actions::key(c.action), Input::canonicalKey(c.key));
    EXPECT_EQ(rowKey(c.action), upper(c.key));
    EXPECT_EQ(store->getInt(storedKeyOf(c.action)), Input::keyCode(c.key)) << "stored at once";
    click("KeysBack");
    EXPECT_FALSE(shows("/Canvas/KeysPanel"));
    flashesOut();
    ASSERT_TRUE(flashed().empty());
    tap(c.old);
    EXPECT_TRUE(flashed().empty()) << c.old << " is no fire key now";
    tap(c.key);
    EXPECT_EQ(flashed(), std::vector<std::string>{c.action});
}

INSTANTIATE_TEST_SUITE_P(Guns, FireKeyRemap,
                         ::testing::Values(RemapCase{"FireFrontLeft", "J", "1"},
                                           RemapCase{"FireBackLeft", "Keypad 1", "2"},
                                           RemapCase{"FireFrontRight", "Gamepad RB", "3"},
                                           RemapCase{"FireBackRight", "Right Shift", "4"}),
                         [](const ::testing::TestParamInfo<RemapCase>& info) {
                             return std::string(info.param.action);
                         });

// A key another action holds is refused, the player is told which action has it, and no binding
// (nor anything stored) changes; Escape cancels, and the back key is nobody's to take.
struct DuplicateCase {
    const char* action;
    const char* key;
    const char* says;
};

class DuplicateKey : public KeyBindingsTest, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(DuplicateKey, ADuplicateIsRefusedAndNothingChanges) {
    const DuplicateCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(run());
    open();
    rebind(c.action, c.key);
    EXPECT_EQ(message(), c.says);
    EXPECT_EQ(bindings(), defaults());
    EXPECT_FALSE(store->hasKey(storedKeyOf(c.action)));
    EXPECT_EQ(rowKey(c.action), upper(Actions::defaultKey(c.action)));
    EXPECT_TRUE(shows("/Canvas/KeysPanel")) << "the key was the capture's, not the back key's";
    EXPECT_FALSE(Actions::capturing());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DuplicateKey,
    ::testing::Values(DuplicateCase{"FireFrontLeft", "3", "3 IS ALREADY FIRE FRONT RIGHT'S KEY"},
                      DuplicateCase{"SteerLeft", "Right", "RIGHT IS ALREADY STEER RIGHT'S KEY"},
                      DuplicateCase{"Pause", "Space", "SPACE IS ALREADY NITROUS BOOST'S KEY"},
                      DuplicateCase{"Nitrous", "Escape", KeyBindingsMenu::kHint},
                      DuplicateCase{"Nitrous", "Gamepad B", KeyBindingsMenu::kHint}),
    [](const ::testing::TestParamInfo<DuplicateCase>& info) {
        std::string name = std::string(info.param.action) + "To" + info.param.key;
        std::erase(name, ' ');
        return name;
    });

// The HUD's captions name the keys bound now.
TEST_F(KeyBindingsTest, TheCaptionsNameTheBoundKeys) {
    ASSERT_NO_FATAL_FAILURE(run());
    auto caption = [&](const char* path) { return scene().find(path)->getComponent<Text>()->text; };
    const char* fire = "/Canvas/HudMenu/FireFrontLeft/Key";
    const char* nitro = "/Canvas/HudMenu/Nitro/Key";
    const char* shoot = "/Canvas/TutorialInfo/Line1/Key/Label";
    const char* hint = "/Canvas/PauseMenu/Hint";
    const char* steer = "/Canvas/TutorialInfo/Line0/Key/Label";
    EXPECT_EQ(caption(fire), "FIRE  1");
    EXPECT_EQ(caption(nitro), "SPACE");
    EXPECT_EQ(caption(shoot), "1 2 3 4");
    EXPECT_EQ(caption(steer), "\u2190  \u2192") << "the arrow keys drawn as arrows";
    open();
    rebind("SteerLeft", "A");
    rebind("FireFrontLeft", "J");
    rebind("Nitrous", "Gamepad Y");
    rebind("Pause", "Tab");
    click("KeysBack");
    scene().find("/Canvas/TutorialInfo")->setActive(true);
    scene().find("/Canvas/PauseMenu")->setActive(true);
    frames(1);
    EXPECT_EQ(caption(fire), "FIRE  J");
    EXPECT_EQ(caption(nitro), "GAMEPAD Y");
    EXPECT_EQ(caption(shoot), "J 2 3 4");
    EXPECT_EQ(caption(hint), "TAB or Escape resumes");
    EXPECT_EQ(caption(steer), "A  \u2192");
    scene().find("/Canvas/HudMenu/ButtonLayout")->setActive(true);
    EXPECT_EQ(caption("/Canvas/HudMenu/ButtonLayout/Button_left/Key"), "A");
}

// Played by touch, key names mean nothing: the captions name the buttons on the screen, or say
// nothing of keys, until a key is pressed; a binding made meanwhile shows once keys are back.
TEST_F(KeyBindingsTest, PlayedByTouchTheCaptionsNameNoKeys) {
    ASSERT_NO_FATAL_FAILURE(run());
    auto caption = [&](const char* path) { return scene().find(path)->getComponent<Text>()->text; };
    const char* fire = "/Canvas/HudMenu/FireFrontLeft/Key";
    const char* nitro = "/Canvas/HudMenu/Nitro/Key";
    const char* steer = "/Canvas/TutorialInfo/Line0/Key/Label";
    const char* shoot = "/Canvas/TutorialInfo/Line1/Key/Label";
    const char* boost = "/Canvas/TutorialInfo/Line2/Key/Label";
    const char* hint = "/Canvas/PauseMenu/Hint";
    const char* left = "/Canvas/HudMenu/ButtonLayout/Button_left/Key";
    // A finger on the road, clear of every button.
    frames(1, [] { Input::Feed::pointerDown(1, 640, 330); });
    frames(1, [] { Input::Feed::pointerUp(1, 640, 330); });
    ASSERT_TRUE(Input::playedByTouch());
    for (const char* panel : {"/Canvas/TutorialInfo", "/Canvas/PauseMenu", "/Canvas/HudMenu/ButtonLayout"})
        scene().find(panel)->setActive(true);
    frames(1);
    struct Shows {
        const char* path;
        std::string byTouch, byKeys;
    };
    const std::vector<Shows> table = {
        {fire, "FIRE", "FIRE  J"},              // the format without its key
        {nitro, "", "SPACE"},                   // nothing but the key: the button's own label says it
        {steer, "\u2190  \u2192", "A  \u2192"}, // the touch caption
        {shoot, "FRONT / BACK", "J 2 3 4"},
        {boost, "N2O", "SPACE"},
        {hint, "Tap RESUME to drive on", "P or Escape resumes"},
        {left, "", "A"},
    };
    // Bound while by touch: the captions stay touch ones, and name the new keys once keys are back.
    ASSERT_EQ(Actions::bind("FireFrontLeft", "J"), Actions::Bind::Bound);
    ASSERT_EQ(Actions::bind("SteerLeft", "A"), Actions::Bind::Bound);
    frames(1);
    for (const Shows& s : table)
        EXPECT_EQ(caption(s.path), s.byTouch) << s.path << " by touch";
    key("F9");
    ASSERT_FALSE(Input::playedByTouch());
    for (const Shows& s : table)
        EXPECT_EQ(caption(s.path), s.byKeys) << s.path << " by keys";
    frames(1, [] { Input::Feed::pointerDown(2, 640, 330); });
    EXPECT_EQ(caption(fire), "FIRE") << "a touch again, in the same frame";
    frames(1, [] { Input::Feed::pointerUp(2, 640, 330); });
}

TEST_F(KeyBindingsTest, ACaptionWithoutItsKeysKeepsItsWordsOnly) {
    ASSERT_NO_FATAL_FAILURE(run());
    struct Case {
        const char* format;
        const char* shown;
    };
    for (const Case& c : {Case{"FIRE  {FireFrontLeft}", "FIRE"}, Case{"{Nitrous}", ""},
                          Case{"{FireFrontLeft} {FireBackLeft} {FireFrontRight} {FireBackRight}", ""},
                          Case{"{Pause} or Escape resumes", "or Escape resumes"},
                          Case{"  PRESS {Nitrous}  TO  {Pause} GO  ", "PRESS TO GO"},
                          Case{"FIRE {NoSuchAction}", "FIRE {NoSuchAction}"},
                          Case{"OPEN {BRACE", "OPEN {BRACE"}, Case{"", ""}})
        EXPECT_EQ(ActionKeyLabel::withoutKeys(c.format), c.shown) << '"' << c.format << '"';
}

TEST_F(KeyBindingsTest, DefaultsPutsEveryKeyBack) {
    ASSERT_NO_FATAL_FAILURE(run());
    open();
    rebind("SteerLeft", "J");
    rebind("SteerRight", "L");
    rebind("FireFrontLeft", "U");
    rebind("Nitrous", "Gamepad Y");
    rebind("Pause", "Tab");
    ASSERT_NE(bindings(), defaults());
    click("KeysDefaults");
    EXPECT_EQ(bindings(), defaults());
    for (const auto& b : StoredKeys::keyBindings)
        EXPECT_EQ(Input::keyFromCode(store->getInt(b.stored.name)), Input::canonicalKey(b.defaultKey))
            << b.action;
    EXPECT_EQ(rowKey("SteerLeft"), "LEFT");
    EXPECT_EQ(rowKey("Nitrous"), "SPACE");
}

// Two actions may swap keys: the first taken off, the second moved, the first given the other's.
TEST_F(KeyBindingsTest, BindingsSurviveARestartEvenSwappedOnes) {
    TempFolder folder("key-bindings");
    {
        auto disk = StoredSettings::open(folder.path() / "data");
        StoredSettings::setCurrent(disk.get());
        Input::Feed::reset();
        ASSERT_NO_FATAL_FAILURE(run());
        open();
        rebind("FireFrontLeft", "Q");
        rebind("Nitrous", "1");
        rebind("FireFrontLeft", "Space");
        rebind("SteerLeft", "Gamepad Left");
        EXPECT_EQ(Actions::key("FireFrontLeft"), "Space");
        EXPECT_EQ(Actions::key("Nitrous"), "1");
        loop.reset();
        StoredSettings::setCurrent(store.get());
    }
    Input::Feed::reset();
    auto again = StoredSettings::open(folder.path() / "data");
    StoredSettings::setCurrent(again.get());
    LogCapture log;
    EXPECT_EQ(Actions::key("FireFrontLeft"), "Space");
    EXPECT_EQ(Actions::key("Nitrous"), "1");
    EXPECT_EQ(Actions::key("SteerLeft"), "Gamepad Left");
    EXPECT_EQ(Actions::key("Pause"), "P");
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    StoredSettings::setCurrent(store.get());
}

// The game itself, started on a store with bindings: the pause is on its new key from the first
// frame, and a binding that names no key is one line of the log.
TEST(KeyBindingsGame, AStartedGameReadsTheStoredBindings) {
    TempFolder folder("key-bindings-game");
    {
        // The block closes the store, so its values are on disk before the child process opens the
        // folder.
        auto disk = StoredSettings::open(folder.path() / "data");
        disk->setInt("KeyPause", Input::keyCode("K"));
        disk->setInt("KeyFireFrontLeft", 5);
    }
    // P is pressed at 4 seconds, K at 5, and the game quits at 6. If both keys paused, P would
    // pause, K would resume, and the pause menu would be hidden in the dump.
    const std::string script =
        folder.file("keys.txt", "4 key-down P\n4.1 key-up P\n5 key-down K\n5.1 key-up K\n6 quit\n");
    const std::string dump = folder.file("end.json");
    ProcessResult r = runGame({"--headless", "--scene", "GamePlay", "--data-dir",
                               (folder.path() / "data").string(), "--input", script, "--dump", dump});
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string line = "Stored \"KeyFireFrontLeft\" = 5 names no key; using \"1\"";
    const size_t at = r.output.find(line);
    EXPECT_NE(at, std::string::npos) << r.output;
    // Searches on from just after the first hit. If there was none, npos + 1 wraps round to 0 and
    // the whole output is searched again, which does no harm.
    EXPECT_EQ(r.output.find(line, at + 1), std::string::npos) << "said once";
    std::ifstream in(dump);
    const nlohmann::json d = nlohmann::json::parse(in);
    // Stays false when the dump has no pause menu, so a missing entity fails the check too.
    bool paused = false;
    for (const auto& e : d["entities"])
        if (e["path"] == "/Canvas/PauseMenu") paused = e["active"];
    EXPECT_TRUE(paused) << "K paused the run (P did nothing, or it would have resumed)";
}

// A damaged or hand-edited store: the binding falls back to the action's default, in one log line.
TEST_F(KeyBindingsTest, AStoredBindingThatNamesNoKeyFallsBackToTheDefault) {
    struct Case {
        int32_t code;
        const char* why;
    };
    // A stored 0 counts as a binding that is wrong, not as one that is absent, so it is logged as
    // well. SDLK_3 is a valid key, but FireFrontRight holds it by default, with nothing stored for
    // that action.
    for (const Case& c : {Case{0, "names no key"}, Case{5, "names no key"}, Case{-77, "names no key"},
                          Case{0x7fffffff, "names no key"}, Case{SDLK_ESCAPE, "is the back key"},
                          Case{SDLK_3, "is FireFrontRight's key already"}}) {
        SCOPED_TRACE(c.code);
        Input::Feed::reset();
        store->setInt("KeyFireFrontLeft", c.code);
        LogCapture log;
        EXPECT_EQ(Actions::key("FireFrontLeft"), "1");
        // The other actions must come through unharmed by the one bad entry, and asking for them
        // all must add no line to the log.
        EXPECT_EQ(bindings(), defaults());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0],
                  "Stored \"KeyFireFrontLeft\" = " + std::to_string(c.code) + " " + c.why + "; using \"1\"");
        Actions::key("FireFrontLeft");
        EXPECT_EQ(log.lines().size(), 1u) << "said once";
    }
}

// A gamepad's button, as the window reads it, binds and then does its action.
TEST_F(KeyBindingsTest, AGamepadButtonBindsAndBoosts) {
    ASSERT_NO_FATAL_FAILURE(run());
    SdlInput window;
    auto button = [&](Uint8 b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = 3;
        e.cbutton.button = b;
        frames(1, [&] { window.handle(e); });
    };
    open();
    click("KeyNitrous");
    button(SDL_CONTROLLER_BUTTON_Y, true);
    button(SDL_CONTROLLER_BUTTON_Y, false);
    EXPECT_EQ(Actions::key("Nitrous"), "Gamepad Y");
    EXPECT_EQ(rowKey("Nitrous"), "GAMEPAD Y");
    // The gamepad's B is its back key: it cancels, and leaves the panel open.
    click("KeyPause");
    button(SDL_CONTROLLER_BUTTON_B, true);
    button(SDL_CONTROLLER_BUTTON_B, false);
    EXPECT_EQ(Actions::key("Pause"), "P");
    EXPECT_TRUE(shows("/Canvas/KeysPanel"));
    click("KeysBack");
    auto* hud = Zub_IngameUiControl::Static.get();
    ASSERT_FALSE(hud->isN2o);
    tap("Space");
    EXPECT_FALSE(hud->isN2o) << "Space boosts no more";
    button(SDL_CONTROLLER_BUTTON_Y, true);
    EXPECT_TRUE(hud->isN2o);
    button(SDL_CONTROLLER_BUTTON_Y, false);
}

TEST_F(KeyBindingsTest, RemappedSteeringAndPauseKeys) {
    ASSERT_NO_FATAL_FAILURE(run());
    open();
    rebind("SteerLeft", "J");
    rebind("Pause", "Return");
    click("KeysBack");
    auto held = [&](const char* key) {
        frames(20, [&] { Input::Feed::keyDown(key); });
        const float axis = Input::getAxis("Horizontal");
        frames(1, [&] { Input::Feed::keyUp(key); });
        frames(30);
        return axis;
    };
    EXPECT_LT(held("J"), -0.5f);
    EXPECT_EQ(held("Left"), 0.0f) << "the old key steers no more";
    EXPECT_LT(held("A"), -0.5f) << "A steers on while no action has it";
    EXPECT_GT(held("Right"), 0.5f);
    tap("P");
    EXPECT_EQ(Time::timeScale(), 1) << "P pauses no more";
    tap("Return");
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(shows("/Canvas/PauseMenu"));
    tap("Return");
    EXPECT_EQ(Time::timeScale(), 1) << "and the same key resumes";
}

// The game under the panel hears none of its actions' keys: no shot, no boost, no pause.
TEST_F(KeyBindingsTest, UnderThePanelTheActionsKeysDoNothing) {
    ASSERT_NO_FATAL_FAILURE(run());
    open();
    flashesOut();
    for (const char* key : {"1", "2", "3", "4", "Space", "P"})
        tap(key);
    EXPECT_TRUE(flashed().empty());
    EXPECT_FALSE(Zub_IngameUiControl::Static->isN2o);
    EXPECT_EQ(Time::timeScale(), 1);
    frames(20, [] { Input::Feed::keyDown("Left"); });
    EXPECT_EQ(Input::getAxis("Horizontal"), 0.0f);
    frames(1, [] { Input::Feed::keyUp("Left"); });
    click("KeysBack");
    tap("1");
    EXPECT_EQ(flashed(), std::vector<std::string>{"FireFrontLeft"}) << "and all of them again once it closes";
}

// Over the pause, the back key closes the panel and leaves the game paused.
TEST_F(KeyBindingsTest, TheBackKeyClosesThePanelAndNothingElse) {
    ASSERT_NO_FATAL_FAILURE(run());
    tap("P");
    ASSERT_TRUE(shows("/Canvas/PauseMenu"));
    open();
    tap("P");
    EXPECT_EQ(Time::timeScale(), 0) << "the pause key does not resume under the panel";
    tap("Escape");
    EXPECT_FALSE(shows("/Canvas/KeysPanel"));
    EXPECT_TRUE(shows("/Canvas/PauseMenu"));
    EXPECT_EQ(Time::timeScale(), 0);
    tap("Escape");
    EXPECT_EQ(Time::timeScale(), 1) << "the next back key is the pause's again";
}

// An open panel holds the back key in its own run only: another engine's run has no panel open.
TEST_F(KeyBindingsTest, AnOpenPanelHoldsTheBackKeyOnlyInItsOwnEngine) {
    ASSERT_NO_FATAL_FAILURE(run());
    EXPECT_FALSE(KeyBindingsMenu::ownsBackKey());
    open();
    EXPECT_TRUE(KeyBindingsMenu::ownsBackKey());
    {
        Engine other;
        EXPECT_FALSE(KeyBindingsMenu::ownsBackKey()) << "the first engine's open panel reached the second";
    }
    EXPECT_TRUE(KeyBindingsMenu::ownsBackKey());
    click("KeysBack");
    frames(1);
    EXPECT_FALSE(KeyBindingsMenu::ownsBackKey());
}

TEST_F(KeyBindingsTest, InTheMenuTheBackKeyClosesThePanelWithoutQuitting) {
    ASSERT_TRUE(load("Mainmenu"));
    frames(3);
    ASSERT_TRUE(shows("/Canvas/MainPanel"));
    open();
    click("KeySteerRight");
    tap("Escape");
    EXPECT_TRUE(shows("/Canvas/KeysPanel")) << "Escape cancelled the capture";
    EXPECT_EQ(Actions::key("SteerRight"), "Right");
    tap("Escape");
    EXPECT_FALSE(shows("/Canvas/KeysPanel"));
    EXPECT_TRUE(shows("/Canvas/MainPanel"));
    EXPECT_FALSE(Application::quitRequested());
}

// The panel is played with the keyboard alone: the arrows move between its rows, Return picks one.
TEST_F(KeyBindingsTest, ThePanelWorksFromTheKeyboard) {
    ASSERT_TRUE(load("Mainmenu"));
    frames(3);
    open();
    tap("Down"); // shows the ring on the first row
    tap("Down");
    tap("Return");
    EXPECT_EQ(panel()->waitingFor(), "SteerRight");
    tap("K");
    EXPECT_EQ(Actions::key("SteerRight"), "K");
    EXPECT_EQ(rowKey("SteerRight"), "K");
}

} // namespace
