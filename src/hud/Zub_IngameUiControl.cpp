/*
 * Runs the HUD of a driving scene from its start to the end menu. Each frame update() advances the
 * counters, copies them to their texts and reads the back key, until the GameController's
 * isgameOver stops the counting. Button presses arrive by name in OnButtonClick(), which pauses,
 * resumes, boosts, fires or changes scene. The vehicle's death comes in through a subscription
 * made at program start and leads through GameEnd() to the delayed end menu, then to ads and a
 * time scale of 0.
 */
#include "hud/Zub_IngameUiControl.h"

#include <algorithm>

#include "ads/AdsManager.h"
#include "gameplay/CameraFieldOfViewChange.h"
#include "gameplay/GameController.h"
#include "gameplay/carMuzzleFlash.h"
#include "gameplay/carParticleController.h"
#include "gameplay/playerCarControl.h"
#include "hud/KillPopup.h"
#include "menus/KeyBindingsMenu.h"
#include "platform/app/application.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/scene/scene_manager.h"
#include "presentation/MusicController.h"
#include "presentation/SoundController.h"
#include "progress/StoredKeys.h"

using namespace rr;

// DisableN2oSpeed and lateActiveGameEndMenu are also the strings passed to invoke() below, so a
// rename has to change both places.
void Zub_IngameUiControl::describe(Describe<Zub_IngameUiControl>& d) {
    d.field("ResumeMenuParent", &Zub_IngameUiControl::ResumeMenuParent);
    d.field("GameEndMenuParent", &Zub_IngameUiControl::GameEndMenuParent);
    d.field("HudMenu", &Zub_IngameUiControl::HudMenu);
    d.field("inGameKillsCount", &Zub_IngameUiControl::inGameKillsCount);
    d.field("inGameCashCount", &Zub_IngameUiControl::inGameCashCount);
    d.field("inGameNitrousCount", &Zub_IngameUiControl::inGameNitrousCount);
    d.field("ingamebestDistance", &Zub_IngameUiControl::ingamebestDistance);
    d.field("inGameDistance", &Zub_IngameUiControl::inGameDistance);
    d.field("cashCountText", &Zub_IngameUiControl::cashCountText);
    d.field("ZombiekillsText", &Zub_IngameUiControl::ZombiekillsText);
    d.field("distanceCountText", &Zub_IngameUiControl::distanceCountText);
    d.field("bestDistancecount", &Zub_IngameUiControl::bestDistancecount);
    d.singleton("Static", &Zub_IngameUiControl::Static);
    d.field("isN2o", &Zub_IngameUiControl::isN2o);
    d.field("nitrousCount_ForButtonMode", &Zub_IngameUiControl::nitrousCount_ForButtonMode);
    d.field("nitrousCount_ForAccelarationMode", &Zub_IngameUiControl::nitrousCount_ForAccelarationMode);
    d.field("playerhealthimage", &Zub_IngameUiControl::playerhealthimage);
    d.field("killPopup", &Zub_IngameUiControl::killPopup);
    d.field("killPopupHeight", &Zub_IngameUiControl::killPopupHeight);
    d.field("biteFlash", &Zub_IngameUiControl::biteFlash);
    d.field("biteCue", &Zub_IngameUiControl::biteCue);
    d.field("biteInterval", &Zub_IngameUiControl::biteInterval);
    d.field("biteFlashSeconds", &Zub_IngameUiControl::biteFlashSeconds);
    d.field("biteFlashAlpha", &Zub_IngameUiControl::biteFlashAlpha);
    d.field("doOnce", &Zub_IngameUiControl::doOnce);
    d.field("distanceCount", &Zub_IngameUiControl::distanceCount);
    d.op("OnButtonClick", &Zub_IngameUiControl::OnButtonClick);
    d.op("DecreasePlayerHealth", &Zub_IngameUiControl::DecreasePlayerHealth);
    d.op("GameEnd", &Zub_IngameUiControl::GameEnd);
    d.op("lateActiveGameEndMenu", &Zub_IngameUiControl::lateActiveGameEndMenu);
    d.op("Replay", &Zub_IngameUiControl::Replay);
    d.op("bootupN2OSpeed", &Zub_IngameUiControl::bootupN2OSpeed);
    d.op("DisableN2oSpeed", &Zub_IngameUiControl::DisableN2oSpeed);
    d.op("Multiplier_IngameCount", &Zub_IngameUiControl::Multiplier_IngameCount);
}
RR_REGISTER_COMPONENT(Zub_IngameUiControl)

namespace {
// The vehicle's death ends the run of the scene's HUD, heard from the start of the program on.
[[maybe_unused]] const bool kEndsRunOnDeath = [] {
    // The handler looks up Static when the event fires instead of holding a HUD, so this one
    // subscription serves whichever scene is loaded then.
    playerCarControl::died.subscribe(ObjectId{}, [] {
        if (Zub_IngameUiControl* hud = Zub_IngameUiControl::Static.need("playerCarControl.die"))
            hud->GameEnd();
    });
    return true;
}();

bool shown(const EntityRef& e) {
    return e && e->activeSelf();
}
void setText(const Ref<Text>& t, const std::string& s) {
    if (Text* p = t.get()) p->text = s;
}
} // namespace

// An empty killPopup passes, since ShowKill() then shows nothing; a template that is set must
// carry its component.
void Zub_IngameUiControl::validate(std::vector<std::string>& problems) const {
    if (const Entity* popup = killPopup.get(); popup && !popup->getComponent<KillPopup>())
        problems.push_back("killPopup needs a KillPopup on the template's root");
}

void Zub_IngameUiControl::onEnable() {
    setActive(HudMenu, false);
    // A phone call or a switch to another window pauses the run, as the pause button does.
    Ref<Zub_IngameUiControl> self(this);
    // Subscribed under id() so that onDisable() can remove it. It pauses only while HudMenu shows
    // and the run has not ended: pause() hides HudMenu, so losing focus twice cannot pause twice
    // and call ToggleMute() out of step with resume().
    Application::focusLost().subscribe(id(), [self] {
        Zub_IngameUiControl* hud = self.get();
        if (hud && !hud->doOnce && shown(hud->HudMenu)) hud->OnButtonClick("Pause");
    });
}

void Zub_IngameUiControl::onDisable() {
    Application::focusLost().unsubscribe(id());
}

void Zub_IngameUiControl::start() {
    Static.set(this);
    // The music rises in a boost of the newest HUD to start.
    MusicController::boosting = [] {
        // Asks Static on each call, so the music holds no pointer to a HUD that may be gone.
        const Zub_IngameUiControl* hud = Static.get();
        return hud && hud->isN2o;
    };
    // A damaged store's selection and counts read as the vehicle the run drives and at most four
    // upgrades, so the stock is always that of a vehicle the showroom sells.
    int32_t vehicle = StoredKeys::selectedVehicle();
    // Two boosts come free and each later vehicle adds one: vehicle 1 with 3 upgrades starts with
    // 3 + 2 + 1 = 6. This replaces the field's initial value of 2.
    inGameNitrousCount = StoredKeys::nitrousUpgrades(vehicle) + 2 + vehicle;
    BestDistance();
    // The resting colour is read before the first showBite(), which blends from it; barColorKnown_
    // keeps showBite() off the bar until then.
    if (Image* bar = playerhealthimage.get()) {
        barColor_ = bar->color;
        barColorKnown_ = true;
    }
    showBite();
}

void Zub_IngameUiControl::BestDistance() {
    if (StoredKeys::BestDistance.get() < static_cast<float>(inGameDistance)) {
        ingamebestDistance = inGameDistance;
        StoredKeys::BestDistance.setWhole(inGameDistance);
    }
    // Whole numbers print as whole numbers, as every stored best is one.
    float best = StoredKeys::BestDistance.get();
    char buf[32];
    // %g keeps six significant digits and would print 1234567 as 1.23457e+06, so whole values go
    // through %d; a stored 12.5 still prints as 12.5.
    if (best == std::nearbyint(best))
        std::snprintf(buf, sizeof buf, "%d", roundToInt(best));
    else
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(best));
    setText(bestDistancecount, buf);
}

void Zub_IngameUiControl::update() {
    // The fade runs before the game-over check, so a flare also dies away after the run ends. At
    // 0.4 s a frame of 0.02 s takes off 0.05; a duration of 0 clears the glow at once instead of
    // dividing by zero.
    if (biteGlow_ > 0) {
        biteGlow_ =
            biteFlashSeconds > 0 ? std::max(0.0f, biteGlow_ - Time::deltaTime() / biteFlashSeconds) : 0;
        showBite();
    }
    GameController* gc = GameController::Static.need("Zub_IngameUiControl.update");
    bool over = gc && gc->isgameOver;
    if (!over) {
        Distance_IngameCount();
        Kills_IngameCount();
        Cash_IngameCount();
        NitrousCount();
    }
    // An open keys panel takes the back key for itself.
    if (Input::getKeyUp("Escape") && !KeyBindingsMenu::ownsBackKey()) {
        if (over) {
            SceneManager::loadSceneAsync(1);
        } else if (shown(ResumeMenuParent)) {
            OnButtonClick("Resume");
        } else if (shown(HudMenu)) {
            OnButtonClick("Pause");
        }
    }
}

void Zub_IngameUiControl::Distance_IngameCount() {
    GameController* gc = GameController::Static.get();
    if (!gc || !gc->isGameStarted) return;
    // One metre is counted per second of frame time: 12.6 s shows as 13 m. The fraction stays in
    // distanceCount, since adding to the rounded value would lose the small step of each frame.
    distanceCount += Time::deltaTime();
    inGameDistance = roundToInt(distanceCount);
    setText(distanceCountText, std::to_string(inGameDistance) + " m");
}

void Zub_IngameUiControl::Kills_IngameCount() {
    setText(ZombiekillsText, std::to_string(inGameKillsCount));
}
void Zub_IngameUiControl::Cash_IngameCount() {
    setText(cashCountText, std::to_string(inGameCashCount));
}

void Zub_IngameUiControl::NitrousCount() {
    std::string n = std::to_string(inGameNitrousCount);
    setText(nitrousCount_ForButtonMode, n);
    setText(nitrousCount_ForAccelarationMode, n);
}

void Zub_IngameUiControl::click() {
    SoundController::Click("Zub_IngameUiControl");
}

void Zub_IngameUiControl::pause() {
    logLine("Pressed");
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->ShowInterstitial();
        ads->ShowBanner();
    }
    Time::setTimeScale(0);
    setActive(HudMenu, false);
    setActive(ResumeMenuParent, true);
    SoundController* s = SoundController::Static.need("Zub_IngameUiControl.Pause");
    if (s && s->bgSound) s->bgSound->entity().setActive(false);
    click();
    if (s) s->ToggleMute();
}

void Zub_IngameUiControl::resume() {
    // The pause showed the banner; in play it would lie over the HUD's buttons.
    if (AdsManager* ads = AdsManager::Instance()) ads->HideBanner();
    Time::setTimeScale(1);
    setActive(ResumeMenuParent, false);
    setActive(HudMenu, true);
    SoundController* s = SoundController::Static.need("Zub_IngameUiControl.Resume");
    if (s) s->ToggleMute();
    if (s && s->bgSound) s->bgSound->entity().setActive(true);
    click();
}

// Names are compared exactly, and one that matches no branch does nothing. The singletons are
// optional here: a firing button with no vehicle or flash in the scene skips that half.
void Zub_IngameUiControl::OnButtonClick(const std::string& ButtonName) {
    playerCarControl* car = playerCarControl::Static.get();
    carMuzzleFlash* flash = carMuzzleFlash::Static.get();
    if (ButtonName == "Pause") {
        pause();
    } else if (ButtonName == "Resume") {
        resume();
    } else if (ButtonName == "N20") {
        // A press during a boost spends no second one. With no boosts left bootupN2OSpeed()
        // returns early, and the scheduled DisableN2oSpeed() only writes the resting values again.
        if (!isN2o) bootupN2OSpeed();
        invoke("DisableN2oSpeed", kBoostSeconds);
    } else if (ButtonName == "PlayAgain") {
        click();
        SceneManager::loadScene("LoadingScen");
    } else if (ButtonName == "Home") {
        setActive(ResumeMenuParent, false);
        click();
        SceneManager::loadSceneAsync("MainMenu");
    } else if (ButtonName == "Topleft") {
        if (car) car->Bulletegenerateinposition1();
        if (flash) flash->flashPositionfrontLeft();
    } else if (ButtonName == "TopRight") {
        if (car) car->Bulletegenerateinposition3();
        if (flash) flash->flashPositionFrontRight();
    } else if (ButtonName == "BottomLeft") {
        if (car) car->Bulletegenerateinposition2();
        if (flash) flash->flashPositionbackLeft();
    } else if (ButtonName == "BottomRight ") {
        if (car) car->Bulletegenerateinposition4();
        if (flash) flash->flashPositionbackRight();
    } else if (ButtonName == "TestEndScreen") {
        lateActiveGameEndMenu();
    }
}

void Zub_IngameUiControl::Replay() {
    SceneManager::loadScene("LoadingScen");
}

void Zub_IngameUiControl::DecreasePlayerHealth() {
    playerCarControl* car = playerCarControl::Static.need("Zub_IngameUiControl.DecreasePlayerHealth");
    if (!car) return;
    // Nothing here checks for death; the run ends when playerCarControl::died fires. Health
    // doubles as the bar's fill, so from 1 it takes about 2000 calls of 0.0005 to empty the bar.
    car->health -= kHealthPerDrain;
    if (Image* bar = playerhealthimage.get()) bar->setFillAmount(car->health);
    bitten();
}

void Zub_IngameUiControl::bitten() {
    float now = Time::timeSinceLevelLoad();
    // With an interval of 0.45 s, drains at 10.0, 10.2 and 10.5 s flare at the first and last
    // only. lastBite_ starts far in the past so that the first bite counts.
    if (now - lastBite_ < biteInterval) return;
    lastBite_ = now;
    biteGlow_ = 1;
    showBite();
    if (!biteCue.empty())
        if (SoundController* s = SoundController::Static.need("Zub_IngameUiControl.DecreasePlayerHealth"))
            s->playSoundFromName(biteCue);
}

void Zub_IngameUiControl::showBite() {
    // Eased out, so the flare is quick to come and slow to go.
    float glow = biteGlow_ * biteGlow_;
    if (Image* flash = biteFlash.get()) flash->alpha = biteFlashAlpha * glow;
    // The blend starts from the stored resting colour, not the bar's present one, so repeated
    // frames do not drift and a glow of 0 restores it. At biteGlow_ 0.5 the squared glow is 0.25,
    // so the bar moves 0.175 of the way to lit.
    if (Image* bar = playerhealthimage.get(); bar && barColorKnown_) {
        const Vec3 lit{1, 0.85f, 0.8f};
        bar->color = barColor_ + (lit - barColor_) * (0.7f * glow);
    }
}

void Zub_IngameUiControl::ShowKill(Vec3 where, int cash) {
    const Entity* popup = killPopup.get();
    if (!popup) return;
    playerCarControl* car = playerCarControl::Static.get();
    KillPopup::spawn(scene(), *popup, where + Vec3{0, killPopupHeight, 0}, cash,
                     car ? &car->entity() : nullptr);
}

void Zub_IngameUiControl::GameEnd() {
    if (doOnce) return;
    // The flag also holds off the focus-loss pause once the run has ended.
    doOnce = true;
    // Ends a running boost now: isDoubleSpeed is static and does not go away with this scene's
    // objects.
    DisableN2oSpeed();
    if (GameController* gc = GameController::Static.need("Zub_IngameUiControl.GameEnd"))
        gc->isgameOver = true;
    setActive(HudMenu, false);
    if (SoundController* s = SoundController::Static.need("Zub_IngameUiControl.GameEnd"))
        if (AudioSource* bg = s->bgSound.get()) bg->setEnabled(false);
    invoke("lateActiveGameEndMenu", kEndMenuDelay);
}

void Zub_IngameUiControl::lateActiveGameEndMenu() {
    setActive(GameEndMenuParent, true);
    startSequence(ShowHouseAd());
}

TimedSequence Zub_IngameUiControl::ShowHouseAd() {
    co_await WaitSeconds{kHouseAdDelay};
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->ShowInterstitial();
        ads->ShowBanner();
    }
    // Time stops last, about 1.5 s after GameEnd() (0.5 s to the menu, 1 s here), and it stops
    // even when there is no AdsManager.
    Time::setTimeScale(0);
}

// Sets no timer of its own: the N20 branch of OnButtonClick() schedules the end, so another caller
// has to arrange DisableN2oSpeed() itself.
void Zub_IngameUiControl::bootupN2OSpeed() {
    if (inGameNitrousCount == 0) return;
    playerCarControl::isDoubleSpeed = kBoostFactor;
    isN2o = true;
    inGameNitrousCount -= 1;
    SoundController* s = SoundController::Static.need("Zub_IngameUiControl.bootupN2OSpeed");
    if (s && s->Booster) s->Booster->volume = 1;
    if (playerCarControl* car = playerCarControl::Static.need("Zub_IngameUiControl.bootupN2OSpeed"))
        car->NitroAnimTrigger();
    if (carParticleController* fx = carParticleController::Static.need("Zub_IngameUiControl.bootupN2OSpeed"))
        fx->SwithchNitrousEffect(true);
    if (CameraFieldOfViewChange* fov =
            CameraFieldOfViewChange::Static.need("Zub_IngameUiControl.bootupN2OSpeed"))
        fov->SmoothChangeFov(kBoostFieldOfView);
}

// Writes the resting values without looking at isN2o, so GameEnd() and the timer can call it
// whether or not a boost is running.
void Zub_IngameUiControl::DisableN2oSpeed() {
    playerCarControl::isDoubleSpeed = 1;
    isN2o = false;
    SoundController* s = SoundController::Static.need("Zub_IngameUiControl.DisableN2oSpeed");
    if (s && s->Booster) s->Booster->volume = 0;
    if (carParticleController* fx = carParticleController::Static.need("Zub_IngameUiControl.DisableN2oSpeed"))
        fx->SwithchNitrousEffect(false);
    if (CameraFieldOfViewChange* fov =
            CameraFieldOfViewChange::Static.need("Zub_IngameUiControl.DisableN2oSpeed"))
        fov->Reset();
}
