/*
 * Plays the part of an ad mediation SDK with the game's own ads. A unit goes from None to Loading
 * in load(), to Ready in deliver() once its delay has passed, to Showing in show(), and back to
 * None when the overlay reports the ad closed. Calls from the game change state at once, but the
 * events they cause are queued and reach subscribers in the next deliver(), between frames.
 * Interstitials are also held back by pacing, measured in seconds of play that tick() adds up
 * while no ad covers the screen. Everything runs on one instance kept with the current engine.
 */
#include "platform/ads/house_ads.h"

#include <nlohmann/json.hpp>

#include "platform/ads/ad_overlay.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/stored_settings.h"

namespace rr {
namespace {

// The engine owns the SDK through this part, so slot() follows whichever engine is current.
struct Sdk {
    std::unique_ptr<HouseAdsSdk> sdk;
};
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

// Made on first use, so callers need no set-up order. An instance made this way has not had its
// random stream seeded by Control::reset().
HouseAdsSdk& HouseAdsSdk::instance() {
    auto& sdk = slot();
    if (!sdk) sdk = std::make_unique<HouseAdsSdk>();
    return *sdk;
}

// The overlay has to go first: its listeners hold a raw pointer to the old SDK, which the next
// line destroys. Events still queued there are dropped undelivered, and the switches below must be
// set again after a reset.
void HouseAdsSdk::Control::reset(uint64_t seed) {
    AdOverlay::reset(); // an ad on the screen answers to the SDK that showed it
    slot() = std::make_unique<HouseAdsSdk>();
    // Its own stream: the SDK's delays never shift the game's draws.
    slot()->random_.reseed(seed ^ 0xad5ad5ad5ad5ad5ULL);
}
// Read when a load comes due, not when it is asked for, so it also fails loads already under way.
void HouseAdsSdk::Control::failLoads(bool fail) {
    instance().failLoads_ = fail;
}
// Applies to units that are ready; showing one that is not still reports kNotReady.
void HouseAdsSdk::Control::failDisplays(bool fail) {
    instance().failDisplays_ = fail;
}
// Copied into the ad as it is shown, so a change does not affect an ad already on the screen.
void HouseAdsSdk::Control::withholdRewards(bool withhold) {
    instance().withholdRewards_ = withhold;
}
// Units that are already loaded keep an index into the old list; show() checks it against the new
// one.
void HouseAdsSdk::Control::setCatalogue(HouseAdCatalogue catalogue) {
    instance().catalogue_ = std::move(catalogue);
}

// Read once and kept, even when the file was missing or bad: the problems are logged one time and
// the reading is not tried again.
const HouseAdCatalogue& HouseAdsSdk::catalogue() {
    if (!catalogue_) {
        std::vector<std::string> problems;
        catalogue_ = HouseAdCatalogue::load(SceneManager::scenesFolder() / kCatalogueFile, problems);
        for (const auto& p : problems)
            logLine("House ads: " + p);
    }
    return *catalogue_;
}

const std::vector<HouseAd>& HouseAdsSdk::ads(Kind kind) {
    return kind == Kind::Interstitial ? catalogue().interstitial : catalogue().rewarded;
}

// Decides from its arguments alone. In the first session both graces must be over: with a grace of
// 2 runs, the answer stays no through runs 1 and 2 and can turn yes once run 3 has started.
bool HouseAdsSdk::interstitialAllowed(const HouseAdPacing& pacing, const PlayState& s) {
    constexpr double kEpsilon = 1e-6; // a clock summed from frame times lands a hair short
    // The grace's runs are behind once the run after them has started.
    const bool graceRuns = pacing.firstSessionGraceRuns > 0 && s.runsStarted <= pacing.firstSessionGraceRuns;
    if (s.firstSession && (graceRuns || s.playSeconds + kEpsilon < pacing.firstSessionGraceSeconds))
        return false;
    // With the last interstitial at 120 seconds of play and 90 between, the next is allowed from
    // 210. Without an earlier one there is no gap to wait for.
    return !s.lastInterstitialAt ||
           s.playSeconds + kEpsilon >= *s.lastInterstitialAt + pacing.minSecondsBetween;
}

HouseAdsSdk::PlayState HouseAdsSdk::playState() {
    PlayState s;
    s.firstSession = firstSession();
    s.runsStarted = runsStarted();
    s.playSeconds = playSeconds_;
    s.lastInterstitialAt = lastInterstitialAt_;
    return s;
}

// Adds up how often each listed scene was loaded; a scene listed twice counts twice.
int HouseAdsSdk::runsStarted() {
    int runs = 0;
    for (const std::string& scene : catalogue().pacing.runScenes)
        runs += SceneManager::timesLoaded(scene);
    return runs;
}

// The first call reads the stored count, raises it by one and keeps the answer, so later calls
// neither count the start again nor change their mind. A stored 0 gives true and stores 1; the
// next start reads 1 and gives false.
bool HouseAdsSdk::firstSession() {
    if (!firstSession_) {
        StoredSettings& store = StoredSettings::current();
        int32_t starts = store.getInt(kStartsKey, 0);
        if (starts < 0) {
            logLine(std::string("Ad SDK: the stored ") + kStartsKey + " " + std::to_string(starts) +
                    " is no count of starts; this start is taken as the first");
            starts = 0;
        }
        firstSession_ = starts == 0;
        // At the largest value the count stays put, as one more would overflow; any count above 0
        // means the same here.
        if (starts < INT32_MAX) store.setInt(kStartsKey, starts + 1);
    }
    return *firstSession_;
}

void HouseAdsSdk::setItemsForSale(std::function<bool(int)> forSale) {
    instance().itemsForSale_ = std::move(forSale);
}

// Without a filter for items, each item counts as for sale. A road is looked up only when the ad
// says it is coming soon: once the build contains it, that ad is out of date.
bool HouseAdsSdk::advertisable(const HouseAd& ad) {
    const HouseAdSubject& s = ad.advertises;
    if (s.item >= 0 && itemsForSale_ && !itemsForSale_(s.item)) return false;
    if (s.comingSoon && SceneManager::inBuild(s.road)) return false;
    return true;
}

// Returns an index into the full list, not into the filtered one, so it can be stored in a unit.
// Nothing is drawn from the random stream when no ad fits.
std::optional<size_t> HouseAdsSdk::pick(Kind kind) {
    const std::vector<HouseAd>& list = ads(kind);
    std::vector<size_t> fit;
    for (size_t i = 0; i < list.size(); ++i)
        if (advertisable(list[i])) fit.push_back(i);
    if (fit.empty()) return std::nullopt;
    return fit[static_cast<size_t>(random_.range(0, static_cast<int32_t>(fit.size())))];
}

// Time under a full-screen ad is not play time, so neither the grace nor the gap between
// interstitials runs down while one shows.
void HouseAdsSdk::tick(float unscaledDt) {
    if (!AdOverlay::covering()) playSeconds_ += unscaledDt;
}

void HouseAdsSdk::setSdkKey(const std::string& key) {
    sdkKey_ = key;
}

// Without a key the SDK stays uninitialized: later loads fail with kNotInitialized and banners do
// not show.
void HouseAdsSdk::initializeSdk() {
    if (sdkKey_.empty()) {
        logLine("Ad SDK: no SDK key was set; no ad will load");
        return;
    }
    initialized_ = true;
    firstSession(); // this start is counted, whether or not an ad is asked for in it
    // Raised from deliver(), so a subscriber added after this call but before the next frame still
    // hears it.
    queue([this] { initialized.raise(); });
}

// Queued even though the failure is known at once: a handler that answers by loading again would
// otherwise run inside the load() that failed. The unit id is copied, as the caller's string may
// be gone by then.
void HouseAdsSdk::queueLoadFailed(Kind kind, const std::string& unit, int code) {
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

// Starts a load or queues its failure. A call for a unit that is already loading, ready or showing
// is ignored without an event.
void HouseAdsSdk::load(Kind kind, const std::string& unit) {
    if (unit.empty()) return queueLoadFailed(kind, unit, kInvalidAdUnitId);
    if (!initialized_) return queueLoadFailed(kind, unit, kNotInitialized);
    Unit& u = units(kind)[unit];
    if (u.state != Unit::State::None) return; // loading, loaded or on the screen already
    u.state = Unit::State::Loading;
    // A load asked for at 10.0 with a delay of 0.5 drawn completes in the first deliver() at or
    // after 10.5.
    u.due = Time::unscaledTime() + random_.range(kMinLoadDelay, kMaxLoadDelay);
}

// An interstitial held back by pacing reads as not ready but stays loaded, so it becomes ready
// later without another load.
bool HouseAdsSdk::ready(Kind kind, const std::string& unit) {
    const auto& list = units(kind);
    auto it = list.find(unit);
    if (it == list.end() || it->second.state != Unit::State::Ready) return false;
    return kind != Kind::Interstitial || interstitialAllowed(catalogue().pacing, playState());
}

// Goes through ready(), so pacing also binds a caller that did not ask first; that refusal leaves
// the unit's state as it was.
void HouseAdsSdk::show(Kind kind, const std::string& unit) {
    if (!ready(kind, unit)) return queueDisplayFailed(kind, unit, kNotReady);
    Unit& u = units(kind)[unit];
    if (failDisplays_) {
        // The loaded ad is used up by the failure, so the unit has to be loaded again.
        u.state = Unit::State::None;
        return queueDisplayFailed(kind, unit, kDisplayFailed);
    }
    const std::vector<HouseAd>& list = ads(kind);
    if (u.ad >= list.size() || !advertisable(list[u.ad])) {
        // The player bought what it offers since it loaded (or a test swapped the catalogue):
        // another that fits, or none.
        std::optional<size_t> other = pick(kind);
        if (!other) {
            u.state = Unit::State::None;
            return queueDisplayFailed(kind, unit, kDisplayFailed);
        }
        u.ad = *other;
    }
    AdOverlay::FullScreen fullScreen;
    fullScreen.kind = kind == Kind::Interstitial ? AdOverlay::Kind::Interstitial : AdOverlay::Kind::Rewarded;
    fullScreen.unitId = unit;
    fullScreen.ad = list[u.ad];
    // A rewarded ad can be closed from the start; the reward has a time of its own. The value for
    // the reward is set on interstitials too, but they get no `rewarded` listener.
    fullScreen.closeAfter = kind == Kind::Interstitial ? kInterstitialCloseAfter : 0;
    fullScreen.rewardAfter = kRewardAfter;
    fullScreen.withholdReward = withholdRewards_;
    const std::string name = AdOverlay::kindName(fullScreen.kind);
    AdOverlay::Listener listener;
    listener.closed = [this, kind, unit, name] {
        // Freed before the hidden event goes out, so a handler of that event can load the unit
        // again right away.
        units(kind)[unit].state = Unit::State::None;
        logLine("Ad closed: " + name + " " + unit);
        queue([this, kind, unit] {
            (kind == Kind::Interstitial ? interstitialHidden : rewardedAdHidden).raise(unit);
        });
    };
    if (kind == Kind::Rewarded) {
        listener.rewarded = [this, unit] {
            logLine("Ad rewarded: rewarded " + unit);
            queue([this, unit] { rewardedAdReceivedReward.raise(unit, Reward{"coins", 50}); });
        };
        listener.clicked = [this, unit] { queue([this, unit] { rewardedAdClicked.raise(unit); }); };
    }
    // Another full-screen ad, such as a splash, is on the screen. The unit stays Ready and can be
    // shown later.
    if (!AdOverlay::present(std::move(fullScreen), std::move(listener)))
        return queueDisplayFailed(kind, unit, kAlreadyShowing);
    u.state = Unit::State::Showing;
    // The play clock stands still under the ad, so the gap in effect starts when the ad closes:
    // shown at 100 with 60 between, the next is allowed at 160 however long this one stayed up.
    if (kind == Kind::Interstitial) lastInterstitialAt_ = playSeconds_;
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

// Calling it again for the same unit changes the position and keeps the color. The overlay is told
// of either in showBanner().
void HouseAdsSdk::createBanner(const std::string& unit, BannerPosition position) {
    if (unit.empty()) {
        logLine("Ad SDK: a banner needs an ad unit id; none is made");
        return;
    }
    banners_[unit].position = position;
}

void HouseAdsSdk::setBannerBackgroundColor(const std::string& unit, Rgba color) {
    auto it = banners_.find(unit);
    if (it == banners_.end()) return;
    it->second.color = color;
}

void HouseAdsSdk::showBanner(const std::string& unit) {
    auto it = banners_.find(unit);
    if (it == banners_.end()) {
        logLine("Ad SDK: banner \"" + unit + "\" was never created; nothing to show");
        return;
    }
    // Returns before the rotation below, so repeated calls do not use up ads.
    if (it->second.shown) return;
    const std::vector<HouseAd>& list = catalogue().banner;
    // Nothing to fill it with: without a key (said at initialisation) or without banner ads (said
    // when the ads were read).
    if (list.empty() || !initialized_) return;
    // Each showing brings the next ad of the rotation that may be shown.
    const HouseAd* ad = nullptr;
    // One turn through the list at most. With 3 ads and the counter at 4, it tries ads 1, 2 and 0;
    // those that may not be shown are passed over and the counter stays after the one taken.
    for (size_t tried = 0; !ad && tried < list.size(); ++tried) {
        const HouseAd& next = list[nextBannerAd_++ % list.size()];
        if (advertisable(next)) ad = &next;
    }
    // Leaves before any flag changes, so a banner of another unit stays up.
    if (!ad) return;
    // The overlay is given one banner at a time. Clearing the other flags keeps a later
    // hideBanner() for a replaced unit from taking down the new one.
    for (auto& [id, b] : banners_)
        b.shown = false;
    it->second.shown = true;
    AdOverlay::showBanner(*ad, it->second.position, it->second.color);
    logLine("Ad shown: banner " + unit);
}

void HouseAdsSdk::hideBanner(const std::string& unit) {
    auto it = banners_.find(unit);
    if (it == banners_.end() || !it->second.shown) return;
    it->second.shown = false;
    AdOverlay::hideBanner();
    logLine("Ad closed: banner " + unit);
}

// Completes due loads first and then raises events, so a load that ends here is announced in the
// same call.
void HouseAdsSdk::deliver() {
    const double now = Time::unscaledTime();
    for (Kind kind : {Kind::Interstitial, Kind::Rewarded})
        for (auto& [unit, u] : units(kind)) {
            // The small slack lets a clock that lands a rounding error short of the due time count
            // as there.
            if (u.state != Unit::State::Loading || now + 1e-9 < u.due) continue;
            // The ad is chosen when the load completes, so it reflects what may be advertised at
            // that moment; show() checks again.
            std::optional<size_t> ad = failLoads_ ? std::nullopt : pick(kind);
            if (!ad) {
                u.state = Unit::State::None;
                queueLoadFailed(kind, unit, kNoFill);
                continue;
            }
            u.state = Unit::State::Ready;
            u.ad = *ad;
            // A named copy: a structured binding cannot be captured everywhere the game is built.
            const std::string id = unit;
            queue([this, kind, id] {
                (kind == Kind::Interstitial ? interstitialLoaded : rewardedAdLoaded).raise(id);
            });
        }
    std::vector<std::function<void()>> events;
    // Handlers may call the SDK and queue more events. Those go into the emptied list and wait for
    // the next deliver(), so the list being walked does not change.
    events.swap(queued_);
    for (auto& e : events)
        e();
}

nlohmann::json HouseAdsSdk::state() {
    auto describe = [this](Kind kind) {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [unit, u] : units(kind)) {
            switch (u.state) {
            case Unit::State::None:
                out[unit] = "none";
                break;
            case Unit::State::Loading:
                out[unit] = "loading";
                break;
            case Unit::State::Ready:
                // "paced" is a loaded interstitial that pacing holds back; a rewarded ad in this
                // state reads "ready".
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
    nlohmann::json pacing = {{"runs", runsStarted()}, {"playSeconds", playSeconds_}};
    // Reads the stored answer rather than calling firstSession(), which would count a start. It is
    // null until that has been decided.
    pacing["firstSession"] = firstSession_ ? nlohmann::json(*firstSession_) : nlohmann::json();
    return {{"initialized", initialized_},
            {"pacing", pacing},
            {"interstitial", describe(Kind::Interstitial)},
            {"rewarded", describe(Kind::Rewarded)},
            {"banner", banners}};
}

} // namespace rr
