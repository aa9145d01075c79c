#pragma once
// The ad SDKs as the main loop and the app drive them (the game reaches them through
// ad_mediation.h and splash_ad.h).
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

namespace rr {

class AdsPlatform {
  public:
    // Between frames, before the input step: loads that came due complete and the SDKs' events
    // reach their subscribers.
    static void beginFrame();
    // After the frame's steps: the overlays' countdowns in frame time.
    static void update(float unscaledDt);
    // A full-screen ad covers the screen: the game's scene is suspended and hears no input.
    static bool covering();
    // The SDKs' readiness per unit, for the dump.
    static nlohmann::json state();
    // Fresh SDKs, no overlay; load delays drawn from `seed` (the app's --seed).
    static void reset(uint64_t seed);
};

} // namespace rr
