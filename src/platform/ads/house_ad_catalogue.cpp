/*
 * Turns JSON text into four lists of ads, reporting trouble as problem lines instead of letting
 * its own errors escape. The readers nest as the data does, from ad to shape to field, and each
 * throws Bad at the first thing wrong. parse catches it, adds the ad's position and the kind, and
 * drops that kind's whole list.
 */
#include "platform/ads/house_ad_catalogue.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/assets.h"
#include "platform/ui/ui_textures.h"

namespace rr {
namespace {
using json = nlohmann::json;

// Carries the bare reason; the catching code adds where it happened.
struct Bad {
    std::string what;
};

// "required" concerns absence only: an empty text passes, and a value of another type is refused
// even for an optional key.
std::string text(const json& o, const char* key, bool required) {
    auto it = o.find(key);
    if (it == o.end()) {
        if (required) throw Bad{std::string("\"") + key + "\" is missing"};
        return {};
    }
    if (!it->is_string()) throw Bad{std::string("\"") + key + "\" is not a text"};
    return it->get<std::string>();
}

// JSON's numbers have no limit; one beyond a float's range would be drawn as an infinity.
bool isFloat(const json& v) {
    return v.is_number() && std::abs(v.get<double>()) <= std::numeric_limits<float>::max();
}

// The fallback stands in for an absent key only; a malformed colour throws rather than quietly
// taking the default.
Vec3 color(const json& o, const char* key, Vec3 fallback) {
    auto it = o.find(key);
    if (it == o.end()) return fallback;
    if (!it->is_array() || it->size() != 3 || !isFloat((*it)[0]) || !isFloat((*it)[1]) || !isFloat((*it)[2]))
        throw Bad{std::string("\"") + key + "\" is not [r, g, b]"};
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

HouseAdShape shape(const json& s) {
    if (!s.is_object()) throw Bad{"an art shape is not an object"};
    HouseAdShape out;
    out.texture = text(s, "texture", false);
    // The index is used only as a check, so a misspelt texture name is reported while loading.
    if (uiTextureIndex(out.texture) < 0) throw Bad{"art texture \"" + out.texture + "\" is not a UI texture"};
    auto at = s.find("at");
    // The size is settled here, before the elements are read by position below.
    if (at == s.end() || !at->is_array() || at->size() != 4)
        throw Bad{"an art shape needs \"at\": [x, y, w, h]"};
    for (const auto& v : *at)
        if (!isFloat(v)) throw Bad{"an art shape needs \"at\": [x, y, w, h]"};
    out.x = (*at)[0].get<float>();
    out.y = (*at)[1].get<float>();
    out.width = (*at)[2].get<float>();
    out.height = (*at)[3].get<float>();
    // The member's own initial value is passed as the fallback, so the defaults live in the header
    // alone.
    out.color = color(s, "color", out.color);
    return out;
}

HouseAd ad(const json& a) {
    if (!a.is_object()) throw Bad{"an ad is not an object"};
    HouseAd out;
    out.name = text(a, "name", true);
    out.headline = text(a, "headline", true);
    out.body = text(a, "body", false);
    out.action = text(a, "action", false);
    out.link = text(a, "link", false);
    out.background = color(a, "background", out.background);
    out.accent = color(a, "accent", out.accent);
    if (auto art = a.find("art"); art != a.end()) {
        if (!art->is_array()) throw Bad{"\"art\" is not a list"};
        for (const auto& s : *art)
            out.art.push_back(shape(s));
    }
    return out;
}

} // namespace

HouseAdCatalogue HouseAdCatalogue::parse(const std::string& source, const std::string& label,
                                         std::vector<std::string>& problems) {
    HouseAdCatalogue c;
    json doc;
    try {
        // No callback, errors as exceptions, and comments in the file are skipped.
        doc = json::parse(source, nullptr, true, true);
    } catch (const json::exception& e) {
        problems.push_back(label + ": not JSON (" + e.what() + "): no house ads");
        return c;
    }
    if (!doc.is_object()) {
        problems.push_back(label + ": expected an object of ad kinds: no house ads");
        return c;
    }
    // The pointers lead into c, so filling a list fills the result directly.
    const std::pair<const char*, std::vector<HouseAd>*> kinds[] = {{"interstitial", &c.interstitial},
                                                                   {"rewarded", &c.rewarded},
                                                                   {"banner", &c.banner},
                                                                   {"splash", &c.splash}};
    for (const auto& [kind, list] : kinds) {
        auto it = doc.find(kind);
        try {
            // Absence is thrown like any other fault to share the clean-up below; an empty list is
            // valid and adds no problem line.
            if (it == doc.end()) throw Bad{"missing"};
            if (!it->is_array()) throw Bad{"not a list"};
            for (size_t i = 0; i < it->size(); ++i) {
                try {
                    list->push_back(ad((*it)[i]));
                } catch (const Bad& b) {
                    // Positions count from 0: a third banner without a headline gives: banner: ad
                    // 2: "headline" is missing: no banner ads.
                    throw Bad{"ad " + std::to_string(i) + ": " + b.what};
                }
            }
        } catch (const Bad& b) {
            // Ads read before the faulty one are already in the list and must go too.
            list->clear();
            problems.push_back(label + ": " + kind + ": " + b.what + ": no " + kind + " ads");
        }
    }
    return c;
}

// An unreadable file gives an empty catalogue and one problem line. Problems carry the file's name
// without its folders.
HouseAdCatalogue HouseAdCatalogue::load(const std::filesystem::path& file,
                                        std::vector<std::string>& problems) {
    AssetData data = Assets::current().readAsset(file.generic_string());
    if (!data.ok()) {
        problems.push_back(file.filename().string() + ": cannot be read: no house ads");
        return {};
    }
    return parse(data.bytes, file.filename().string(), problems);
}

} // namespace rr
