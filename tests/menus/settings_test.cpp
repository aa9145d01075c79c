// The settings panel in the menu and in the pause of a run: each choice is stored under its own
// key, applied at once (sound groups and mute, steering, frame pacing, render quality, fullscreen),
// comes back after a restart, and a store edited by hand is brought into range with one log line.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "gameplay/InputController.h"
#include "gameplay/ObjectCreatorOnScene.h"
#include "menus/SettingsMenu.h"
#include "platform/app/application.h"
#include "platform/app/frame_pacing.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/render/anti_aliasing.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/render_quality.h"
#include "platform/render/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/focus.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "presentation/MusicController.h"
#include "progress/StoredKeys.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"

using namespace rr;

namespace {

// Plays the settings panel through its own buttons and checks each choice in up to three places:
// the stored key, the platform state it drives and the label on the panel. The tests share the
// fixture's store, engine and loop, and open the panel from the main menu or over a paused run. A
// run stands on a stopped clock while the panel is open, so a test that measures the running game
// first closes the settings and then the pause. Where a test writes a sound, pacing or quality key
// straight to the store, SettingsMenu::applyStored must follow to carry it to the platform;
// steering keys take effect on the next frame without it.
class Settings : public GameFixture {
  protected:
    void clicks(const std::string& name, int times) {
        for (int i = 0; i < times; ++i)
            click(name);
    }
    // The path must name an entity that exists and carries a Text, as neither lookup is checked;
    // the same goes for source and its AudioSource.
    std::string text(const std::string& path) { return scene().find(path)->getComponent<Text>()->text; }
    AudioSource* source(const char* path) { return scene().find(path)->getComponent<AudioSource>(); }
    // The menu scene with its settings panel open.
    void menuSettings() {
        // A failed ASSERT leaves only this helper, not the test that called it. Callers therefore
        // wrap it in ASSERT_NO_FATAL_FAILURE, or they would go on pressing buttons in a scene that
        // is not there.
        ASSERT_TRUE(load("Mainmenu"));
        frames(1);
        click("Settings");
        ASSERT_TRUE(shown("/Canvas/SettingsPanel"));
    }
    // A run under way, paused, with the settings open over the pause.
    void runSettings() {
        ASSERT_TRUE(load());
        // The start prompt has to pass before the HUD and its Pause button can take a press.
        seconds(3);
        click("Pause");
        click("Settings");
        ASSERT_TRUE(shown("/Canvas/SettingsPanel"));
        ASSERT_FALSE(shown("/Canvas/PauseMenu"));
    }
    // Back from the settings to the run.
    void resumeRun() {
        // The settings stand in the place of the pause menu, so two presses are needed in this
        // order: the first brings the pause menu back, the second starts the clock again. The two
        // frames then let the running scene update before anything is read.
        click("SettingsDone");
        click("Resume");
        frames(2);
    }
    // Every audio source of the scene by path, with the gain it is heard at.
    std::map<std::string, float> heard() {
        // The gain read here already includes the source's volume, its group's gain, the mute and
        // the pause's listener switch, so two maps can be compared directly. Sources that share a
        // path share one entry, and the last one visited fills it.
        std::map<std::string, float> out;
        scene().forEachEntity([&](Entity& e) {
            if (auto* s = e.getComponent<AudioSource>()) out[e.path()] = s->heardGain();
        });
        return out;
    }
};

// --- sound ------------------------------------------------------------------------------------------

struct GroupCase {
    const char* label;
    const char* button; // pressed five times: a half of the way down
    // The group gains expected after the presses; the group whose button was not pressed stays at
    // 1.
    float engine, effects;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GroupCase; without it a failing case is printed as raw bytes.
void PrintTo(const GroupCase& c, std::ostream* os) {
    *os << c.label;
}

class SoundGroups : public Settings, public ::testing::WithParamInterface<GroupCase> {};

// A press takes off a tenth, so five bring a volume from 1.0 to 0.5. Both groups are checked in
// either case: with EngineDown the engine must fall to half of its own volume while the pools stay
// at 1.0, so a button that moved the wrong group, or both, would fail.
TEST_P(SoundGroups, EachVolumeScalesOnlyItsOwnSoundsAndAtOnce) {
    const GroupCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(runSettings());
    clicks(c.button, 5);
    resumeRun();
    AudioSource* engine = source("/Sound/Engine");
    // The source's own volume is read at the same moment, so the check holds at whatever level the
    // run has set and tests the group's factor alone.
    EXPECT_NEAR(engine->heardGain(), engine->volume * c.engine, 1e-5f) << "the engine note";
    for (const char* pool : {"/Sound/Pool0", "/Sound/Pool1", "/Sound/Pool2"})
        EXPECT_NEAR(source(pool)->heardGain(), c.effects, 1e-5f) << pool;
    EXPECT_NEAR(Audio::groupGain(AudioGroup::Engine), c.engine, 1e-5f);
    EXPECT_NEAR(Audio::groupGain(AudioGroup::Effects), c.effects, 1e-5f);
    // The music keeps its own level: its player follows the music volume.
    AudioSource* music = source("/Music");
    EXPECT_EQ(music->group, AudioGroup::Music);
    // The music volume sits in the source's own volume and its group gain stays at 1. If the
    // setting scaled the group as well, it would count twice and this equality would break.
    EXPECT_NEAR(music->heardGain(), music->volume, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Groups, SoundGroups,
                         ::testing::Values(GroupCase{"EngineAtHalf", "EngineDown", 0.5f, 1.0f},
                                           GroupCase{"EffectsAtHalf", "EffectsDown", 1.0f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(Settings, TheSteppersShowTheValueAndStopAtTheEnds) {
    ASSERT_NO_FATAL_FAILURE(menuSettings());
    const std::string values = "/Canvas/SettingsPanel/Sound/";
    // The music starts at 0.6, so one press gives 0.7 and six more would give 1.3 but stop at 1.0.
    // The ends are compared exactly, since a sum of tenths that stopped just short of full would
    // not do.
    EXPECT_EQ(text(values + "Music/Value"), "60%");
    click("MusicUp");
    EXPECT_EQ(text(values + "Music/Value"), "70%");
    EXPECT_NEAR(StoredKeys::MusicVolume.get(), 0.7f, 1e-5f);
    clicks("MusicUp", 6);
    EXPECT_EQ(StoredKeys::MusicVolume.get(), 1.0f) << "no further than full";
    // Ten presses take the effects from full to 0 and the last two must leave no debt: if the
    // value had run on to -0.2 unseen, the ten presses up would end at 80%.
    clicks("EffectsDown", 12);
    EXPECT_EQ(text(values + "Effects/Value"), "0%");
    EXPECT_EQ(StoredKeys::EffectsVolume.get(), 0.0f);
    clicks("EffectsUp", 10);
    EXPECT_EQ(text(values + "Effects/Value"), "100%") << "ten steps down and ten up come back";
}

// The menu and a run: the player's mute silences everything, music too; lifting it brings back
// exactly what was heard. In a run the pause's own switch (the listener) keeps working under it.
TEST_F(Settings, MutedEverySourceIsSilentAndUnmutedEachComesBack) {
    ASSERT_TRUE(load("Mainmenu"));
    seconds(4); // the music has eased in to its level
    const std::map<std::string, float> before = heard();
    ASSERT_GT(before.at("/Music"), 0.0f);
    click("Settings");
    click("Mute");
    EXPECT_EQ(StoredKeys::Muted.get(), 1);
    EXPECT_EQ(text("/Canvas/SettingsPanel/Sound/MuteRow/Mute/Label"), "ON");
    for (const auto& [path, gain] : heard())
        EXPECT_EQ(gain, 0.0f) << path;
    click("Mute");
    // The maps are compared exactly, paths included. The mute must therefore lie on top of the
    // volumes and leave them untouched, and no source may still be easing in, which is why the
    // test first waits for the music to settle.
    EXPECT_EQ(heard(), before);
}

TEST_F(Settings, TheMuteHoldsThroughAPauseAndThePauseStillMutesTheEffectsAfterIt) {
    ASSERT_TRUE(load());
    seconds(3);
    const std::map<std::string, float> running = heard();
    ASSERT_GT(running.at("/Sound/Engine"), 0.0f);
    click("Pause");
    click("Settings");
    click("Mute");
    resumeRun();
    for (const auto& [path, gain] : heard())
        EXPECT_EQ(gain, 0.0f) << path << " is heard though muted";
    // Each gain reads 0 while the mute is on, so gains cannot tell whether the pause let go of its
    // own switch. The listener is asked directly.
    auto* listener = scene().find("/CameraRig/Camera")->getComponent<AudioListener>();
    EXPECT_TRUE(listener->enabled()) << "the pause's switch is back as it was";
    // Unmuted in the pause: the effects stay quiet until the run resumes, the music plays on.
    click("Pause");
    click("Settings");
    click("Mute");
    // The player's mute is off again here, so this silence comes from the pause's listener alone.
    // The two switches must not overwrite each other.
    EXPECT_EQ(source("/Sound/Pool2")->heardGain(), 0.0f) << "paused";
    EXPECT_GT(source("/Music")->heardGain(), 0.0f) << "the pause ducks the music, it does not mute it";
    resumeRun();
    seconds(2);
    const std::map<std::string, float> after = heard();
    // Sources that have left the scene since the first reading are skipped. The others must return
    // to exactly the same gain, while the music, which eases back after being ducked, is compared
    // below with a small tolerance.
    for (const auto& [path, gain] : running)
        if (path != "/Music" && after.count(path)) {
            EXPECT_EQ(after.at(path), gain) << path;
        }
    EXPECT_NEAR(after.at("/Music"), running.at("/Music"), 1e-3f);
}

// --- steering ---------------------------------------------------------------------------------------

class SteeringSettings : public Settings {
  protected:
    // Sets input for steeringAt and makes sure of tilt mode, without which the fed acceleration
    // would not be what steers.
    void run() {
        ASSERT_TRUE(load());
        seconds(3);
        input = InputController::Static.get();
        ASSERT_NE(input, nullptr);
        ASSERT_FALSE(input->isButtonModeActive()) << "tilt mode is the default";
    }
    // Tilt has no glide: the x acceleration fed into this one frame is on the axis, fully scaled,
    // when the frame ends.
    float steeringAt(float tilt) {
        frames(1, [tilt] { Input::Feed::acceleration({tilt, 0, 0}); });
        return input->HorizontalAxis;
    }
    // Not owned. It belongs to the loaded scene, so it has to be fetched again after each load.
    InputController* input = nullptr;
};

TEST_F(SteeringSettings, TheSensitivityScalesTheTilt) {
    ASSERT_NO_FATAL_FAILURE(run());
    struct Case {
        float sensitivity, tilt, steers;
    };
    for (const Case& c : {Case{1.0f, 0.3f, 0.3f}, Case{0.5f, 0.3f, 0.15f}, Case{2.0f, -0.3f, -0.6f},
                          Case{1.5f, 0.0f, 0.0f}}) {
        // The key is set with no applyStored, so the running controller has to pick it up by the
        // next frame. With the level and the dead zone at their defaults the result is a plain
        // product: -0.3 at 2.0 steers -0.6.
        StoredKeys::SteeringSensitivity.set(c.sensitivity);
        EXPECT_NEAR(steeringAt(c.tilt), c.steers, 1e-5f) << c.sensitivity << " x " << c.tilt;
    }
}

TEST_F(SteeringSettings, TheSensitivityStepsFromThePauseAndTheButtonsGlideSoonerWithIt) {
    // The mode is stored before the load so that the run starts with the buttons. The run helper
    // cannot be used here, as it insists on tilt mode.
    store->setInt("control", StoredKeys::kControlButtons);
    ASSERT_TRUE(load());
    seconds(3);
    input = InputController::Static.get();
    ASSERT_TRUE(input->isButtonModeActive());
    // Starts the axis from the centre with full right as its target and returns how far it got in
    // n frames. Both readings use the same five frames, so only the sensitivity differs between
    // them.
    auto glideAfter = [&](int n) {
        input->HorizontalAxis = 0;
        input->TargetHorizontal = 1;
        frames(n);
        return input->HorizontalAxis;
    };
    const float usual = glideAfter(5);
    click("Pause");
    click("Settings");
    clicks("SensitivityUp", 10);
    EXPECT_EQ(text("/Canvas/SettingsPanel/Steering/Sensitivity/Value"), "2.0x");
    resumeRun();
    const float keen = glideAfter(5);
    // Ten presses raise the sensitivity from 1.0 to 2.0. Together with the limit of 1 below, this
    // also needs the usual glide to be under two thirds after five frames; a faster one would
    // leave no room to show the gain.
    EXPECT_GT(keen, usual * 1.5f);
    EXPECT_LE(keen, 1.0f) << "the buttons still steer within -1..1";
}

TEST_F(SteeringSettings, AfterCalibratingAtATiltedPoseThatPoseReadsLevel) {
    ASSERT_NO_FATAL_FAILURE(run());
    click("Pause");
    click("Settings");
    // The player holds the phone turned 0.35 g to the right and calibrates.
    frames(1, [] { Input::Feed::acceleration({0.35f, 0.1f, -0.9f}); });
    click("Calibrate");
    // Only the x part of the pose is kept as the level; the 0.1 and -0.9 on the other axes play no
    // part.
    EXPECT_NEAR(StoredKeys::TiltLevel.get(), 0.35f, 1e-5f);
    EXPECT_EQ(text("/Canvas/SettingsPanel/Steering/Level/Value"), "20\u00b0 R");
    resumeRun();
    EXPECT_NEAR(steeringAt(0.35f), 0.0f, 1e-5f) << "the held pose is level";
    // The level is only subtracted: 0.55 - 0.35 gives 0.2, and 0.05 - 0.35 gives -0.3. A pose that
    // the sensor would read as a right tilt can thus steer left.
    EXPECT_NEAR(steeringAt(0.55f), 0.2f, 1e-5f) << "a tilt from it steers by that much";
    EXPECT_NEAR(steeringAt(0.05f), -0.3f, 1e-5f);
}

TEST_F(SteeringSettings, TheDeadZoneIgnoresSmallTiltsAndAFullTiltStillSteersFully) {
    ASSERT_NO_FATAL_FAILURE(run());
    StoredKeys::TiltDeadZone.set(0.1);
    struct Case {
        float tilt, steers;
    };
    // What lies beyond the zone is stretched back over the whole range: (0.55 - 0.1) / (1 - 0.1) =
    // 0.5, and -1 still gives -1. The edge itself, 0.1, gives 0, so the steering starts without a
    // jump.
    for (const Case& c :
         {Case{0.05f, 0}, Case{-0.08f, 0}, Case{0.1f, 0}, Case{0.55f, 0.5f}, Case{-1.0f, -1.0f}})
        EXPECT_NEAR(steeringAt(c.tilt), c.steers, 1e-5f) << c.tilt;
}

// Needs no scene, because tiltSteering works from its arguments alone.
TEST(TiltSteering, ReadsFromTheLevelPoseThroughTheDeadZoneTimesTheSensitivity) {
    struct Case {
        float raw, level, deadZone, sensitivity, steers;
    };
    // The order is level, dead zone, stretch, sensitivity. For the fourth case 0.4 - 0.2 = 0.2,
    // less the zone 0.1, over 0.9 is 0.1111, times 2 is 0.2222. The dead zone works on the
    // distance from the level, so a raw 0.2 at level 0.2 gives 0 at any sensitivity. A raw 1.4 is
    // passed on without a limit, and a reading that is not a number steers straight.
    const Case cases[] = {
        {0.2f, 0, 0, 1, 0.2f},
        {0.2f, 0.2f, 0, 1, 0},
        {0.2f, 0.2f, 0.1f, 2, 0},
        {0.4f, 0.2f, 0.1f, 2, 0.2222f},
        {-0.6f, 0.2f, 0.2f, 1, -0.75f},
        {1.4f, 0, 0, 1, 1.4f},
        {std::numeric_limits<float>::quiet_NaN(), 0, 0.1f, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(InputController::tiltSteering(c.raw, c.level, c.deadZone, c.sensitivity), c.steers, 1e-4f)
            << c.raw << " from " << c.level << ", zone " << c.deadZone << ", x" << c.sensitivity;
}

// --- screen -----------------------------------------------------------------------------------------

TEST_F(Settings, TheFrameCapChoosesTheIntervalBetweenFramesAndTheCommandLineWins) {
    ASSERT_NO_FATAL_FAILURE(menuSettings());
    EXPECT_DOUBLE_EQ(FramePacing::interval(), 1.0 / 60) << "60 with vsync until the player chooses";
    EXPECT_TRUE(FramePacing::vsync());
    struct Case {
        const char* button;
        int cap;
        double interval;
    };
    // A cap of 0 means no wait between frames, so its interval is 0 and not a division by zero.
    // The row ends on 60, which makes the press on Cap30 after it a real change.
    for (const Case& c :
         {Case{"Cap30", 30, 1.0 / 30}, Case{"CapNone", 0, 0.0}, Case{"Cap60", 60, 1.0 / 60}}) {
        click(c.button);
        EXPECT_EQ(StoredKeys::FrameCap.get(), c.cap) << c.button;
        EXPECT_EQ(FramePacing::cap(), c.cap) << c.button;
        EXPECT_DOUBLE_EQ(FramePacing::interval(), c.interval) << c.button;
    }
    click("Cap30");
    auto* chosen = scene().find("/Canvas/SettingsPanel/Screen/FrameCap/Cap30")->getComponent<Image>();
    auto* other = scene().find("/Canvas/SettingsPanel/Screen/FrameCap/Cap60")->getComponent<Image>();
    // The two buttons are compared with each other, so the check does not depend on the actual
    // colours.
    EXPECT_FALSE(chosen->color == other->color) << "the chosen cap is lit";
    click("VSync");
    EXPECT_FALSE(FramePacing::vsync());
    EXPECT_EQ(text("/Canvas/SettingsPanel/Screen/VSyncRow/VSync/Label"), "OFF");
    // --fps 120 on the command line paces the run whatever the player chose; --fps 0 neither caps nor waits.
    FramePacing::Control::setCommandLine(120);
    // The player's choice at this point is 30 with vsync off, so 1/120 and vsync on can only come
    // from the command line.
    EXPECT_DOUBLE_EQ(FramePacing::interval(), 1.0 / 120);
    EXPECT_TRUE(FramePacing::vsync());
    FramePacing::Control::setCommandLine(0);
    EXPECT_DOUBLE_EQ(FramePacing::interval(), 0.0);
    EXPECT_FALSE(FramePacing::vsync());
}

// What the roadside creators have made so far: the live clones of their templates.
int scenery(Scene& scene) {
    // Works in two passes: first the names of the creators' templates, then the entities that bear
    // one of them. This relies on clones keeping their template's name and standing at the root of
    // the scene; a template under a parent is not counted.
    std::set<std::string> templates;
    scene.forEachEntity([&](Entity& e) {
        if (auto* c = e.getComponent<ObjectCreatorOnScene>())
            for (const auto& t : c->TemplatesToCreate)
                if (t) templates.insert(t->name);
    });
    int n = 0;
    scene.forEachEntity([&](Entity& e) {
        if (!e.parent() && templates.count(e.name)) ++n;
    });
    return n;
}

// Low quality chosen in a paused run applies at once: no edge smoothing, and no blob shadows, on
// what the run makes later too.
TEST_F(Settings, LowQualityChosenInAPausedRunTurnsOffEdgeSmoothingAndBlobShadows) {
    ASSERT_TRUE(load());
    seconds(3);
    click("Pause");
    click("Settings");
    click("Quality");
    EXPECT_EQ(StoredKeys::Quality.get(), StoredKeys::kQualityLow);
    EXPECT_EQ(text("/Canvas/SettingsPanel/Screen/QualityRow/Quality/Label"), "LOW");
    resumeRun();
    AntiAliasing* aa = Camera::main(scene())->entity().getComponent<AntiAliasing>();
    EXPECT_FALSE(aa->smooths()) << "no edge smoothing";
    // Shows that the run does have shadows to draw, so the empty list below is the work of the
    // setting and not of an empty road.
    EXPECT_FALSE(BlobShadow::enabledShadows(scene()).empty());
    EXPECT_TRUE(BlobShadow::drawnShadows(scene()).empty()) << "no blob shadows, on what comes later too";
    EXPECT_FALSE(RenderQuality::blobShadows());
}

// A run at high quality smooths its edges and draws its blob shadows; a run at low quality from its
// start has about half the scenery of the same drive at high.
TEST_F(Settings, LowQualityThinsTheRoadsideToAboutHalf) {
    ASSERT_TRUE(load());
    seconds(8);
    const int high = scenery(scene());
    // The test compares ratios, and with only a handful of objects a single one more or less would
    // decide it.
    ASSERT_GT(high, 20);
    AntiAliasing* aa = Camera::main(scene())->entity().getComponent<AntiAliasing>();
    ASSERT_NE(aa, nullptr);
    EXPECT_TRUE(aa->smooths());
    ASSERT_FALSE(BlobShadow::enabledShadows(scene()).empty());
    EXPECT_EQ(BlobShadow::drawnShadows(scene()).size(), BlobShadow::enabledShadows(scene()).size());

    // The quality is stored and applied before the load, so the whole second drive is built at low
    // quality. Both drives last eight seconds; otherwise the counts could not be compared.
    ASSERT_NO_FATAL_FAILURE(newRun());
    StoredKeys::Quality.set(StoredKeys::kQualityLow);
    SettingsMenu::applyStored();
    ASSERT_TRUE(load());
    seconds(8);
    const int low = scenery(scene());
    // A band and not an exact half: with 100 objects at high quality, 36 to 64 pass.
    EXPECT_LT(low, high * 0.65) << high << " at high quality";
    EXPECT_GT(low, high * 0.35) << high << " at high quality";
}

TEST_F(Settings, FullscreenSwitchesAtOnceAndFollowsTheWindowsOwnKey) {
    ASSERT_NO_FATAL_FAILURE(menuSettings());
    bool asked = false, askedFor = false;
    // Stands in for the real window and records what it is asked for. The lambda refers to locals
    // of this test, so it must be taken out again before the test ends.
    Screen::Control::setFullscreenSwitch([&](bool on) {
        asked = true;
        askedFor = on;
    });
    click("Fullscreen");
    EXPECT_TRUE(asked && askedFor) << "the window is asked at once";
    EXPECT_TRUE(Screen::fullscreen());
    EXPECT_EQ(StoredKeys::Fullscreen.get(), 1);
    EXPECT_EQ(text("/Canvas/SettingsPanel/Screen/FullscreenRow/Fullscreen/Label"), "ON");
    // F11 takes the window back: the setting and the panel follow.
    SettingsMenu::followWindowKeys();
    Screen::Control::fullscreenSwitchedByKey(false);
    frames(1);
    EXPECT_EQ(StoredKeys::Fullscreen.get(), 0);
    EXPECT_EQ(text("/Canvas/SettingsPanel/Screen/FullscreenRow/Fullscreen/Label"), "OFF");
    // Undoes both hooks, so that neither the subscription nor the lambda reaches a later test.
    Screen::fullscreenSwitched().unsubscribe(ObjectId{});
    Screen::Control::setFullscreenSwitch({});
}

// --- the panel --------------------------------------------------------------------------------------

TEST_F(Settings, TheBackKeyClosesThePanelInTheMenuAndInThePauseWithoutResuming) {
    // Down and up fall in separate frames, so the game sees one complete press and the next call
    // counts as a new one.
    auto backKey = [&] {
        frames(1, [] { Input::Feed::keyDown("Escape"); });
        frames(1, [] { Input::Feed::keyUp("Escape"); });
    };
    ASSERT_NO_FATAL_FAILURE(menuSettings());
    EXPECT_TRUE(shown("/Canvas/TopBar/BackButton"));
    backKey();
    EXPECT_FALSE(shown("/Canvas/SettingsPanel"));
    EXPECT_TRUE(shown("/Canvas/MainPanel"));
    // On the bare main menu the same key quits the app, so the open panel has to use the press up.
    EXPECT_FALSE(Application::quitRequested());

    ASSERT_NO_FATAL_FAILURE(runSettings());
    backKey();
    EXPECT_FALSE(shown("/Canvas/SettingsPanel"));
    EXPECT_TRUE(shown("/Canvas/PauseMenu")) << "back to the pause";
    EXPECT_EQ(Time::timeScale(), 0.0f) << "still paused";
    // Each press takes off one layer: the first led from the settings to the pause, this one leads
    // from the pause to the run.
    backKey();
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the next back key resumes";
}

// Without a pointer: the focus comes to the panel's first control, moves with the pad and presses
// with Return or the gamepad's A.
TEST_F(Settings, TheKeyboardAndTheGamepadWorkThePanel) {
    // Must come before the menu is loaded; a machine without a font skips the test and does not
    // fail it.
    if (Status fonts = Ui::init(); !fonts) GTEST_SKIP() << "no font on this machine: " << fonts.error();
    auto key = [&](const char* k) {
        frames(1, [k] { Input::Feed::keyDown(k); });
        frames(1, [k] { Input::Feed::keyUp(k); });
    };
    ASSERT_NO_FATAL_FAILURE(menuSettings());
    key("Down"); // shows the focus ring on the panel's first control
    ASSERT_NE(Focus::current(), nullptr);
    EXPECT_EQ(Focus::current()->boundName(), "MusicDown");
    key("Return");
    // One press on MusicDown from the default 0.6. The two presses on MusicUp later bring 0.5 to
    // 0.7.
    EXPECT_NEAR(StoredKeys::MusicVolume.get(), 0.5f, 1e-5f);
    key("Gamepad Right");
    ASSERT_NE(Focus::current(), nullptr);
    EXPECT_EQ(Focus::current()->boundName(), "MusicUp");
    key("Gamepad A");
    key("Gamepad A");
    EXPECT_NEAR(StoredKeys::MusicVolume.get(), 0.7f, 1e-5f);
    // A search with rfind at position 0 is a test for a prefix. Only the panel and the top bar may
    // hold the focus, or a pad could press a menu button the player cannot see.
    for (Button* b : Focus::focusable(scene()))
        EXPECT_TRUE(b->entity().path().rfind("/Canvas/SettingsPanel", 0) == 0 ||
                    b->entity().path().rfind("/Canvas/TopBar", 0) == 0)
            << b->entity().path() << " takes the focus from behind the panel";
}

// The top bar's coins stay pressable over the panel: the coin shop then takes the panel's place.
TEST_F(Settings, TheCoinShopOpenedFromThePanelReplacesIt) {
    ASSERT_NO_FATAL_FAILURE(menuSettings());
    click("BuyCoins");
    EXPECT_TRUE(shown("/Canvas/CoinShop"));
    EXPECT_FALSE(shown("/Canvas/SettingsPanel"));
}

TEST_F(Settings, TheKeysButtonOpensTheKeysPanelAndIsHiddenWithoutOne) {
    ASSERT_NO_FATAL_FAILURE(menuSettings());
    ASSERT_TRUE(shown("/Canvas/SettingsPanel/Steering/KeysRow"));
    click("Keys");
    EXPECT_TRUE(shown("/Canvas/KeysPanel"));
    EXPECT_TRUE(shown("/Canvas/SettingsPanel")) << "the keys panel opens over the settings";

    // A scene whose settings name no keys panel shows no button for one.
    Entity* panel = scene().find("/Canvas/SettingsPanel");
    // The panel decides whether to show the row when it is switched on, so the reference is
    // cleared while it is off.
    panel->setActive(false);
    panel->getComponent<SettingsMenu>()->keysPanel = {};
    panel->setActive(true);
    EXPECT_FALSE(shown("/Canvas/SettingsPanel/Steering/KeysRow"));
}

// In a run the keys panel over the settings takes its own back key: the settings stay open under it.
TEST_F(Settings, InARunTheBackKeyOfTheKeysPanelLeavesTheSettingsOpen) {
    ASSERT_NO_FATAL_FAILURE(runSettings());
    click("Keys");
    ASSERT_TRUE(shown("/Canvas/KeysPanel"));
    // Both panels are open and both answer to Escape, so one press must reach only the upper one.
    // If it reached both, the settings would close along with the keys.
    frames(1, [] { Input::Feed::keyDown("Escape"); });
    frames(1, [] { Input::Feed::keyUp("Escape"); });
    EXPECT_FALSE(shown("/Canvas/KeysPanel"));
    EXPECT_TRUE(shown("/Canvas/SettingsPanel"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    frames(5);
    frames(1, [] { Input::Feed::keyDown("Escape"); });
    frames(1, [] { Input::Feed::keyUp("Escape"); });
    EXPECT_TRUE(shown("/Canvas/PauseMenu")) << "the next back key closes the settings";
}

// --- the store ----------------------------------------------------------------------------------------

TEST_F(Settings, EveryChoiceSurvivesARestart) {
    TempFolder folder("settings");
    auto disk = StoredSettings::open(folder.path() / "data");
    // Puts a store on disk in place of the fixture's own, so that there is something to reopen.
    StoredSettings::setCurrent(disk.get());
    ASSERT_NO_FATAL_FAILURE(menuSettings());
    clicks("EffectsDown", 3);
    clicks("EngineDown", 5);
    clicks("MusicDown", 2);
    click("Mute");
    clicks("SensitivityUp", 4);
    clicks("DeadZoneUp", 2);
    frames(1, [] { Input::Feed::acceleration({-0.25f, 0, 0}); });
    click("Calibrate");
    click("Cap30");
    click("VSync");
    click("Quality");
    click("Fullscreen");
    // The loop goes first, as its scene may still use the store; then the store is let go before
    // the same folder is opened again, so the values below are read from disk.
    loop.reset();
    disk.reset();
    // The next start, on an engine of its own.
    engine.reset();
    engine.emplace();
    keepDownloadsLocal(true);
    ASSERT_TRUE(SceneManager::configure(ROADROT_SCENES_DIR).ok());

    // The next start: the store reopened and applied before the first scene.
    disk = StoredSettings::open(folder.path() / "data");
    StoredSettings::setCurrent(disk.get());
    SettingsMenu::applyStored();
    // The values follow from the presses: effects 1.0 - 3 x 0.1 = 0.7, engine 1.0 - 5 x 0.1 = 0.5,
    // music 0.6 - 2 x 0.1 = 0.4 and sensitivity 1.0 + 4 x 0.1 = 1.4. The dead zone moves in steps
    // of 0.05, so two give 0.1.
    EXPECT_NEAR(Audio::groupGain(AudioGroup::Effects), 0.7f, 1e-5f);
    EXPECT_NEAR(Audio::groupGain(AudioGroup::Engine), 0.5f, 1e-5f);
    EXPECT_NEAR(StoredKeys::MusicVolume.get(), 0.4f, 1e-5f);
    EXPECT_TRUE(Audio::allMuted());
    EXPECT_NEAR(StoredKeys::SteeringSensitivity.get(), 1.4f, 1e-5f);
    EXPECT_NEAR(StoredKeys::TiltDeadZone.get(), 0.1f, 1e-5f);
    EXPECT_NEAR(StoredKeys::TiltLevel.get(), -0.25f, 1e-5f);
    EXPECT_DOUBLE_EQ(FramePacing::interval(), 1.0 / 30);
    EXPECT_FALSE(FramePacing::vsync());
    EXPECT_FALSE(RenderQuality::edgeSmoothing());
    EXPECT_FALSE(RenderQuality::blobShadows());
    EXPECT_TRUE(Screen::fullscreen());
    // And the panel shows them.
    loop = std::make_unique<GameLoop>();
    ASSERT_NO_FATAL_FAILURE(menuSettings());
    EXPECT_EQ(text("/Canvas/SettingsPanel/Sound/Effects/Value"), "70%");
    EXPECT_EQ(text("/Canvas/SettingsPanel/Steering/Sensitivity/Value"), "1.4x");
    EXPECT_EQ(text("/Canvas/SettingsPanel/Steering/DeadZone/Value"), "10%");
    // The level is stored in g and shown in whole degrees, with L for a negative x and R for a
    // positive one.
    EXPECT_EQ(text("/Canvas/SettingsPanel/Steering/Level/Value"), "14\u00b0 L");
    loop.reset();
    // The disk store is a local and dies with this test, so the fixture's store has to be the
    // current one again before that.
    StoredSettings::setCurrent(store.get());
}

struct Edited {
    const char* key;
    float stored; // written as the key's own type
    bool isInt;
    // The whole line as it must appear, with the stored value and the one used in its place.
    std::string logged;
};
void PrintTo(const Edited& e, std::ostream* os) {
    *os << e.key << " = " << e.stored;
}

class HandEdited : public Settings, public ::testing::WithParamInterface<Edited> {};

TEST_P(HandEdited, AStoredSettingOutOfRangeIsClampedWithOneLogLine) {
    const Edited& e = GetParam();
    if (e.isInt)
        store->setInt(e.key, static_cast<int32_t>(e.stored));
    else
        store->setFloat(e.key, e.stored);
    // Starts to listen after the edit and before the first read, so the first warning is caught.
    LogCapture log;
    SettingsMenu::applyStored();
    ASSERT_NO_FATAL_FAILURE(menuSettings());
    frames(30);
    // The value is read by the first apply, by the panel and its thirty frames, and by this second
    // apply. One line in all means the warning comes once for the bad value and not once for each
    // read.
    SettingsMenu::applyStored();
    std::vector<std::string> said;
    for (const std::string& line : log.lines())
        if (line.find(std::string("\"") + e.key + "\"") != std::string::npos) said.push_back(line);
    EXPECT_EQ(said, std::vector<std::string>{e.logged});
}

// The index is part of the test name because FrameCap appears twice and GoogleTest needs unique
// names.
INSTANTIATE_TEST_SUITE_P(
    Keys, HandEdited,
    ::testing::Values(
        Edited{"EffectsVolume", -0.5f, false, "Stored \"EffectsVolume\" = -0.5 is out of range; using 0"},
        Edited{"EngineVolume", std::numeric_limits<float>::quiet_NaN(), false,
               "Stored \"EngineVolume\" = nan is out of range; using 0"},
        Edited{"SteeringSensitivity", 5, false,
               "Stored \"SteeringSensitivity\" = 5 is out of range; using 2"},
        Edited{"TiltDeadZone", 0.9f, false, "Stored \"TiltDeadZone\" = 0.9 is out of range; using 0.3"},
        Edited{"Muted", 7, true, "Stored \"Muted\" = 7 is out of range; using 1"},
        Edited{"FrameCap", 45, true, "Stored \"FrameCap\" = 45 is out of range; using 60"},
        Edited{"FrameCap", -20, true, "Stored \"FrameCap\" = -20 is out of range; using 0"},
        Edited{"Quality", 3, true, "Stored \"Quality\" = 3 is out of range; using 1"}),
    [](const auto& info) { return std::string(info.param.key) + std::to_string(info.index); });

// What the clamped values do: a volume read as 0 silences its group, a cap of 45 paces at 60.
TEST_F(Settings, ClampedValuesAreTheOnesApplied) {
    store->setFloat("EngineVolume", std::numeric_limits<float>::quiet_NaN());
    store->setFloat("EffectsVolume", -3);
    store->setInt("FrameCap", 45);
    // A negative flag is brought to 0, not taken as true for being non-zero, so the game stays
    // audible.
    store->setInt("Muted", -4);
    SettingsMenu::applyStored();
    EXPECT_EQ(Audio::groupGain(AudioGroup::Engine), 0.0f);
    EXPECT_EQ(Audio::groupGain(AudioGroup::Effects), 0.0f);
    EXPECT_DOUBLE_EQ(FramePacing::interval(), 1.0 / 60);
    EXPECT_FALSE(Audio::allMuted());
    // The platform's own guard, for any caller.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), -1.0f}) {
        // A value that is not a number fails both comparisons of an ordinary clamp and would pass
        // through it, so it is tried beside the negative one.
        Audio::setGroupGain(AudioGroup::Music, bad);
        EXPECT_EQ(Audio::groupGain(AudioGroup::Music), 0.0f) << bad;
    }
    Audio::setGroupGain(AudioGroup::Music, 2);
    EXPECT_EQ(Audio::groupGain(AudioGroup::Music), 1.0f);
}

} // namespace
