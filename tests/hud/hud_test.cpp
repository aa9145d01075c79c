// The HUD of a run: counters, pause and the back key, nitrous, the end of the run and its scorecard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "gameplay/CameraFieldOfViewChange.h"
#include "gameplay/CameraShake.h"
#include "gameplay/GameController.h"
#include "gameplay/carMuzzleFlash.h"
#include "gameplay/carParticleController.h"
#include "gameplay/playerCarControl.h"
#include "hud/GameEnd.h"
#include "hud/GamePlayStarter.h"
#include "hud/NitrousButtonLook.h"
#include "hud/Zub_IngameUiControl.h"
#include "platform/app/application.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/trail_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "presentation/SoundController.h"
#include "progress/TotalCoins.h"
#include "support/game_fixture.h"

using namespace rr;

namespace {

// Shared steps for tests that play the driving scene. `hud` and `gc` are null until start() has
// run and belong to the scene it loaded, so after another scene load they must be fetched again
// through Static. Stored values that the run reads at its beginning have to be set before start().
class HudTest : public GameFixture {
  protected:
    // A failed ASSERT leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well. On return one frame of the run has already passed.
    void start() {
        ASSERT_TRUE(load());
        frames(1);
        hud = Zub_IngameUiControl::Static.get();
        gc = GameController::Static.get();
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(gc, nullptr);
    }
    // Keeps the vehicle out of harm's way: no enemy car or zombie is ever spawned, but the clock runs.
    void quietRoad() {
        gc->car.clear();
        gc->Zombies.clear();
        gc->NormalZombie.clear();
    }
    // Neither this nor active() checks for null: a path that isn't in the scene is a crash, not a
    // failed expectation.
    std::string text(const char* path) { return scene().find(path)->getComponent<Text>()->text; }
    bool active(const char* path) { return scene().find(path)->activeSelf(); }
    // Goes straight to the HUD's handler with a button's name, without looking for a button in the
    // scene.
    void press(const std::string& name) { hud->OnButtonClick(name); }
    // The key goes down in one frame and up in the next, so the game sees one complete press. It
    // costs two frames of time.
    void escape() {
        frames(1, [] { Input::Feed::keyDown("Escape"); });
        frames(1, [] { Input::Feed::keyUp("Escape"); });
    }
    Zub_IngameUiControl* hud = nullptr;
    GameController* gc = nullptr;
};

TEST_F(HudTest, TheHudAppearsTwoAndAHalfSecondsInAndTheDistanceIsSecondsOfPlay) {
    ASSERT_NO_FATAL_FAILURE(start());
    quietRoad();
    EXPECT_FALSE(active("/Canvas/HudMenu"));
    EXPECT_TRUE(active("/Canvas/TutorialInfo"));
    // With the frame from start() this is about 2.47 s, just short of the 2.5 s wait; the next 0.1
    // s crosses it.
    seconds(2.45);
    EXPECT_FALSE(active("/Canvas/HudMenu"));
    seconds(0.1);
    EXPECT_TRUE(active("/Canvas/HudMenu"));
    EXPECT_FALSE(active("/Canvas/TutorialInfo"));
    EXPECT_TRUE(gc->isGameStarted);
    EXPECT_EQ(store->getInt("Infocount", 0), 1);
    seconds(10);
    EXPECT_EQ(text("/Canvas/HudMenu/Distance/Value"), std::to_string(hud->inGameDistance) + " m");
    // The count begins when the HUD appears, so ten seconds later it reads about 10 rather than
    // 12. The tolerance covers the rounding and the extra fraction of a second.
    EXPECT_NEAR(hud->inGameDistance, 10, 1);
}

TEST_F(HudTest, DistanceRoundsHalvesToTheEvenNeighbour) {
    ASSERT_NO_FATAL_FAILURE(start());
    quietRoad();
    // Set by hand to skip the 2.5 s wait, so the distance starts from the first long frame below.
    gc->isGameStarted = true;
    // Half a second is exact in binary, so sums such as 2.5 and 3.5 land precisely on the half and
    // the rounding rule alone decides.
    frameTime = 0.5f;
    struct Case {
        int halfSeconds;
        int shown;
    };
    int done = 0;
    // 2.5 s must show 2 and 3.5 s must show 4. Rounding halves up would give 3 for the first, and
    // cutting off the fraction would give 3 for the second.
    for (Case c : {Case{5, 2}, Case{7, 4}, Case{20, 10}}) {
        // The cases count from the start of the run, so only the frames still lacking are played:
        // 5, then 2, then 13.
        frames(c.halfSeconds - done);
        done = c.halfSeconds;
        EXPECT_EQ(hud->inGameDistance, c.shown) << c.halfSeconds * 0.5 << " s";
    }
}

TEST_F(HudTest, PauseAndResumeByButtonAndBackKey) {
    ASSERT_NO_FATAL_FAILURE(start());
    quietRoad();
    seconds(3);
    // Checked for null first, because the mute is read from this listener both while paused and
    // after resuming.
    auto* listener = SoundController::Static->thisListner.get();
    ASSERT_NE(listener, nullptr);
    int distance = hud->inGameDistance;
    escape();
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(active("/Canvas/PauseMenu"));
    EXPECT_FALSE(active("/Canvas/HudMenu"));
    EXPECT_FALSE(listener->enabled()) << "a pause mutes";
    EXPECT_FALSE(SoundController::Static->bgSound->entity().activeSelf());
    seconds(5);
    EXPECT_EQ(hud->inGameDistance, distance) << "a paused run adds nothing to the distance";
    escape();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(active("/Canvas/HudMenu"));
    EXPECT_TRUE(listener->enabled()) << "pause then resume leaves the sound on";
    EXPECT_TRUE(SoundController::Static->bgSound->entity().activeSelf());
    // Unlike press(), this looks the button up in the scene, so it also covers the link from the
    // button to the HUD.
    EXPECT_TRUE(Button::clickByName(scene(), "Pause"));
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(Button::clickByName(scene(), "Resume"));
    EXPECT_EQ(Time::timeScale(), 1);
}

// P pauses and the same key resumes, press after press.
TEST_F(HudTest, PPausesAndResumes) {
    ASSERT_NO_FATAL_FAILURE(start());
    quietRoad();
    seconds(3);
    // Down, up, then a frame without input, so the following tap is a fresh press.
    auto tap = [&](const char* key) {
        frames(1, [&] { Input::Feed::keyDown(key); });
        frames(1, [&] { Input::Feed::keyUp(key); });
        frames(1);
    };
    // The second round shows that resuming leaves nothing behind that would block or reverse the
    // next pause.
    for (int i = 0; i < 2; ++i) {
        tap("P");
        EXPECT_EQ(Time::timeScale(), 0);
        EXPECT_TRUE(active("/Canvas/PauseMenu"));
        tap("P");
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_TRUE(active("/Canvas/HudMenu"));
        EXPECT_FALSE(active("/Canvas/PauseMenu"));
    }
}

// The scorecard is left without the mouse: Enter or the gamepad's A plays again once its buttons show.
class ScorecardKey : public HudTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ScorecardKey, EnterOrGamepadAPlaysAgainFromTheScorecard) {
    const char* key = GetParam();
    ASSERT_NO_FATAL_FAILURE(start());
    quietRoad();
    seconds(3);
    // Ends the run directly, without a crash. The scorecard comes up half a second later, which
    // the 0.6 s wait covers.
    hud->GameEnd();
    seconds(0.6);
    frames(300); // the rows count up
    ASSERT_TRUE(active("/Canvas/GameEndMenu/Panel/Buttons"));
    // A marker: only a HUD made anew for another run can read 0 afterwards.
    hud->inGameKillsCount = 9;
    frames(1, [&] { Input::Feed::keyDown(key); });
    frames(1, [&] { Input::Feed::keyUp(key); });
    // Starting again passes through a loading scene, so the driving scene isn't back in the very
    // next frame.
    frames(3);
    EXPECT_EQ(scene().name, "GamePlay");
    // `hud` pointed into the scene that has just been replaced, so the new HUD is found through
    // Static.
    ASSERT_NE(Zub_IngameUiControl::Static.get(), nullptr);
    EXPECT_EQ(Zub_IngameUiControl::Static->inGameKillsCount, 0) << "a fresh run";
}

INSTANTIATE_TEST_SUITE_P(Keys, ScorecardKey, ::testing::Values("Return", "Gamepad A"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names can't contain a space, so "Gamepad A" is written without
                             // it.
                             return std::string(info.param) == "Return" ? std::string("Return")
                                                                        : std::string("GamepadA");
                         });

// A shot shows in the frame of the press, by key or by touch: the bullet is out and its gun's
// muzzle flash is already lit, large enough to read at a glance, and the bullet draws a tracer.
TEST_F(HudTest, AShotShowsInTheFrameOfThePress) {
    ASSERT_NO_FATAL_FAILURE(start());
    quietRoad();
    seconds(3);
    // Counted again at every call; the test compares it with the number before the shot, so
    // bullets already tagged in the scene don't matter.
    auto bullets = [&] { return scene().findAllWithTag("Bullets").size(); };
    ParticleEmitter* flash = carMuzzleFlash::Static->frontLeft.get();
    ASSERT_NE(flash, nullptr);
    size_t before = bullets();
    frames(1, [] { Input::Feed::keyDown("1"); });
    EXPECT_EQ(bullets(), before + 1) << "fired as the key goes down";
    EXPECT_GT(flash->particleCount(), 3) << "the flash is lit in this very frame";
    Bounds lit = flash->worldBounds();
    // Width and depth are added, so the size test doesn't depend on which way the gun points along
    // the ground.
    EXPECT_GT(lit.size().x + lit.size().z, 0.8f) << "a flash as big as the gun, not a spark";
    frames(1, [] { Input::Feed::keyUp("1"); });
    EXPECT_EQ(bullets(), before + 1) << "the release fires nothing more";
    // The last one found is taken as the bullet just fired.
    Entity* bullet = scene().findAllWithTag("Bullets").back();
    EXPECT_NE(bullet->getComponent<TrailRenderer>(), nullptr) << "each shot draws a tracer";
}

// The wreck reads as a wreck: a fireball, flames, smoke and debris thrown about, and the camera shakes.
TEST_F(HudTest, TheCrashLeavesFireSmokeAndDebris) {
    ASSERT_NO_FATAL_FAILURE(start());
    quietRoad();
    seconds(3);
    // Noted before the crash, so the search below is centred on where the vehicle was when it
    // died.
    Vec3 at = playerCarControl::Static->entity().position();
    // Sets the dead state directly, so the test depends on what the wreck shows and not on how the
    // health ran out.
    playerCarControl::Static->presentstate = playerCarControl::PlayercarStates::dead;
    seconds(0.5);
    EXPECT_GT(CameraShake::Static->shake, 0) << "the camera shakes";
    std::vector<ParticleEmitter*> emitters;
    int smoke = 0, debris = 0, glowing = 0;
    Bounds all = Bounds::empty();
    for (ParticleEmitter* e : ParticleEmitter::enabledEmitters(scene())) {
        // Skips emitters more than 4 units from the wreck and those without a live particle, so
        // effects elsewhere in the scene don't count.
        if (distance(e->entity().position(), at) > 4 || e->particleCount() == 0) continue;
        all.encapsulate(e->worldBounds());
        // The order of these checks decides the group: an additive emitter counts as fire even if
        // its particles fall. Of the rest, those with gravity above zero are debris and the others
        // smoke.
        if (e->additive)
            glowing += e->particleCount();
        else if (e->gravity > 0)
            debris += e->particleCount();
        else
            smoke += e->particleCount();
    }
    EXPECT_GT(glowing, 40) << "fire";
    EXPECT_GT(smoke, 5) << "smoke";
    EXPECT_GT(debris, 10) << "debris";
    // Measured over the joined bounds of the counted emitters, smoke and debris included.
    EXPECT_GT(all.size().y, 3.0f) << "a fire that stands over the wreck";
}

TEST_F(HudTest, TheBackKeyDoesNothingBeforeTheHudShows) {
    ASSERT_NO_FATAL_FAILURE(start());
    // Only one frame has been played, well inside the 2.5 s before the HUD shows.
    escape();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(active("/Canvas/PauseMenu"));
}

// A bite flares the red glow round the screen and lights the health bar, and sounds; while zombies
// cling the drain comes every 1/60 s from each of them, but a bite is told at most every 0.45 s.
TEST_F(HudTest, ABiteShowsAndSoundsButAHordeDoesNotSpamIt) {
    ASSERT_NO_FATAL_FAILURE(start());
    quietRoad();
    seconds(2.6);
    SoundController* sound = SoundController::Static.get();
    // Adds up the "Bite" entries in the play history of every audio source, since the sound may
    // come from whichever source was used. The history only grows, so the result is a total since
    // the start.
    auto bites = [&] {
        size_t n = 0;
        for (const auto& src : sound->audioSources)
            n += static_cast<size_t>(std::count(src->played().begin(), src->played().end(), "Bite"));
        return n;
    };
    Image* glow = scene().find("/Canvas/HudMenu/BiteFlash")->getComponent<Image>();
    Image* bar = hud->playerhealthimage.get();
    // A copy of the resting colour, taken before the first bite; later checks compare only its
    // green part.
    const Vec3 barColor = bar->color;
    EXPECT_EQ(glow->alpha, 0) << "no glow before a bite";
    EXPECT_FALSE(glow->raycastTarget) << "the glow lets touches through to the buttons";
    // Three zombies cling for three seconds: three drains a sixtieth of a second.
    float health = playerCarControl::Static->health;
    for (int f = 0; f < 180; ++f) {
        // Called by hand once per zombie, as three clinging zombies would in one frame. Over 180
        // frames that makes 540 drains.
        for (int z = 0; z < 3; ++z)
            hud->DecreasePlayerHealth();
        // Checked before a frame runs, so the sound and the glow must come from the drain call
        // itself and not from a later update.
        if (f == 0) {
            EXPECT_EQ(bites(), 1u) << "the first bite sounds at once";
            EXPECT_GT(glow->alpha, 0.7f);
            EXPECT_GT(bar->color.y, barColor.y + 0.3f) << "the bar lights up";
        }
        frames(1);
    }
    EXPECT_NEAR(playerCarControl::Static->health, health - 540 * Zub_IngameUiControl::kHealthPerDrain, 1e-4)
        << "every drain still counts";
    // 0.45 s is 27 frames, so bites fall at about frames 0, 27, 54 and on to 162, which makes
    // seven within the 180. Six is accepted too, in case rounding stretches the gap.
    EXPECT_GE(bites(), 6u);
    EXPECT_LE(bites(), 7u) << "one bite told per 0.45 s, not one per drain";
    // Once they are gone the glow fades and the bar is its own colour again.
    seconds(0.5);
    EXPECT_EQ(glow->alpha, 0);
    EXPECT_NEAR(bar->color.y, barColor.y, 1e-5);
}

TEST_F(HudTest, FireButtonsFireTheirGunsAndAMisspeltNameDoesNothing) {
    ASSERT_NO_FATAL_FAILURE(start());
    quietRoad();
    seconds(3);
    // Walks the whole scene and leaves templates out, so a bullet kept only for copying isn't
    // taken for a shot. That is why the count can be expected to start at exactly 0.
    auto bullets = [&] {
        size_t n = 0;
        scene().forEachEntity([&](Entity& e) { n += e.tag == "Bullets" && !e.isTemplate(); });
        return n;
    };
    // The real name ends in a space, as in the list below. Names are matched character for
    // character, so the one without the space, the lower-case one and the empty one fire nothing.
    press("BottomRight");
    press("bottomright ");
    press("");
    EXPECT_EQ(bullets(), 0u);
    // The four presses come in the same frame and each still gives a bullet, so one gun doesn't
    // hold up another.
    for (const char* name : {"Topleft", "TopRight", "BottomLeft", "BottomRight "})
        press(name);
    EXPECT_EQ(bullets(), 4u);
}

struct StockCase {
    // `upgrades` is the number stored for that vehicle and `stock` the boosts the run should begin
    // with.
    int vehicle, upgrades, stock;
};

class NitrousStock : public HudTest, public ::testing::WithParamInterface<StockCase> {};

TEST_P(NitrousStock, NitrousStockComesFromTheVehicleAndItsUpgrades) {
    const StockCase& c = GetParam();
    store->setInt("VehicleIndex", c.vehicle);
    // The key counts vehicles from 1 while the index counts from 0: vehicle 0 reads "Nitrous1".
    store->setInt("Nitrous" + std::to_string(c.vehicle + 1), c.upgrades);
    ASSERT_NO_FATAL_FAILURE(start());
    // Already right after the first frame, before the HUD is on show.
    EXPECT_EQ(hud->inGameNitrousCount, c.stock);
    quietRoad();
    seconds(3);
    EXPECT_EQ(text("/Canvas/HudMenu/TiltLayout/NitroCount"), std::to_string(c.stock));
    EXPECT_EQ(text("/Canvas/HudMenu/ButtonLayout/NitroCount"), std::to_string(c.stock));
    press("N20");
    // The label is refreshed in a frame, not by the press, so one must run before the lower count
    // can be read.
    frames(1);
    EXPECT_EQ(text("/Canvas/HudMenu/TiltLayout/NitroCount"), std::to_string(c.stock - 1));
}

// These cases fit 2 + vehicle + upgrades: vehicle 1 with 2 upgrades has 5, vehicle 2 with 4 has 8.
INSTANTIATE_TEST_SUITE_P(Vehicles, NitrousStock,
                         ::testing::Values(StockCase{0, 0, 2}, StockCase{1, 2, 5}, StockCase{2, 4, 8}),
                         [](const ::testing::TestParamInfo<StockCase>& info) {
                             return "Vehicle" + std::to_string(info.param.vehicle) + "With" +
                                    std::to_string(info.param.upgrades) + "Upgrades";
                         });

// With no boosts left the N2O button reads as spent: grey, pale and its labels faded; while a boost
// still runs, or with boosts left, it keeps its colour.
TEST_F(HudTest, TheNitrousButtonReadsAsSpentOnceNoBoostIsLeft) {
    ASSERT_NO_FATAL_FAILURE(start());
    quietRoad();
    seconds(3);
    Entity* nitro = scene().find("/Canvas/HudMenu/Nitro");
    auto* look = nitro->getComponent<NitrousButtonLook>();
    ASSERT_NE(look, nullptr);
    // The colour and alpha are copied while boosts are left, to compare with once they are used
    // up.
    const Vec3 fresh = nitro->getComponent<Button>()->normalColor;
    const float alpha = nitro->getComponent<Image>()->alpha;
    Text* label = scene().find("/Canvas/HudMenu/Nitro/Label")->getComponent<Text>();
    // The first vehicle without upgrades has two boosts. In the second round the count is already
    // 0 while the boost runs, so spent() must look at the running boost as well as the count. The
    // 5.1 s wait outlasts a boost of 5 s.
    for (int boost = 0; boost < 2; ++boost) {
        press("N20");
        frames(1);
        EXPECT_FALSE(look->spent()) << "a boost runs";
        seconds(5.1);
    }
    EXPECT_EQ(hud->inGameNitrousCount, 0);
    EXPECT_TRUE(look->spent());
    EXPECT_FALSE(nitro->getComponent<Button>()->normalColor == fresh);
    EXPECT_LT(nitro->getComponent<Image>()->alpha, alpha);
    EXPECT_LT(label->alpha, 1.0f);
    EXPECT_TRUE(nitro->getComponent<Button>()->isInteractable()) << "still a button: a press does nothing";
}

TEST_F(HudTest, ABoostSpeedsTheVehicleWidensTheViewAndEndsAfterFiveSeconds) {
    ASSERT_NO_FATAL_FAILURE(start());
    quietRoad();
    seconds(3);
    auto* fx = carParticleController::Static.get();
    ASSERT_NE(fx, nullptr);
    // The first entry stands for the group of objects switched with the boost.
    Entity* flames = fx->ObjectsToEnable[0].get();
    EXPECT_FALSE(flames->activeSelf());
    press("N20");
    // No frame has run since the press, so the speed, sound and flames must change within the
    // handler itself.
    EXPECT_TRUE(hud->isN2o);
    EXPECT_EQ(playerCarControl::isDoubleSpeed, 1.5f);
    EXPECT_EQ(SoundController::Static->Booster->volume, 1.0f);
    EXPECT_TRUE(flames->activeSelf());
    // The view is given two seconds before it is measured, unlike the effects checked straight
    // after the press.
    seconds(2);
    auto* cam = CameraFieldOfViewChange::Static.get();
    ASSERT_NE(cam, nullptr);
    EXPECT_GT(scene().find("/CameraRig/Camera")->getComponent<Camera>()->fieldOfView(), 70);
    // Together with the two seconds above this makes 5.1 s, just past the end of the boost.
    seconds(3.1);
    EXPECT_FALSE(hud->isN2o);
    EXPECT_EQ(playerCarControl::isDoubleSpeed, 1.0f);
    EXPECT_EQ(SoundController::Static->Booster->volume, 0.0f);
    EXPECT_FALSE(flames->activeSelf());
}

TEST_F(HudTest, APendingEndCallCutsALaterBoostShort) {
    // Presses at 3, 6 and 9 s: the second press leaves an end call due at 11 s, which ends the
    // boost of the third press early.
    ASSERT_NO_FATAL_FAILURE(start());
    quietRoad();
    // start() has already played one frame, so the test's clock begins there.
    double now = 1.0 / 60;
    // Turns a moment of the run into a wait from the moment before, so the times have to be given
    // in rising order. Here it hides the fixture's function of the same name.
    auto until = [&](double t) {
        seconds(t - now);
        now = t;
    };
    until(3);
    press("N20");
    until(6);
    press("N20");
    // The press spends no boost but still leaves its own end call, due 5 s later.
    EXPECT_EQ(hud->inGameNitrousCount, 1) << "a press during a boost spends nothing";
    // The first boost ended at 8 s through its own call. The call from the press at 6 s is still
    // waiting and finds nothing to end until the next boost starts.
    until(8.05);
    EXPECT_FALSE(hud->isN2o);
    until(9);
    press("N20");
    EXPECT_TRUE(hud->isN2o);
    EXPECT_EQ(hud->inGameNitrousCount, 0);
    until(10.95);
    // Just before the call that was left waiting; the next check is just after it.
    EXPECT_TRUE(hud->isN2o);
    until(11.05);
    EXPECT_FALSE(hud->isN2o) << "cut short at 11 s, not 14 s";
    press("N20");
    EXPECT_FALSE(hud->isN2o) << "no boost left";
}

// The countdown follows game time: 2 s before the pause and 2.9 s after make 4.9 s, still inside
// the 5 s, and another 0.2 s passes the end. The 10 s spent paused don't count.
TEST_F(HudTest, APauseStopsTheBoostsCountdown) {
    ASSERT_NO_FATAL_FAILURE(start());
    quietRoad();
    seconds(3);
    press("N20");
    seconds(2);
    press("Pause");
    seconds(10);
    press("Resume");
    seconds(2.9);
    EXPECT_TRUE(hud->isN2o);
    seconds(0.2);
    EXPECT_FALSE(hud->isN2o);
}

TEST_F(HudTest, TheEndOfTheRunFreezesCountersEndsTheBoostAndShowsTheScorecard) {
    ASSERT_NO_FATAL_FAILURE(start());
    quietRoad();
    seconds(3);
    press("N20");
    // One frame follows so that the HUD's label shows 3 before the run ends.
    hud->inGameKillsCount = 3;
    frames(1);
    playerCarControl::Static->health = 0;
    frames(3); // the physics step notices, the next one plays the end
    ASSERT_TRUE(gc->isgameOver);
    EXPECT_FALSE(hud->isN2o);
    EXPECT_EQ(playerCarControl::isDoubleSpeed, 1.0f);
    EXPECT_FALSE(active("/Canvas/HudMenu"));
    EXPECT_FALSE(SoundController::Static->bgSound->enabled()) << "the engine note stops";
    // Changed after the end to tell two readers apart: the HUD's label stays at 3, while the
    // scorecard, which starts later, counts up to 4.
    hud->inGameKillsCount = 4;
    frames(1);
    EXPECT_EQ(text("/Canvas/HudMenu/Kills/Value"), "3") << "texts are refreshed only while the run lasts";
    // With the next wait this makes 0.55 s, on either side of the half second between the end and
    // the scorecard.
    seconds(0.3);
    EXPECT_FALSE(active("/Canvas/GameEndMenu"));
    seconds(0.25);
    EXPECT_TRUE(active("/Canvas/GameEndMenu"));
    EXPECT_EQ(Time::timeScale(), 1);
    seconds(1.05);
    EXPECT_EQ(Time::timeScale(), 0) << "a second after the menu, game time stops";
    // With the time scale at 0 no game time passes, so only steps taken per frame can move the
    // count.
    frames(120);
    EXPECT_EQ(text("/Canvas/GameEndMenu/Panel/KillsRow/Value"), "4")
        << "the count-up runs on with time stopped";
    EXPECT_TRUE(active("/Canvas/GameEndMenu/Panel/Buttons"));
}

TEST_F(HudTest, FortyMetresAgainstABestOfThirtyNineIsANewBest) {
    store->setFloat("BestDistance", 39);
    ASSERT_NO_FATAL_FAILURE(start());
    quietRoad();
    EXPECT_EQ(text("/Canvas/HudMenu/Best/Value"), "39");
    // The run starts at about 2.5 s; its distance reaches 40 at 42.5 s.
    seconds(2.5);
    // Stops at the first frame that reads 40, so the run ends just one metre over the stored best.
    while (hud->inGameDistance < 40)
        frames(1);
    playerCarControl::Static->health = 0;
    frames(3);
    seconds(0.6);
    // Time enough for the rows to count up one after another; the sticker shows only after that.
    frames(400);
    EXPECT_EQ(store->getFloat("BestDistance", 0), 40.0f);
    EXPECT_TRUE(active("/Canvas/GameEndMenu/Panel/NewBest"));
    EXPECT_EQ(text("/Canvas/GameEndMenu/Panel/BestRow/Value"), "40  M");
    EXPECT_EQ(text("/Canvas/GameEndMenu/Panel/DistanceRow/Value"), "40  M");
}

// The new-best sticker is on the scorecard only for a run that is a best, and then only once the
// buttons show: not in any frame before, not even the frame the scorecard appears in.
class NewBestSticker : public HudTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NewBestSticker, TheNewBestStickerShowsInNoFrameOfARunThatIsNoBest) {
    // With a stored best of 1 a run of 3 m beats it; with 999999 it can't.
    const bool best = GetParam();
    store->setFloat("BestDistance", best ? 1 : 999999);
    ASSERT_NO_FATAL_FAILURE(start());
    quietRoad();
    seconds(2.5);
    while (hud->inGameDistance < 3)
        frames(1);
    playerCarControl::Static->health = 0;
    // Frame counts, so that a sticker seen for a single frame is still caught.
    int framesShown = 0, stickerFrames = 0, stickerBeforeButtons = 0;
    for (int i = 0; i < 700; ++i) {
        frames(1);
        // Frames before the scorecard appears are left out of the tally.
        if (!active("/Canvas/GameEndMenu")) continue;
        ++framesShown;
        if (active("/Canvas/GameEndMenu/Panel/NewBest")) {
            ++stickerFrames;
            // Adds 1 when the sticker is up while the buttons are not.
            stickerBeforeButtons += !active("/Canvas/GameEndMenu/Panel/Buttons");
        }
    }
    // Makes sure the scorecard was on show long enough for a count of zero to mean something.
    ASSERT_GT(framesShown, 100) << best;
    EXPECT_EQ(stickerBeforeButtons, 0) << best;
    if (best)
        EXPECT_GT(stickerFrames, 0);
    else
        EXPECT_EQ(stickerFrames, 0) << "a run short of the best";
}

INSTANTIATE_TEST_SUITE_P(Runs, NewBestSticker, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ANewBest" : "ShortOfTheBest");
                         });

TEST_F(HudTest, TheTestButtonShowsTheScorecardOnTheRunningGameAndStopsTime) {
    ASSERT_NO_FATAL_FAILURE(start());
    quietRoad();
    seconds(3);
    // Set before the scorecard starts, because that is when the cash is banked.
    hud->inGameCashCount = 30;
    press("TestEndScreen");
    EXPECT_TRUE(active("/Canvas/GameEndMenu"));
    // The press makes the menu active; its start, which banks the 30, needs a frame.
    frames(1);
    EXPECT_EQ(store->getInt("TotalCoins", 0), 30);
    // The cash is banked once, so raising the figure now must leave the stored total alone.
    hud->inGameCashCount = 50;
    seconds(1.05);
    EXPECT_EQ(Time::timeScale(), 0);
    // This is how the button differs from a real end: the scorecard is up and time has stopped,
    // yet the game doesn't count as over.
    EXPECT_FALSE(gc->isgameOver);
    EXPECT_EQ(store->getInt("TotalCoins", 0), 30) << "cash earned afterwards is not banked";
}

TEST_F(HudTest, PlayAgainStartsAFreshRunAndHomeReachesTheMenuScene) {
    ASSERT_NO_FATAL_FAILURE(start());
    quietRoad();
    seconds(3);
    // A marker for the old run; the fresh HUD must read 0.
    hud->inGameKillsCount = 9;
    press("PlayAgain");
    frames(3); // LoadingScen, then the driving scene again
    EXPECT_EQ(scene().name, "GamePlay");
    ASSERT_NE(Zub_IngameUiControl::Static.get(), nullptr);
    EXPECT_EQ(Zub_IngameUiControl::Static->inGameKillsCount, 0);
    // One for each of the two runs. The second is counted within its first frames, before its HUD
    // could have appeared.
    EXPECT_EQ(store->getInt("Infocount", 0), 2);
    // Goes through the new HUD, since `hud` belonged to the run that was replaced.
    Zub_IngameUiControl::Static->OnButtonClick("Home");
    frames(1);
    EXPECT_EQ(scene().name, "Mainmenu") << "\"MainMenu\" names the menu scene whatever its letter case";
}

TEST_F(HudTest, FocusLostPausesARunningGameOnly) {
    ASSERT_NO_FATAL_FAILURE(start());
    quietRoad();
    Application::notifyFocusLost();
    EXPECT_EQ(Time::timeScale(), 1) << "nothing to pause before the HUD shows";
    seconds(3);
    Application::notifyFocusLost();
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(active("/Canvas/PauseMenu"));
    // The back key and P switch the pause on and off, but a second loss of focus must not resume.
    Application::notifyFocusLost();
    EXPECT_TRUE(active("/Canvas/PauseMenu")) << "losing focus again keeps it paused";
}

// The scorecard's rows, on their own.
// Stored values from outside the game's ranges (an edited or damaged store) are read clamped: the
// best distance shows as a whole number of metres, a negative upgrade count gives no fewer boosts
// than the vehicle's own, and more upgrades than the store sells give no more than its last.
struct ClampCase {
    const char* name;
    float best;
    int vehicle, upgrades;
    const char* bestShown;
    // The boosts expected at the start of the run, after the upgrade count has been clamped.
    int stock;
};

class StoredOutOfRange : public HudTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(StoredOutOfRange, StoredValuesOutOfRangeAreReadClampedAndShownAsWholeNumbers) {
    const ClampCase& c = GetParam();
    // The stored values are written before start(), because the run reads them as it begins.
    store->setFloat("BestDistance", c.best);
    store->setInt("VehicleIndex", c.vehicle);
    store->setInt("Nitrous" + std::to_string(c.vehicle + 1), c.upgrades);
    // Must exist before start(), so that the message logged while the values are read is caught.
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(text("/Canvas/HudMenu/Best/Value"), c.bestShown);
    EXPECT_TRUE(log.contains("Stored \"BestDistance\" = ")) << "says which stored value was out of range";
    EXPECT_EQ(hud->inGameNitrousCount, c.stock);
}

// Vehicle 1 with 99 upgrades gets 7 boosts, its own 3 and 4 more, while a negative count gives
// vehicle 0 its plain 2. 2.5e9 is past the largest int, 2147483647, so it has to be clamped as a
// float: converting it first would be undefined in C++.
INSTANTIATE_TEST_SUITE_P(
    Stores, StoredOutOfRange,
    ::testing::Values(ClampCase{"HugeBestFewerUpgradesThanNone", 1e9f, 0, -5, "999999", 2},
                      ClampCase{"HugeBestMoreUpgradesThanSold", 4.3e6f, 1, 99, "999999", 7},
                      ClampCase{"NegativeBest", -50, 2, 2, "0", 6},
                      ClampCase{"BeyondAnIntAndTheLeastUpgrades", 2.5e9f, 0, -2147483647, "999999", 2}),
    [](const ::testing::TestParamInfo<ClampCase>& info) { return std::string(info.param.name); });

// Builds a HUD and a scorecard by hand, so these tests set the run's figures directly and needn't
// play one.
class ScorecardTest : public GameFixture {
  protected:
    // Returns a scorecard that has been made active but hasn't yet played a frame. The scene owns
    // it and the entities it points to.
    GameEnd* card(int kills, int cash, int distance) {
        Entity* hudHost = scene().createEntity("Hud");
        auto* h = hudHost->addComponent<Zub_IngameUiControl>();
        frames(1); // the HUD's own start-of-run check has run: these are the end-of-run figures
        h->inGameKillsCount = kills;
        h->inGameCashCount = cash;
        h->inGameDistance = distance;
        Entity* menu = scene().createEntity("Menu");
        // Kept inactive while its fields are filled, so the scorecard can't start with empty rows.
        // Making it active below is what sets it going.
        menu->setActive(false);
        auto* g = menu->addComponent<GameEnd>();
        // Loops over the addresses of the four fields, so the assignment changes the scorecard's
        // own fields and not copies of them.
        for (auto* t : {&g->finalCoins, &g->finalScore, &g->finalDistance, &g->bestDistance})
            *t = scene().createEntity("Row", menu)->addComponent<Text>();
        g->buttonGroup = scene().createEntity("Buttons", menu);
        g->newSticker = scene().createEntity("Sticker", menu);
        menu->setActive(true);
        return g;
    }
};

// `storedBest` is the best before a run of 40 m and `storedAfter` the best once the scorecard has
// finished.
struct BestCase {
    const char* name;
    float storedBest;
    bool newBest;
    const char* bestShown;
    float storedAfter;
};

class ScorecardBest : public ScorecardTest, public ::testing::WithParamInterface<BestCase> {};

TEST_P(ScorecardBest, RowsEndAtTheRunsFiguresAndBankTheCash) {
    const BestCase& c = GetParam();
    store->setInt("TotalCoins", 100);
    store->setFloat("BestDistance", c.storedBest);
    GameEnd* g = card(12, 85, 40);
    // One frame is enough to bank: 100 + 85 = 185, long before the cash row has counted up.
    frames(1);
    EXPECT_EQ(store->getInt("TotalCoins", 0), 185) << "banked when the scorecard starts";
    frames(400);
    // The names of the rows differ from what they show: finalCoins holds the kills, 12, and
    // finalScore the cash, 85.
    EXPECT_EQ(g->finalCoins->text, "12");
    EXPECT_EQ(g->finalScore->text, "85");
    EXPECT_EQ(g->finalDistance->text, "40  M");
    EXPECT_EQ(g->bestDistance->text, c.bestShown);
    EXPECT_EQ(g->newSticker->activeSelf(), c.newBest);
    EXPECT_TRUE(g->buttonGroup->activeSelf());
    EXPECT_EQ(store->getFloat("BestDistance", 0), c.storedAfter);
    // The state after the last row; nothing is left to count.
    EXPECT_EQ(g->presentstate, scorecardstates::None);
}

// A run equal to the best isn't a new best: with 40 stored and 40 driven the sticker stays off.
// One metre more than the best is enough.
INSTANTIATE_TEST_SUITE_P(StoredBests, ScorecardBest,
                         ::testing::Values(BestCase{"Beyond", 55, false, "55  M", 55},
                                           BestCase{"Equal", 40, false, "40  M", 40},
                                           BestCase{"Beaten", 39, true, "40  M", 40}),
                         [](const ::testing::TestParamInfo<BestCase>& info) {
                             return std::string(info.param.name);
                         });

// However large a stored best distance is, its row finishes counting and the buttons show; the
// wallet saturates rather than wrapping round.
class HugeBest : public ScorecardTest, public ::testing::WithParamInterface<float> {};

TEST_P(HugeBest, AHugeStoredBestStillFinishesCountingAndAFullWalletStaysFull) {
    store->setFloat("BestDistance", GetParam());
    // Ten short of the largest int. Adding the 85 directly would overflow, so the sum has to stop
    // at 2147483647.
    store->setInt("TotalCoins", 2147483647 - 10);
    GameEnd* g = card(3, 85, 40);
    frames(600);
    EXPECT_TRUE(g->buttonGroup->activeSelf());
    // The row counts only to the clamped 999999, which is what keeps the count finite even for
    // 1e30.
    EXPECT_EQ(g->bestDistance->text, "999999  M");
    EXPECT_FALSE(g->newSticker->activeSelf());
    EXPECT_EQ(store->getInt("TotalCoins", 0), 2147483647);
}

// The first two fit in an int, the last two don't, so both sides of that limit are tried.
INSTANTIATE_TEST_SUITE_P(Bests, HugeBest, ::testing::Values(4.3e6f, 1e9f, 3e9f, 1e30f));

struct CountCase {
    // `frames` is how long the first row takes, the frame in which the scorecard starts included.
    int target, frames;
};

class RowCount : public ScorecardTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(RowCount, ARowCountsUpInTheKnownNumberOfFramesEvenWithTimeStopped) {
    const CountCase& c = GetParam();
    // Stopped before the scorecard is made, so no part of the count can rely on game time.
    Time::setTimeScale(0);
    GameEnd* g = card(c.target, 0, 0);
    int n = 0; // counted from the frame the scorecard starts in, which counts once too
    // The limit of 500 turns a row that never finishes into a failed test instead of an endless
    // loop.
    while (g->presentstate == scorecardstates::show_coins && n < 500) {
        frames(1);
        ++n;
    }
    EXPECT_EQ(n, c.frames);
    EXPECT_EQ(g->finalCoins->text, std::to_string(c.target));
}

// Ten times the target costs 22 more frames, from 7 to 29 to 51 to 73. The steps grow with the
// value, so a large figure takes little longer than a small one.
INSTANTIATE_TEST_SUITE_P(Targets, RowCount,
                         ::testing::Values(CountCase{1, 7}, CountCase{10, 29}, CountCase{100, 51},
                                           CountCase{1000, 73}),
                         [](const ::testing::TestParamInfo<CountCase>& info) {
                             return "To" + std::to_string(info.param.target);
                         });

// With a target of 0 a row is finished in the frame it is looked at, so kills and cash take one
// frame each and the card is at the distance row after two. Banking nothing leaves the wallet at
// 7.
TEST_F(ScorecardTest, ARunWithNothingPassesTheFirstRowsInAFrameEach) {
    store->setInt("TotalCoins", 7);
    GameEnd* g = card(0, 0, 5);
    frames(1);
    EXPECT_EQ(g->presentstate, scorecardstates::show_score);
    frames(1);
    EXPECT_EQ(g->presentstate, scorecardstates::show_distance);
    EXPECT_EQ(store->getInt("TotalCoins", 0), 7);
}

} // namespace

// The cash a run banks flies into the menu's wallet when the menu opens after it: the wallet's text
// starts at the total before the run and counts up as the coins land, while the price checks see
// the whole total at once; the next opening of the menu shows the total as it is.
TEST_F(HudTest, TheCashOfARunFliesIntoTheMenusWallet) {
    store->setInt("TotalCoins", 200);
    ASSERT_NO_FATAL_FAILURE(start());
    quietRoad();
    hud->inGameCashCount = 85;
    press("TestEndScreen");
    // Lets the scorecard start and bank the 85 before the scene is left.
    frames(2);
    ASSERT_EQ(store->getInt("TotalCoins", 0), 285) << "banked by the scorecard";
    // Replaces the driving scene, so `hud` and `gc` may not be used from here on.
    ASSERT_TRUE(load("Mainmenu"));
    frames(1);
    TotalCoins* wallet = TotalCoins::Static.get();
    ASSERT_NE(wallet, nullptr);
    // Reads the number off the screen, which lags behind wallet->totalCoins while coins are in the
    // air.
    auto shown = [&] { return std::stoi(text("/Canvas/TopBar/Coins/Count")); };
    // The coin entities stay in the list, and one that is active is in flight.
    auto flying = [&] {
        int n = 0;
        for (const EntityRef& c : wallet->flyingCoins)
            n += c->activeSelf();
        return n;
    };
    EXPECT_EQ(wallet->totalCoins, 285) << "what the shops check is the true total";
    EXPECT_EQ(shown(), 200) << "the wallet starts from the total before the run";
    EXPECT_TRUE(wallet->flying());
    Entity* target = wallet->coinTarget.get();
    // Taken once, before the coins land, as the fixed place that their positions are measured
    // against.
    Rect goal = target->getComponent<RectTransform>()->worldRect();
    int most = 0, last = shown();
    bool approached = false;
    // Runs the game until the condition holds, for 5 s at most, and gives the time it took. The
    // condition is also where the flight is watched, so its checks run each time it is asked.
    double took = until(
        [&] {
            most = std::max(most, flying());
            // `last` is updated just below, so each reading is held against the one before it and
            // not against the starting total.
            EXPECT_GE(shown(), last) << "it only counts up";
            last = shown();
            for (const EntityRef& c : wallet->flyingCoins) {
                if (!c->activeSelf()) continue;
                Rect r = c->getComponent<RectTransform>()->worldRect();
                // The distance is measured between the centres of the two rectangles, so their
                // sizes don't matter.
                float dx = r.x + r.width / 2 - (goal.x + goal.width / 2),
                      dy = r.y + r.height / 2 - (goal.y + goal.height / 2);
                // Once true it stays true: a single coin coming within 60 of the target is enough.
                approached = approached || std::hypot(dx, dy) < 60;
            }
            return !wallet->flying();
        },
        5);
    EXPECT_GT(most, 1) << "several coins fly at once";
    EXPECT_TRUE(approached) << "they fly into the wallet's coin";
    EXPECT_LT(took, 3.0) << "over in a moment";
    EXPECT_EQ(shown(), 285);
    EXPECT_EQ(flying(), 0);
    // The wallet's coin must be back at its normal size when the flight is over.
    EXPECT_FLOAT_EQ(target->localScale().x, 1);
    // The same stored total and no new run in between, so there is nothing left to fly in and the
    // text starts at 285.
    ASSERT_TRUE(load("Mainmenu"));
    frames(1);
    EXPECT_FALSE(TotalCoins::Static->flying()) << "shown once";
    EXPECT_EQ(shown(), 285);
}
