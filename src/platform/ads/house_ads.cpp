/*
 * Takes each full-screen ad unit from None through Loading and Ready to Showing and back to None,
 * reporting outcomes through queued events instead of calling handlers directly. load() sets a due
 * time, deliver() turns due loads into ready ads or failures and then raises the queue, and show()
 * hands a ready ad to AdOverlay, whose closed listener puts the unit back to None. Banners skip
 * that path: they show at once, one at a time, and raise no events. A key and initializeSdk() have
 * to come before a load can succeed.
 */
#include "platform/ads/house_ads.h"

#include <nlohmann/json.hpp>

#include "platform/ads/ad_overlay.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/scene/scene_manager.h"

namespace rr {
namespace {

struct Sdk {
    std::unique_ptr<HouseAdsSdk> sdk;
};
// Returns the pointer by reference, so instance() can fill it on first use and Control::reset()
// can replace the SDK in place. A reference from instance() must not be kept across a reset.
std::unique_ptr<HouseAdsSdk>& slot() {
    return Engine::current().part<Sdk>().sdk;
}

constexpr const char* kCatalogueFile = "ads/house_ads.json";

} // namespace

const std::vector<std::string>& AdMediationSdk::bannerPositionNames() {
    static const std::vector<std::string> names = {"TopLeft",    "TopCenter",    "TopRight",   "Centered",
                                                   "BottomLeft", "BottomCenter", "BottomRight"};
    return names;
}

AdMediationSdk& AdMediationSdk::current() {
    return HouseAdsSdk::instance();
}

HouseAdsSdk& HouseAdsSdk::instance() {
    auto& sdk = slot();
    if (!sdk) sdk = std::make_unique<HouseAdsSdk>();
    return *sdk;
}

void HouseAdsSdk::Control::reset(uint64_t seed) {
    // The overlay's listeners capture the SDK's raw `this`, so the overlay is reset before the
    // assignment below destroys that SDK. The key, the steering flags and a supplied catalogue
    // live in the old object too; set them again after a reset.
    AdOverlay::reset(); // an ad on the screen answers to the SDK that showed it
    slot() = std::make_unique<HouseAdsSdk>();
    // Its own stream: the SDK's delays never shift the game's draws.
    slot()->random_.reseed(seed ^ 0xad5ad5ad5ad5ad5ULL);
}
void HouseAdsSdk::Control::failLoads(bool fail) {
    // Read when a load comes due, so it also fails loads already under way.
    instance().failLoads_ = fail;
}
void HouseAdsSdk::Control::failDisplays(bool fail) {
    // Read in show(), before the overlay is asked.
    instance().failDisplays_ = fail;
}
void HouseAdsSdk::Control::withholdRewards(bool withhold) {
    // Passed on with each ad as it is shown, so changing it leaves an ad already on the screen as
    // it was.
    instance().withholdRewards_ = withhold;
}
void HouseAdsSdk::Control::setCatalogue(HouseAdCatalogue catalogue) {
    // Filling the optional before first use also keeps the file from being read. Units already
    // Ready keep their index into the old list, which show() checks again.
    instance().catalogue_ = std::move(catalogue);
}

const HouseAdCatalogue& HouseAdsSdk::catalogue() {
    if (!catalogue_) {
        std::vector<std::string> problems;
        // The result is kept even when there were problems, so the file is read once and its
        // problems are logged once; a kind without ads stays that way for this SDK.
        catalogue_ = HouseAdCatalogue::load(SceneManager::scenesFolder() / kCatalogueFile, problems);
        for (const auto& p : problems)
            logLine("House ads: " + p);
    }
    return *catalogue_;
}

const std::vector<HouseAd>& HouseAdsSdk::ads(Kind kind) {
    // Only the two full-screen kinds come through here; banners and the splash read their lists
    // from catalogue() directly.
    return kind == Kind::Interstitial ? catalogue().interstitial : catalogue().rewarded;
}

void HouseAdsSdk::setSdkKey(const std::string& key) {
    sdkKey_ = key;
}

void HouseAdsSdk::initializeSdk() {
    if (sdkKey_.empty()) {
        logLine("Ad SDK: no SDK key was set; no ad will load");
        return;
    }
    // Takes effect at once, while the event waits for deliver(): a load asked for in between is
    // already accepted.
    initialized_ = true;
    queue([this] { initialized.raise(); });
}

void HouseAdsSdk::queueLoadFailed(Kind kind, const std::string& unit, int code) {
    // The unit id is captured by value because the caller's string may be gone when deliver() runs
    // the event.
    queue([this, kind, unit, code] {
        (kind == Kind::Interstitial ? interstitialLoadFailed : rewardedAdLoadFailed).raise(unit, code);
    });
}

void HouseAdsSdk::queueDisplayFailed(Kind kind, const std::string& unit, int code) {
    queue([this, kind, unit, code] {
        (kind == Kind::Interstitial ? interstitialFailedToDisplay : rewardedAdFailedToDisplay)
            .raise(unit, code);
    });
}

void HouseAdsSdk::load(Kind kind, const std::string& unit) {
    // The empty id is tested first, so it reports kInvalidAdUnitId even before initialisation.
    // Both refusals return before units() is indexed and leave no entry behind.
    if (unit.empty()) return queueLoadFailed(kind, unit, kInvalidAdUnitId);
    if (!initialized_) return queueLoadFailed(kind, unit, kNotInitialized);
    Unit& u = units(kind)[unit];
    // A repeated request is dropped without an event; the load already running reports for both,
    // and its due time does not move.
    if (u.state != Unit::State::None) return; // loading, loaded or on the screen already
    u.state = Unit::State::Loading;
    // With the clock at 10 s and a draw of 0.9 the load is due at 10.9 and completes in the first
    // deliver() from then on.
    u.due = Time::unscaledTime() + random_.range(kMinLoadDelay, kMaxLoadDelay);
}

bool HouseAdsSdk::ready(Kind kind, const std::string& unit) const {
    const auto& list = kind == Kind::Interstitial ? interstitials_ : rewarded_;
    // A lookup with find, so asking about an unknown unit does not create it.
    auto it = list.find(unit);
    if (it == list.end() || it->second.state != Unit::State::Ready) return false;
    // The time is shared by all interstitial units. After one shown at 100 s none is ready until
    // 160 s; at exactly 160 the comparison is false and the ad may show. The unit stays Ready
    // meanwhile, so it needs no new load.
    if (kind == Kind::Interstitial && lastInterstitialAt_ &&
        Time::unscaledTime() < *lastInterstitialAt_ + kInterstitialPacing)
        return false;
    return true;
}

void HouseAdsSdk::show(Kind kind, const std::string& unit) {
    // Covers an unknown unit, one still loading or showing, and an interstitial held back by
    // pacing. The unit's state is untouched, so a paced ad can be shown later.
    if (!ready(kind, unit)) return queueDisplayFailed(kind, unit, kNotReady);
    Unit& u = units(kind)[unit];
    if (failDisplays_) {
        // A failed display uses the ad up: the unit has to be loaded again.
        u.state = Unit::State::None;
        return queueDisplayFailed(kind, unit, kDisplayFailed);
    }
    const std::vector<HouseAd>& list = ads(kind);
    if (u.ad >= list.size()) { // the catalogue was swapped under a loaded ad (tests)
        u.state = Unit::State::None;
        return queueDisplayFailed(kind, unit, kDisplayFailed);
    }
    AdOverlay::FullScreen fullScreen;
    fullScreen.kind = kind == Kind::Interstitial ? AdOverlay::Kind::Interstitial : AdOverlay::Kind::Rewarded;
    fullScreen.unitId = unit;
    fullScreen.ad = list[u.ad];
    // Zero lets a rewarded ad be closed from the start; leaving before rewardAfter costs the
    // reward.
    fullScreen.closeAfter = kind == Kind::Interstitial ? kInterstitialCloseAfter : 0;
    fullScreen.rewardAfter = kRewardAfter;
    fullScreen.withholdReward = withholdRewards_;
    const std::string name = AdOverlay::kindName(fullScreen.kind);
    AdOverlay::Listener listener;
    listener.closed = [this, kind, unit, name] {
        // The unit is freed before the hidden event is raised, so a handler of that event can load
        // the next ad straight away.
        units(kind)[unit].state = Unit::State::None;
        logLine("Ad closed: " + name + " " + unit);
        queue([this, kind, unit] {
            (kind == Kind::Interstitial ? interstitialHidden : rewardedAdHidden).raise(unit);
        });
    };
    // Interstitials get the closed listener alone; reward and click events exist for rewarded ads.
    if (kind == Kind::Rewarded) {
        listener.rewarded = [this, unit] {
            logLine("Ad rewarded: rewarded " + unit);
            queue([this, unit] { rewardedAdReceivedReward.raise(unit, Reward{"coins", 50}); });
        };
        listener.clicked = [this, unit] { queue([this, unit] { rewardedAdClicked.raise(unit); }); };
    }
    // When the overlay refuses, the unit keeps its Ready state and its ad, so the same show can be
    // tried again without a load.
    if (!AdOverlay::present(std::move(fullScreen), std::move(listener)))
        return queueDisplayFailed(kind, unit, kAlreadyShowing);
    u.state = Unit::State::Showing;
    // Pacing counts from an accepted showing, so a refused or failed one does not hold back the
    // next interstitial.
    if (kind == Kind::Interstitial) lastInterstitialAt_ = Time::unscaledTime();
    logLine("Ad shown: " + name + " " + unit);
    queue([this, kind, unit] {
        (kind == Kind::Interstitial ? interstitialDisplayed : rewardedAdDisplayed).raise(unit);
    });
}

void HouseAdsSdk::loadInterstitial(const std::string& unit) {
    load(Kind::Interstitial, unit);
}
bool HouseAdsSdk::isInterstitialReady(const std::string& unit) {
    return ready(Kind::Interstitial, unit);
}
void HouseAdsSdk::showInterstitial(const std::string& unit) {
    show(Kind::Interstitial, unit);
}
void HouseAdsSdk::loadRewardedAd(const std::string& unit) {
    load(Kind::Rewarded, unit);
}
bool HouseAdsSdk::isRewardedAdReady(const std::string& unit) {
    return ready(Kind::Rewarded, unit);
}
void HouseAdsSdk::showRewardedAd(const std::string& unit) {
    show(Kind::Rewarded, unit);
}

void HouseAdsSdk::createBanner(const std::string& unit, BannerPosition position) {
    if (unit.empty()) {
        logLine("Ad SDK: a banner needs an ad unit id; none is made");
        return;
    }
    // Creating an existing id again replaces its position and keeps its colour and shown flag.
    banners_[unit].position = position;
}

void HouseAdsSdk::setBannerBackgroundColor(const std::string& unit, Rgba color) {
    auto it = banners_.find(unit);
    if (it == banners_.end()) return;
    // Stored for the next showBanner() that shows this unit; nothing is sent to the overlay here.
    it->second.color = color;
}

void HouseAdsSdk::showBanner(const std::string& unit) {
    auto it = banners_.find(unit);
    if (it == banners_.end()) {
        logLine("Ad SDK: banner \"" + unit + "\" was never created; nothing to show");
        return;
    }
    // Leaves early so that repeated calls do not advance the rotation.
    if (it->second.shown) return;
    const std::vector<HouseAd>& list = catalogue().banner;
    // Nothing to fill it with: without a key (said at initialisation) or without banner ads (said
    // when the ads were read).
    if (list.empty() || !initialized_) return;
    // The overlay call below names no unit, so the flags record whose banner is up: clearing them
    // all first keeps at most one set.
    for (auto& [id, b] : banners_)
        b.shown = false;
    it->second.shown = true;
    // Each showing brings the next ad of the rotation.
    AdOverlay::showBanner(list[nextBannerAd_++ % list.size()], it->second.position, it->second.color);
    logLine("Ad shown: banner " + unit);
}

void HouseAdsSdk::hideBanner(const std::string& unit) {
    auto it = banners_.find(unit);
    // Hiding a unit that is not showing must stop here, or it would take down another unit's
    // banner.
    if (it == banners_.end() || !it->second.shown) return;
    it->second.shown = false;
    AdOverlay::hideBanner();
    logLine("Ad closed: banner " + unit);
}

void HouseAdsSdk::deliver() {
    const double now = Time::unscaledTime();
    // Completes loads before the queue is taken, so a load's event goes out in the same call that
    // finished it.
    for (Kind kind : {Kind::Interstitial, Kind::Rewarded})
        for (auto& [unit, u] : units(kind)) {
            // The small margin absorbs rounding: a load due at 2.0 also completes when the clock
            // reads 1.9999999999.
            if (u.state != Unit::State::Loading || now + 1e-9 < u.due) continue;
            const size_t count = ads(kind).size();
            if (failLoads_ || count == 0) {
                u.state = Unit::State::None;
                queueLoadFailed(kind, unit, kNoFill);
                continue;
            }
            u.state = Unit::State::Ready;
            // The ad is chosen when the load completes, not when it is shown, and is kept as an
            // index into the catalogue's list.
            u.ad = static_cast<size_t>(random_.range(0, static_cast<int32_t>(count)));
            // A named copy: a structured binding cannot be captured everywhere the game is built.
            const std::string id = unit;
            queue([this, kind, id] {
                (kind == Kind::Interstitial ? interstitialLoaded : rewardedAdLoaded).raise(id);
            });
        }
    std::vector<std::function<void()>> events;
    // Handlers may call load or show and so queue more events. Swapping the list out keeps that
    // from changing the vector being walked, and leaves the new events for the next call.
    events.swap(queued_);
    for (auto& e : events)
        e();
}

nlohmann::json HouseAdsSdk::state() const {
    auto describe = [this](Kind kind) {
        nlohmann::json out = nlohmann::json::object();
        // Picks the map directly because units() is not const.
        for (const auto& [unit, u] : kind == Kind::Interstitial ? interstitials_ : rewarded_) {
            switch (u.state) {
            case Unit::State::None:
                out[unit] = "none";
                break;
            case Unit::State::Loading:
                out[unit] = "loading";
                break;
            case Unit::State::Ready:
                // A Ready unit that ready() refuses can only be an interstitial inside the pacing
                // time.
                out[unit] = ready(kind, unit) ? "ready" : "paced";
                break;
            case Unit::State::Showing:
                out[unit] = "showing";
                break;
            }
        }
        return out;
    };
    nlohmann::json banners = nlohmann::json::object();
    for (const auto& [unit, b] : banners_)
        banners[unit] = b.shown ? "shown" : "hidden";
    return {{"initialized", initialized_},
            {"interstitial", describe(Kind::Interstitial)},
            {"rewarded", describe(Kind::Rewarded)},
            {"banner", banners}};
}

} // namespace rr
