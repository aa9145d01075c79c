#pragma once
// The HUD controller of the driving scene: the run's counters and their texts, the health bar,
// every button of the driving scene's interface by name, the back key, and the end of the run.
#include <string>
#include <vector>

#include "platform/core/singleton.h"
#include "platform/scene/describe.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class Zub_IngameUiControl : public rr::ComponentOf<Zub_IngameUiControl> {
    RR_COMPONENT(Zub_IngameUiControl)
  public:
    // Health a clinging zombie drains per call, and the length of a boost.
    static constexpr float kHealthPerDrain = 0.0005f;
    static constexpr float kBoostSeconds = 5.0f;
    static constexpr float kBoostFactor = 1.5f;
    static constexpr float kBoostFieldOfView = 90.0f;
    static constexpr float kEndMenuDelay = 0.5f;
    static constexpr float kHouseAdDelay = 1.0f;

    rr::EntityRef ResumeMenuParent;
    rr::EntityRef GameEndMenuParent;
    rr::EntityRef HudMenu;
    int32_t inGameKillsCount = 0;
    int32_t inGameCashCount = 0;
    int32_t inGameNitrousCount = 2;
    int32_t ingamebestDistance = 0;
    int32_t inGameDistance = 0;
    rr::Ref<rr::Text> cashCountText;
    rr::Ref<rr::Text> ZombiekillsText;
    rr::Ref<rr::Text> distanceCountText;
    rr::Ref<rr::Text> bestDistancecount;
    static inline rr::Singleton<Zub_IngameUiControl> Static{"Zub_IngameUiControl.Static"};
    bool isN2o = false;
    rr::Ref<rr::Text> nitrousCount_ForButtonMode;
    rr::Ref<rr::Text> nitrousCount_ForAccelarationMode;
    rr::Ref<rr::Image> playerhealthimage;
    // The pop-up template (a KillPopup) shown above each zombie killed, with the cash it paid.
    rr::EntityRef killPopup;
    // Height above the zombie's feet at which its pop-up appears.
    float killPopupHeight = 2.3f;
    // A bite shows and sounds: the red glow round the screen's edge flares and fades, the health bar
    // lights up, and the bite cue plays. However many zombies cling, a bite is told at most once per
    // biteInterval of game time, so a horde's drain reads as a steady gnawing, not a roar of noise.
    rr::Ref<rr::Image> biteFlash;
    std::string biteCue = "Bite";
    float biteInterval = 0.45f;
    float biteFlashSeconds = 0.4f; // how long a flare takes to fade
    float biteFlashAlpha = 0.75f;  // the glow's alpha at a bite

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    void validate(std::vector<std::string>& problems) const override;

    void OnButtonClick(const std::string& ButtonName);
    void DecreasePlayerHealth();
    // How brightly the last bite still shows, 1 at the bite down to 0.
    float biteGlow() const { return biteGlow_; }
    // Shows the pop-up of a kill worth `cash` above `where` (the zombie's position); the counters
    // are the caller's to raise.
    void ShowKill(rr::Vec3 where, int cash);
    // Ends the run; a second call does nothing.
    void GameEnd();
    void lateActiveGameEndMenu();
    void Replay();
    void Distance_IngameCount();
    void Kills_IngameCount();
    void Cash_IngameCount();
    void NitrousCount();
    void BestDistance();
    void Multiplier_IngameCount() {}
    void bootupN2OSpeed();
    void DisableN2oSpeed();

  private:
    rr::TimedSequence ShowHouseAd();
    void click();
    void pause();
    void resume();

    void bitten();
    void showBite();

    bool doOnce = false;
    float distanceCount = 0;
    float biteGlow_ = 0;
    float lastBite_ = -1e9f;
    rr::Vec3 barColor_;
    bool barColorKnown_ = false;
};
