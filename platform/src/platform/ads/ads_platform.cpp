/*
 * Passes the main loop's calls on to the house ad SDK, the overlay and the splash ad, which hold
 * the state themselves.
 */
#include "platform/ads/ads_platform.h"

#include <nlohmann/json.hpp>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/house_ads.h"
#include "platform/ads/splash_ad.h"

namespace rr {

void AdsPlatform::beginFrame() {
    HouseAdsSdk::instance().deliver();
}

void AdsPlatform::update(float unscaledDt) {
    // Before the countdowns: the frame an ad closes in was spent under it.
    HouseAdsSdk::instance().tick(unscaledDt);
    AdOverlay::update(unscaledDt);
}

bool AdsPlatform::covering() {
    return AdOverlay::covering();
}

nlohmann::json AdsPlatform::state() {
    nlohmann::json out = HouseAdsSdk::instance().state();
    out["splashShown"] = SplashAdSdk::shownThisRun();
    out["covering"] = AdOverlay::covering();
    return out;
}

void AdsPlatform::reset(uint64_t seed) {
    // Removes the overlays as well: the SDK's reset does that before it replaces its instance.
    HouseAdsSdk::Control::reset(seed);
    SplashAdSdk::reset();
}

} // namespace rr
