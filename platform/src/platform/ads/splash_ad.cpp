/*
 * Shows at most one splash ad until the state is reset, as a full screen handed to AdOverlay. A
 * request passes several gates in turn, and one turned away at a gate leaves the splash for a
 * later request. The state is a part of the current Engine, so another engine begins with its own.
 * Unless an app id source has been set, requests end at the set-up step.
 */
#include "platform/ads/splash_ad.h"

#include <algorithm>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/house_ads.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace rr {
namespace {

struct State {
    SplashAdSdk::AppIdSource source;
    std::string appId;
    bool setUp = false;
    bool shown = false;
    bool errorSaid = false;
    bool firstSessionSaid = false;
};

State& st() {
    return Engine::current().part<State>();
}

bool setUp(State& s) {
    if (s.setUp) return true;
    // No source, no id and an empty id end alike: setUp stays false, so the next request asks
    // again, while the log line comes once.
    std::optional<std::string> id = s.source ? s.source() : std::nullopt;
    if (!id || id->empty()) {
        if (!s.errorSaid) logLine("Splash ad SDK: initialisation failed: no app id; no splash is shown");
        s.errorSaid = true;
        return false;
    }
    s.appId = *id;
    s.setUp = true;
    return true;
}

} // namespace

void SplashAdSdk::setAppIdSource(AppIdSource source) {
    st().source = std::move(source);
}

void SplashAdSdk::showSplash() {
    State& s = st();
    if (s.shown || !setUp(s)) return;
    // Another ad has the screen: the next request may find it free.
    if (AdOverlay::covering()) return;
    HouseAdsSdk& sdk = HouseAdsSdk::instance();
    // A newcomer meets the game before any ad.
    if (sdk.firstSession()) {
        if (!s.firstSessionSaid) logLine("Splash ad SDK: no splash in a player's first session");
        s.firstSessionSaid = true;
        return;
    }
    // Spent before the search, so a catalogue with nothing to advertise uses up the splash too.
    s.shown = true;
    const auto& ads = sdk.catalogue().splash;
    auto ad = std::find_if(ads.begin(), ads.end(), [&](const HouseAd& a) { return sdk.advertisable(a); });
    if (ad == ads.end()) return; // none at all is said once, when the ads were read
    AdOverlay::FullScreen screen;
    screen.kind = AdOverlay::Kind::Splash;
    screen.unitId = s.appId;
    screen.ad = *ad;
    screen.closeAfter = kSkipAfter;
    screen.closesItselfAfter = kClosesAfter;
    const std::string id = s.appId;
    AdOverlay::Listener listener;
    // The listener keeps its own copy of the id, since reset may replace the State while the ad is
    // up.
    listener.closed = [id] { logLine("Ad closed: splash " + id); };
    AdOverlay::present(std::move(screen), std::move(listener));
    logLine("Ad shown: splash " + id);
}

bool SplashAdSdk::shownThisRun() {
    return st().shown;
}

void SplashAdSdk::reset() {
    st() = State{};
}

} // namespace rr
