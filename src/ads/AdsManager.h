#pragma once
// The ads manager: the game's one gateway to advertising. It is created in the first scene and kept
// across scene loads; a second one (a later scene's copy) removes itself.
#include "platform/core/singleton.h"
#include "platform/scene/describe.h"

class AdsManager : public rr::ComponentOf<AdsManager> {
    RR_COMPONENT(AdsManager)
  public:
    // The manager, or nullptr when no scene has made one.
    static AdsManager* Instance() { return _instance.get(); }

    void awake() override;

    // Shows the loading-screen interstitial if one is ready; otherwise nothing happens.
    void ShowLoadingInterstitial();
    void HideBanner();
    // Shows an interstitial if one is loaded and ready; otherwise nothing happens.
    void ShowInterstitial();
    void ShowBanner();
    void RequestLoadingInterstitial();

  private:
    static inline rr::Singleton<AdsManager> _instance{"AdsManager.Instance"};
};
