#pragma once
// The splash-ad SDK: one full-screen splash per run of the app, over whatever shows then. It sets
// itself up on the first request, asking its app-id source (the game's ads manager) for the app id;
// without one the set-up fails (one log line for the run), nothing shows, and every later request
// tries again. Once a splash has shown, later requests are ignored, so a caller may ask every frame.
// The splash can be skipped after kSkipAfter s and closes by itself after kClosesAfter s. A player's
// first session (HouseAdsSdk::firstSession) shows none: the requests are ignored, as after a splash.
#include <functional>
#include <optional>
#include <string>

namespace rr {

class SplashAdSdk {
  public:
    static constexpr float kSkipAfter = 1, kClosesAfter = 4;
    using AppIdSource = std::function<std::optional<std::string>()>;

    static void setAppIdSource(AppIdSource source);
    static void showSplash();
    static bool shownThisRun();
    // Forgets the run's splash and the source (between tests and app runs).
    static void reset();
};

} // namespace rr
