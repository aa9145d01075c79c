#pragma once
// The HUD controller of the driving scene: the run's counters and their texts, the health bar,
// every button of the driving scene's interface by name, the back key, and the end of the run.
#include <string>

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

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

    void OnButtonClick(const std::string& ButtonName);
    void DecreasePlayerHealth();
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

    bool doOnce = false;
    float distanceCount = 0;
};
