#pragma once
// The ads manager: the game's one gateway to advertising, over the ad mediation SDK and the
// splash-ad SDK (platform/ads). It is created in the first scene and kept across scene loads; a
// later scene's copy removes itself. It keeps one interstitial and one rewarded ad loaded: it loads
// them at start-up, loads the next as soon as one has shown or failed to show, and retries a failed
// load 3 s later for as long as loads fail. Readiness lives in the SDK; the manager only decides
// when to load and when to show. A rewarded ad pays out through OnRewardedVideoCompleted.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_mediation.h"
#include "platform/core/notification.h"
#include "platform/core/singleton.h"
#include "platform/scene/describe.h"

class AdsManager : public rr::ComponentOf<AdsManager> {
    RR_COMPONENT(AdsManager)
  public:
    using CompleteRewarded = std::function<void()>;
    using BannerPosition = rr::AdMediationSdk::BannerPosition;

    AdsManager();
    AdsManager(const AdsManager& other);
    ~AdsManager() override;

    // The live manager. When none is registered (or it is gone), the loaded scene's manager is
    // found, registered and kept across loads; nullptr when no scene has one.
    static AdsManager* Instance();
    // The same, or nullptr after one log line naming `who`, which needed it.
    static AdsManager* need(std::string_view who);

    // Raised once each time a rewarded ad grants its reward; the screens that pay rewards subscribe
    // (under their component's id) while they are enabled.
    static inline rr::Notification<> OnRewardedVideoCompleted;

    std::string sdkKey;
    // The address of the maker's other games.
    std::string moreFun;
    BannerPosition bannerPosition = BannerPosition::BottomCenter;
    std::string bannerUnitId;
    std::string interstitialUnitId;
    std::string rewardedUnitId;
    std::string loadingInterstitialUnitId;
    std::string splashAdAppId;
    rr::Rgba coloree;

    void awake() override;

    void ShowBanner();
    void HideBanner();
    // Shows the regular interstitial if the SDK has it ready; otherwise nothing happens.
    void ShowInterstitial();
    void RequestLoadingInterstitial();
    // Shows the loading-screen interstitial if one is ready; otherwise nothing happens.
    void ShowLoadingInterstitial();
    // Shows the rewarded ad if one is ready; otherwise nothing happens (and nothing is paid).
    void ShowRewarded();
    bool isRewardedAvailable();
    void LoadInterstitial();
    void LoadRewardedAd();
    // The splash ad: the splash-ad SDK shows it once per run of the app and ignores later requests.
    void ShowSplashAd();
    // Opens this app's own page on the store.
    void RateUs();
    // Opens the maker's page of further games.
    void MoreFun();

    // The SDK's events (the unit id, error code and reward are not looked at).
    void OnInterstitialLoadedEvent(const std::string& adUnitId);
    void OnInterstitialFailedEvent(const std::string& adUnitId, int errorCode);
    void InterstitialFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
    void OnInterstitialDismissedEvent(const std::string& adUnitId);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, int errorCode);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId);
    void OnRewardedAdClickedEvent(const std::string& adUnitId);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId,
                                         const rr::AdMediationSdk::Reward& reward);

  private:
    // Start-up: the SDK key, the SDK's initialisation, the handlers, the first loads, the banner.
    void Initialiaze();
    void unsubscribe();

    static inline rr::Singleton<AdsManager> _instance{"AdsManager.Instance"};
    // Every manager that exists (woken or not), for Instance's search.
    static std::vector<AdsManager*>& all();
    rr::Fresh<bool> subscribed_;
};
