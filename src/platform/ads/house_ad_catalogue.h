#pragma once
// The house ads: the game's own advertisements (its vehicles, guns and roads, the maker's other
// games), authored as data in a JSON file and drawn by the UI renderer.
//
//   { "interstitial": [ <ad>, ... ], "rewarded": [ ... ], "banner": [ ... ], "splash": [ ... ] }
//   <ad>: { "name": "MaxRig", "headline": "MAX RIG", "body": "...", "action": "SEE IT IN THE GARAGE",
//           "link": "https://..." (optional), "background": [r, g, b], "accent": [r, g, b],
//           "art": [ { "texture": "roundRect", "at": [x, y, w, h], "color": [r, g, b] }, ... ] }
// "at" is a box inside the ad's picture, in fractions of it (x from the left, y up from the bottom).
// A kind that is missing or malformed has no ads (one problem line names it); the others still load.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace rr {

struct HouseAdShape {
    std::string texture; // a UI texture name ("" a plain quad)
    float x = 0, y = 0, width = 1, height = 1;
    Vec3 color{1, 1, 1};
};

struct HouseAd {
    std::string name, headline, body, action, link;
    Vec3 background{0.1f, 0.1f, 0.12f};
    Vec3 accent{1, 0.7f, 0.1f};
    std::vector<HouseAdShape> art;
};

struct HouseAdCatalogue {
    std::vector<HouseAd> interstitial, rewarded, banner, splash;

    // Reads the catalogue; each problem is one line in `problems` (the file, the kind, what is wrong).
    static HouseAdCatalogue load(const std::filesystem::path& file, std::vector<std::string>& problems);
    // The same from text (tests); `label` names it in problems.
    static HouseAdCatalogue parse(const std::string& text, const std::string& label,
                                  std::vector<std::string>& problems);
};

} // namespace rr
