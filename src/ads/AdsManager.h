#pragma once
// The ads manager: the game's one gateway to advertising. It is created in the first scene and kept
// across scene loads; a second one (a later scene's copy) removes itself.
#include <string>
#include <string_view>

#include "platform/core/notification.h"
#include "platform/core/singleton.h"
#include "platform/scene/describe.h"

class AdsManager : public rr::ComponentOf<AdsManager> {
    RR_COMPONENT(AdsManager)
  public:
    // The manager, or nullptr when no scene has made one.
    static AdsManager* Instance() { return _instance.get(); }
    // The manager, or nullptr after one log line naming `who`, which needed it.
    static AdsManager* need(std::string_view who) { return _instance.need(who); }

    // Raised once each time a rewarded ad grants its reward; the screens that pay rewards subscribe
    // while they are enabled.
    static inline rr::Notification<> OnRewardedVideoCompleted;

    // The address of the maker's other games.
    std::string moreFun = "https://play.google.com/store/apps/developer?id=";

    void awake() override;

    // Shows the loading-screen interstitial if one is ready; otherwise nothing happens.
    void ShowLoadingInterstitial();
    void HideBanner();
    // Shows an interstitial if one is loaded and ready; otherwise nothing happens.
    void ShowInterstitial();
    void ShowBanner();
    void RequestLoadingInterstitial();
    // Shows the rewarded ad if one is ready; otherwise nothing happens and no reward is paid.
    void ShowRewarded();
    // Whether a rewarded ad is ready to show.
    bool isRewardedAvailable() const;
    // Opens this app's own page on the store.
    void RateUs();
    // The splash advertisement of the app's start; whether one shows, and how often, is decided here.
    void ShowSplashAd();

  private:
    static inline rr::Singleton<AdsManager> _instance{"AdsManager.Instance"};
};
