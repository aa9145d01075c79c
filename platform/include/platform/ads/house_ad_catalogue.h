#pragma once
// The house ads: the game's own advertisements (its vehicles, guns and roads, the maker's other
// games), authored as data in a JSON file and drawn by the UI renderer.
//
//   { "interstitial": [ <ad>, ... ], "rewarded": [ ... ], "banner": [ ... ], "splash": [ ... ] }
//   <ad>: { "name": "MaxRig", "headline": "MAX RIG", "body": "...", "action": "SEE IT IN THE GARAGE",
//           "link": "https://..." (optional), "background": [r, g, b], "accent": [r, g, b],
//           "art": [ { "texture": "roundRect", "at": [x, y, w, h], "color": [r, g, b] }, ... ],
//           "advertises": { "item": 2 } or { "road": "NightGameplay", "comingSoon": true } (optional) }
// "at" is a box inside the ad's picture, in fractions of it (x from the left, y up from the bottom).
// A kind that is missing or malformed has no ads (one problem line names it); the others still load.
//
// "advertises" says what the ad offers, so that the SDK can leave out an ad that would be wrong for
// this player: an item of the showrooms (vehicle and gun N share it) the player owns or cannot buy,
// or the announcement ("comingSoon") of a road that is in the game already.
//
// An optional "pacing" object holds the SDK's interstitial pacing (HouseAdPacing); a missing value
// takes its default, a bad one its default after one problem line.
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

struct HouseAdSubject {
    int item = -1;           // the showrooms' item index; -1: none
    std::string road;        // the scene of a road; "": none
    bool comingSoon = false; // announces the road: wrong once it is in the game
};

struct HouseAd {
    std::string name, headline, body, action, link;
    HouseAdSubject advertises;
    Vec3 background{0.1f, 0.1f, 0.12f};
    Vec3 accent{1, 0.7f, 0.1f};
    std::vector<HouseAdShape> art;
};

// How often the SDK lets an interstitial show (play time: unscaled app time while no full-screen ad
// covers the game). A player's first session (the first start of the app on its data folder) shows
// none until both grace limits are behind; after that, interstitials are at least minSecondsBetween
// of play apart. A run is a load of one of runScenes.
struct HouseAdPacing {
    int firstSessionGraceRuns = 3;
    double firstSessionGraceSeconds = 300;
    double minSecondsBetween = 180;
    std::vector<std::string> runScenes = {"GamePlay", "cityGameplay", "NightGameplay"};
};

struct HouseAdCatalogue {
    std::vector<HouseAd> interstitial, rewarded, banner, splash;
    HouseAdPacing pacing;

    // Reads the catalogue; each problem is one line in `problems` (the file, the kind, what is wrong).
    static HouseAdCatalogue load(const std::filesystem::path& file, std::vector<std::string>& problems);
    // The same from text (tests); `label` names it in problems.
    static HouseAdCatalogue parse(const std::string& text, const std::string& label,
                                  std::vector<std::string>& problems);
};

} // namespace rr
