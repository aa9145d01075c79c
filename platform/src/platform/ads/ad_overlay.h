#pragma once
// The ad overlays: what the ad SDKs put on the screen over the game, as a phone's ad views cover the
// app. They live in a scene of their own (UI widgets made in code), drawn after everything else:
// the banner first, a full-screen ad over it.
//
// While a full-screen ad (interstitial, rewarded ad, splash) shows, it covers the screen: the main
// loop suspends the game's scene (no frame steps, no physics, no game time) and only the ad takes
// input. Its close button (also Escape and the gamepad's B, and the focus's press keys) works once
// its countdown allows; a script or the autopilot presses it by the name "CloseAd". A key or pointer
// pressed while it covers the screen is its own to the end: still held as it closes, it is claimed
// (input.h), so the game hears neither it nor its release.
#include <functional>
#include <optional>
#include <string>

#include "platform/ads/ad_mediation.h"
#include "platform/ads/house_ad_catalogue.h"
#include "platform/core/scene.h"
#include "platform/ui/rect_transform.h"

namespace rr {

class AdOverlay {
  public:
    enum class Kind { Interstitial, Rewarded, Splash };
    static const char* kindName(Kind kind);

    struct FullScreen {
        Kind kind = Kind::Interstitial;
        std::string unitId;
        HouseAd ad;
        float closeAfter = 0;        // seconds before the close (or skip) button works
        float rewardAfter = 0;       // rewarded: seconds watched until the reward
        float closesItselfAfter = 0; // seconds until it closes by itself; 0: never
        bool withholdReward = false; // tests: the reward never comes
    };
    // Told from the overlay's own update or input step, never from inside present().
    struct Listener {
        std::function<void()> rewarded;
        std::function<void()> clicked;
        std::function<void()> closed;
    };

    // Covers the screen with `ad`. False when a full-screen ad already shows.
    static bool present(FullScreen ad, Listener listener);
    static bool covering();

    static void showBanner(const HouseAd& ad, AdMediationSdk::BannerPosition position, Rgba background);
    static void hideBanner();
    // Where the banner is on a screen of that size (pixels, origin top-left), while one is shown.
    static std::optional<Rect> bannerRect(int screenWidth, int screenHeight);
    // The banner's size in reference pixels (the overlay's canvas is 1280 x 720, matching both).
    static constexpr float kBannerWidth = 468, kBannerHeight = 60;

    // The overlays' scene (made on first use), for the renderer, the input script and tests.
    static Scene& scene();
    // The main loop, each frame: countdowns in frame time, the autopilot's hand, removals.
    static void update(float unscaledDt);
    // The input step while an ad covers the screen: only the ad's widgets hear this frame's input.
    static void processInput();
    // Clicks the overlay's button of that name ("CloseAd"); false when none is active and interactable.
    static bool clickByName(const std::string& name);

    // Removes every overlay without telling anyone (between tests and app runs).
    static void reset();
};

} // namespace rr
