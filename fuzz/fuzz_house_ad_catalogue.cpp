// The house ads' catalogue: any bytes parsed as the catalogue file is. Every input gives the ads it
// could read and a problem line for each kind it could not; never a crash, and every number it
// keeps is one the UI can draw with.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ads/house_ad_catalogue.h"

namespace {

bool drawable(rr::Vec3 c) {
    return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    rr::HouseAdCatalogue c = rr::HouseAdCatalogue::parse(text, "fuzz.json", problems);
    for (const auto* kind : {&c.interstitial, &c.rewarded, &c.banner, &c.splash})
        for (const rr::HouseAd& ad : *kind) {
            if (!drawable(ad.background) || !drawable(ad.accent)) std::abort();
            for (const rr::HouseAdShape& s : ad.art)
                if (!drawable(s.color) || !std::isfinite(s.x) || !std::isfinite(s.y) ||
                    !std::isfinite(s.width) || !std::isfinite(s.height))
                    std::abort();
        }
    return 0;
}
