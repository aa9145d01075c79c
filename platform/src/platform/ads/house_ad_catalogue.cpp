/*
 * Turns the JSON text of the house ads into lists of ads by kind, plus the pacing values. The
 * readers of ads throw `Bad` with a short reason, and parse() catches it for the kind being read,
 * adds the file and ad number and empties that kind's list, so one bad ad costs its own kind and
 * no other. Pacing is more lenient: each bad value keeps its default. Problems are appended to the
 * caller's list, and neither kind of mistake stops the rest of the file from being read.
 */
#include "platform/ads/house_ad_catalogue.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/core/assets.h"
#include "platform/ui/ui_textures.h"

namespace rr {
namespace {
using json = nlohmann::json;

// Thrown for content of the wrong form. It is separate from the JSON library's exceptions, which
// parse() catches only around the parsing itself; the readers therefore test a value's type before
// they call get().
struct Bad {
    std::string what;
};

// A missing optional text comes back empty, but one that is present with another type throws even
// when it is optional.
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
    // 1e38 passes and 1e39 does not, though both fit a double. The type test comes first because
    // get<double>() throws on a text.
    return v.is_number() && std::abs(v.get<double>()) <= std::numeric_limits<float>::max();
}

// The fallback stands in for a missing key alone; a malformed color throws, which drops the whole
// kind.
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
    // Checked while reading, so an unknown texture name is reported with its ad's number. A
    // missing "texture" goes through the same lookup as an empty name.
    if (uiTextureIndex(out.texture) < 0) throw Bad{"art texture \"" + out.texture + "\" is not a UI texture"};
    auto at = s.find("at");
    if (at == s.end() || !at->is_array() || at->size() != 4)
        throw Bad{"an art shape needs \"at\": [x, y, w, h]"};
    for (const auto& v : *at)
        if (!isFloat(v)) throw Bad{"an art shape needs \"at\": [x, y, w, h]"};
    out.x = (*at)[0].get<float>();
    out.y = (*at)[1].get<float>();
    out.width = (*at)[2].get<float>();
    out.height = (*at)[3].get<float>();
    out.color = color(s, "color", out.color);
    return out;
}

// Reads what the ad offers, which the SDK later uses to hold back ads that no longer fit. Without
// "advertises" the defaults stay and no rule applies.
HouseAdSubject subject(const json& a) {
    HouseAdSubject out;
    auto it = a.find("advertises");
    if (it == a.end()) return out;
    if (!it->is_object()) throw Bad{"\"advertises\" is not an object"};
    if (auto item = it->find("item"); item != it->end()) {
        // Compared at 64 bits before the cast to int: 4294967297 is refused here, where a cut to
        // 32 bits would have turned it into item 1.
        if (!item->is_number_integer() || item->get<int64_t>() < 0 || item->get<int64_t>() > 1000)
            throw Bad{"\"advertises\": \"item\" is not an item index from 0 to 1000"};
        out.item = static_cast<int>(item->get<int64_t>());
    }
    if (auto road = it->find("road"); road != it->end()) {
        if (!road->is_string() || road->get<std::string>().empty())
            throw Bad{"\"advertises\": \"road\" is not a scene name"};
        out.road = road->get<std::string>();
    }
    if (auto soon = it->find("comingSoon"); soon != it->end()) {
        if (!soon->is_boolean()) throw Bad{"\"advertises\": \"comingSoon\" is not true or false"};
        out.comingSoon = soon->get<bool>();
    }
    // Item 0 is a real index, so an item counts as named from 0 up.
    if (out.item >= 0 && !out.road.empty()) throw Bad{"\"advertises\" names both an item and a road"};
    if (out.comingSoon && out.road.empty()) throw Bad{"\"advertises\": \"comingSoon\" needs a \"road\""};
    return out;
}

// %g keeps the problem lines short: 86400 rather than the 86400.000000 of std::to_string. It
// writes at most six significant digits, so the buffer has ample room.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// One pacing value: missing keeps the default; anything but a number in [low, high] (a whole one
// when `whole`) keeps it too, after one problem line.
template <class T>
void paceValue(const json& o, const char* key, T& value, double low, double high, const std::string& label,
               std::vector<std::string>& problems) {
    auto it = o.find(key);
    if (it == o.end()) return;
    // The field's own type decides: a whole-number field refuses 2.0 as well as 2.5, since the
    // JSON library holds both as floating-point numbers.
    constexpr bool whole = std::is_integral_v<T>;
    // The type test has to come first: get<double>() on a text would throw an exception that
    // parse() does not catch at this point.
    const bool ok = (whole ? it->is_number_integer() : it->is_number()) && std::isfinite(it->get<double>()) &&
                    it->get<double>() >= low && it->get<double>() <= high;
    if (!ok) {
        // `value` still holds its default here, so the message names the number that will be in
        // force.
        problems.push_back(label + ": pacing: \"" + key + "\" is not " +
                           (whole ? "a whole number" : "a number") + " from " + number(low) + " to " +
                           number(high) + ": " + number(value) + " is used");
        return;
    }
    value = whole ? static_cast<T>(it->get<int64_t>()) : static_cast<T>(it->get<double>());
}

// Never throws `Bad`: pacing has usable defaults, so a mistake is reported and the ads stay.
HouseAdPacing readPacing(const json& doc, const std::string& label, std::vector<std::string>& problems) {
    HouseAdPacing out;
    auto it = doc.find("pacing");
    if (it == doc.end()) return out;
    if (!it->is_object()) {
        problems.push_back(label + ": pacing: not an object: the default pacing is used");
        return out;
    }
    constexpr double kDay = 24 * 3600;
    paceValue(*it, "firstSessionGraceRuns", out.firstSessionGraceRuns, 0, 1000, label, problems);
    paceValue(*it, "firstSessionGraceSeconds", out.firstSessionGraceSeconds, 0, kDay, label, problems);
    paceValue(*it, "minSecondsBetween", out.minSecondsBetween, 0, kDay, label, problems);
    // Taken whole or not at all: the names gather in a list of their own, and one empty or
    // non-text entry leaves the defaults untouched. An empty list is valid and replaces them.
    if (auto scenes = it->find("runScenes"); scenes != it->end()) {
        std::vector<std::string> names;
        bool ok = scenes->is_array();
        for (size_t i = 0; ok && i < scenes->size(); ++i) {
            ok = (*scenes)[i].is_string() && !(*scenes)[i].get<std::string>().empty();
            if (ok) names.push_back((*scenes)[i].get<std::string>());
        }
        if (ok)
            out.runScenes = std::move(names);
        else
            problems.push_back(
                label + ": pacing: \"runScenes\" is not a list of scene names: the driving scenes are used");
    }
    return out;
}

// Name and headline are required; the other keys may be missing. The first fault ends the reading
// of this ad, so one problem is reported at a time.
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
    out.advertises = subject(a);
    if (auto art = a.find("art"); art != a.end()) {
        if (!art->is_array()) throw Bad{"\"art\" is not a list"};
        for (const auto& s : *art)
            out.art.push_back(shape(s));
    }
    return out;
}

} // namespace

// Does not throw for bad content: text that is not JSON, or not an object at the top, gives an
// empty catalogue with default pacing and one problem line.
HouseAdCatalogue HouseAdCatalogue::parse(const std::string& source, const std::string& label,
                                         std::vector<std::string>& problems) {
    HouseAdCatalogue c;
    json doc;
    try {
        // The last two arguments turn exceptions on and let the file contain comments. A number
        // too large for a double also throws here and is caught below.
        doc = json::parse(source, nullptr, true, true);
    } catch (const json::exception& e) {
        problems.push_back(label + ": not JSON (" + e.what() + "): no house ads");
        return c;
    }
    if (!doc.is_object()) {
        problems.push_back(label + ": expected an object of ad kinds: no house ads");
        return c;
    }
    // Pairs each key with the list it fills. The pointers lead into the local `c`, so they serve
    // within this call only.
    const std::pair<const char*, std::vector<HouseAd>*> kinds[] = {{"interstitial", &c.interstitial},
                                                                   {"rewarded", &c.rewarded},
                                                                   {"banner", &c.banner},
                                                                   {"splash", &c.splash}};
    for (const auto& [kind, list] : kinds) {
        auto it = doc.find(kind);
        try {
            // A missing kind is reported; a kind that is meant to have no ads is written as an
            // empty list, which passes without a problem.
            if (it == doc.end()) throw Bad{"missing"};
            if (!it->is_array()) throw Bad{"not a list"};
            for (size_t i = 0; i < it->size(); ++i) {
                try {
                    list->push_back(ad((*it)[i]));
                } catch (const Bad& b) {
                    // Thrown again with the index, counted from 0, so the line reads like "ad 2:
                    // "headline" is missing" after the file and the kind.
                    throw Bad{"ad " + std::to_string(i) + ": " + b.what};
                }
            }
        } catch (const Bad& b) {
            // Ads read before the bad one go too: a fault in the third ad leaves none of the first
            // two.
            list->clear();
            problems.push_back(label + ": " + kind + ": " + b.what + ": no " + kind + " ads");
        }
    }
    c.pacing = readPacing(doc, label, problems);
    return c;
}

// Reads through the asset layer rather than opening the path directly. Problem lines carry the
// file name without its folders.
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
