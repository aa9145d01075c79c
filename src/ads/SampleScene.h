#pragma once
// The advertisement test panel (scene "SampleScene"): buttons that ask the ads manager for each kind
// of ad, and a counter of the rewards received. It requests the splash ad on every GUI pass, as the
// main menu does, to show that the splash comes once.
#include <cstdint>
#include <string>

#include "platform/scene/describe.h"

namespace rr {
class Text;
}

class SampleScene : public rr::ComponentOf<SampleScene> {
    RR_COMPONENT(SampleScene)
  public:
    rr::Ref<rr::Text> rewardText;
    int32_t countReward = 1;

    void onEnable() override;
    void onDisable() override;

    void RewardComplete();
    void ShowBanner();
    void ShowInterstitial();
    void ShowRewarded();
    void RequstLoadingInt();
    void ShowLoadingInt();
};
