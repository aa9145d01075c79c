#pragma once
// The house-ads SDK: the ad mediation SDK the game runs with. It needs no network: its ads are the
// game's own (house_ad_catalogue.h, read from "ads/house_ads.json" of the scenes folder on first
// use) and the ad overlay (ad_overlay.h) shows them. It behaves as a mobile mediation SDK does:
// - a load completes after a short delay of app time drawn from the SDK's own seeded source (so
//   the game's random draws are untouched), and fails with "no fill" when there is no ad of that
//   kind; an empty unit id, or loading without an SDK key, fails too;
// - it paces interstitials (any interstitial unit) by the catalogue's pacing (HouseAdPacing): none
//   in a player's first session until its grace (runs and play time) is behind, then at most one
//   per minSecondsBetween of play; a paced interstitial is "not ready". Play time is unscaled app
//   time while no full-screen ad covers the game; a run is a load of one of the pacing's run
//   scenes. Rewarded ads, which the player asks for, are never held back;
// - the first session is the first start of the app on its data folder: the SDK counts its starts
//   in the stored int kStartsKey (StoredSettings::current()), read and raised once per run of the
//   app when the SDK first needs it;
// - it never shows an ad for what the player has or cannot buy (an item the game says is not for
//   sale, setItemsForSale) nor one announcing a road that is in the game (its scene is in the build);
// - an interstitial can be closed after kInterstitialCloseAfter s; a rewarded ad grants its reward
//   after kRewardAfter s watched and can be skipped without it at any time;
// - it writes one log line when an ad is shown, closed or rewarded, naming its kind and unit id.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/ads/ad_mediation.h"
#include "platform/ads/house_ad_catalogue.h"
#include "platform/core/random.h"

namespace rr {

class HouseAdsSdk : public AdMediationSdk {
  public:
    // The stored count of the app's starts on this data folder that the SDK has seen.
    static constexpr const char* kStartsKey = "AdSdkStarts";
    static constexpr float kInterstitialCloseAfter = 3;
    static constexpr float kRewardAfter = 5;
    static constexpr float kMinLoadDelay = 0.4f, kMaxLoadDelay = 1.6f;
    // The SDK's error codes.
    static constexpr int kNoFill = 204, kNotInitialized = -1, kInvalidAdUnitId = -5603, kNotReady = -24,
                         kAlreadyShowing = -23, kDisplayFailed = -4205;

    void setSdkKey(const std::string& key) override;
    void initializeSdk() override;
    void loadInterstitial(const std::string& adUnitId) override;
    bool isInterstitialReady(const std::string& adUnitId) override;
    void showInterstitial(const std::string& adUnitId) override;
    void loadRewardedAd(const std::string& adUnitId) override;
    bool isRewardedAdReady(const std::string& adUnitId) override;
    void showRewardedAd(const std::string& adUnitId) override;
    void createBanner(const std::string& adUnitId, BannerPosition position) override;
    void setBannerBackgroundColor(const std::string& adUnitId, Rgba color) override;
    void showBanner(const std::string& adUnitId) override;
    void hideBanner(const std::string& adUnitId) override;

    // The one SDK of the app run.
    static HouseAdsSdk& instance();
    // The ads, read on first use.
    const HouseAdCatalogue& catalogue();

    // What the pacing looks at.
    struct PlayState {
        bool firstSession = false;
        int runsStarted = 0;
        double playSeconds = 0;
        std::optional<double> lastInterstitialAt; // play seconds at the last interstitial shown
    };
    // Whether the pacing lets an interstitial show now.
    static bool interstitialAllowed(const HouseAdPacing& pacing, const PlayState& state);
    PlayState playState();
    // Whether this run of the app is the first on its data folder (decided, and counted in the
    // store, on the first call of the run).
    bool firstSession();
    // Whether the ad may be shown to this player now.
    bool advertisable(const HouseAd& ad);
    // The game says which of its items (the showrooms' index) the player could still buy; without
    // it, every item's ad may show. Kept until the SDK is reset.
    static void setItemsForSale(std::function<bool(int item)> forSale);
    // The main loop, each frame before the overlays' countdowns: the play clock.
    void tick(float unscaledDt);

    // The main loop, between frames: loads that came due complete, then the queued events are raised
    // (those that handlers cause wait for the next frame).
    void deliver();
    // Per unit of each kind: "ready", "loading", "showing", "paced" (loaded, held back) or "none";
    // banners "shown" or "hidden".
    nlohmann::json state();

    // Steering for tests (never scene data): make every load fail, every display fail, or rewards
    // never arrive; or give the SDK its own ads.
    struct Control {
        // A fresh SDK whose load delays come from `seed`.
        static void reset(uint64_t seed);
        static void failLoads(bool fail);
        static void failDisplays(bool fail);
        static void withholdRewards(bool withhold);
        static void setCatalogue(HouseAdCatalogue catalogue);
    };

  private:
    enum class Kind { Interstitial, Rewarded };
    struct Unit {
        enum class State { None, Loading, Ready, Showing } state = State::None;
        double due = 0;
        size_t ad = 0;
    };
    struct Banner {
        BannerPosition position = BannerPosition::BottomCenter;
        Rgba color;
        bool shown = false;
    };
    std::map<std::string, Unit>& units(Kind kind) {
        return kind == Kind::Interstitial ? interstitials_ : rewarded_;
    }
    const std::vector<HouseAd>& ads(Kind kind);
    // One of the kind's ads that may be shown now, drawn from the SDK's source; none when no ad may.
    std::optional<size_t> pick(Kind kind);
    // Loads of the pacing's run scenes in this run of the app.
    int runsStarted();
    void load(Kind kind, const std::string& unit);
    bool ready(Kind kind, const std::string& unit);
    void show(Kind kind, const std::string& unit);
    void queue(std::function<void()> event) { queued_.push_back(std::move(event)); }
    void queueLoadFailed(Kind kind, const std::string& unit, int code);
    void queueDisplayFailed(Kind kind, const std::string& unit, int code);

    std::string sdkKey_;
    bool initialized_ = false;
    std::map<std::string, Unit> interstitials_, rewarded_;
    std::map<std::string, Banner> banners_;
    std::optional<double> lastInterstitialAt_;
    double playSeconds_ = 0;
    std::optional<bool> firstSession_;
    std::function<bool(int)> itemsForSale_;
    size_t nextBannerAd_ = 0;
    std::vector<std::function<void()>> queued_;
    std::optional<HouseAdCatalogue> catalogue_;
    Random random_;
    bool failLoads_ = false, failDisplays_ = false, withholdRewards_ = false;
};

} // namespace rr
