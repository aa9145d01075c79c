#pragma once
// The ad mediation SDK as the game sees it: an SDK key, initialisation, interstitials and rewarded
// ads by ad unit id (load, is ready, show) and a banner per unit id (create at an anchor, background
// colour, show, hide), with the events a mobile mediation SDK raises.
//
// Contract: every call returns at once. Loads complete later (an SDK fetches its ads), and every
// event reaches its subscribers on the main thread between frames (the main loop calls
// AdsPlatform::beginFrame), never inside the call that caused it. Readiness lives in the SDK: the
// game asks isInterstitialReady / isRewardedAdReady and never keeps a copy. A show request for an
// ad that is not ready reports "failed to display".
#include <string>
#include <vector>

#include "platform/core/notification.h"
#include "platform/scene/describe.h"

namespace rr {

// A colour with alpha, as scene data writes it: {"r": 0.1, "g": 0.1, "b": 0.1, "a": 1}.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Rgba&) const = default;
    static void describe(RecordDescribe<Rgba>& d) {
        d.field("r", &Rgba::r);
        d.field("g", &Rgba::g);
        d.field("b", &Rgba::b);
        d.field("a", &Rgba::a);
    }
};

class AdMediationSdk {
  public:
    // Where a banner sits on the screen.
    enum class BannerPosition {
        TopLeft,
        TopCenter,
        TopRight,
        Centered,
        BottomLeft,
        BottomCenter,
        BottomRight
    };
    // The names scene data gives the positions, in the enumeration's order.
    static const std::vector<std::string>& bannerPositionNames();

    // What a rewarded ad grants.
    struct Reward {
        std::string label;
        int amount = 0;
    };

    virtual ~AdMediationSdk() = default;

    virtual void setSdkKey(const std::string& key) = 0;
    // Loads asked for before the SDK has finished initialising wait for it, as mobile SDKs queue them.
    virtual void initializeSdk() = 0;

    virtual void loadInterstitial(const std::string& adUnitId) = 0;
    virtual bool isInterstitialReady(const std::string& adUnitId) = 0;
    virtual void showInterstitial(const std::string& adUnitId) = 0;

    virtual void loadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool isRewardedAdReady(const std::string& adUnitId) = 0;
    virtual void showRewardedAd(const std::string& adUnitId) = 0;

    virtual void createBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void setBannerBackgroundColor(const std::string& adUnitId, Rgba color) = 0;
    virtual void showBanner(const std::string& adUnitId) = 0;
    virtual void hideBanner(const std::string& adUnitId) = 0;

    // Events (unit id first; error codes are the SDK's own negative numbers).
    Notification<> initialized;
    Notification<const std::string&> interstitialLoaded;
    Notification<const std::string&, int> interstitialLoadFailed;
    Notification<const std::string&, int> interstitialFailedToDisplay;
    Notification<const std::string&> interstitialDisplayed;
    Notification<const std::string&> interstitialHidden;
    Notification<const std::string&> rewardedAdLoaded;
    Notification<const std::string&, int> rewardedAdLoadFailed;
    Notification<const std::string&, int> rewardedAdFailedToDisplay;
    Notification<const std::string&> rewardedAdDisplayed;
    Notification<const std::string&> rewardedAdClicked;
    Notification<const std::string&> rewardedAdHidden;
    Notification<const std::string&, const Reward&> rewardedAdReceivedReward;

    // The SDK the app runs with: the house-ads SDK (house_ads.h).
    static AdMediationSdk& current();
};

} // namespace rr
