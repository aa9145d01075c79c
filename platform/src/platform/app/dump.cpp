/*
 * Turns the running game's state into JSON for inspection. The snapshot walks the scene's entities
 * and their components, then adds the registered static fields, the stored settings, the notice
 * and the ads state. Writing goes through dumpText, which makes any text fit for JSON. The object
 * type sorts its keys, so the order of the assignments does not show in the file.
 */
#include "platform/app/dump.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/ads/ads_platform.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/scene/scene_data.h"
#include "platform/storage/stored_settings.h"
#include "platform/ui/notice.h"

namespace rr {
using json = nlohmann::json;

json snapshot(const Scene& scene) {
    json out;
    out["scene"] = scene.name;
    out["frame"] = Time::frameCount();
    out["time"] = Time::unscaledTime();
    out["gameTime"] = Time::time();
    out["levelTime"] = Time::timeSinceLevelLoad();
    out["timeScale"] = Time::timeScale();
    // Made an array explicitly, so a scene with no entities gives [] where a default json value
    // would give null. The other containers here start out typed for the same reason.
    json entities = json::array();
    scene.forEachEntity([&](Entity& e) {
        Vec3 p = e.position(), r = e.eulerAngles();
        json ent{{"path", e.path()},
                 {"name", e.name},
                 {"tag", e.tag},
                 {"active", e.activeSelf()},
                 {"activeInScene", e.activeInHierarchy()},
                 {"position", {p.x, p.y, p.z}},
                 {"euler", {r.x, r.y, r.z}}};
        json comps = json::array();
        for (const auto& c : e.components()) {
            json fields = json::object();
            // Fields of other kinds fail the cast and are left out, as they have no plain value to
            // convert.
            for (const auto& f : c->type().fields)
                if (auto* df = dynamic_cast<const DataField*>(f.get()))
                    fields[df->name] = fieldToJson(*df, *c);
            comps.push_back({{"type", c->type().name}, {"enabled", c->enabled()}, {"fields", fields}});
        }
        ent["components"] = comps;
        entities.push_back(ent);
    });
    out["entities"] = entities;
    json statics = json::object();
    for (const auto& s : staticFields()) {
        // No `size` function marks a single value, written directly under its label. Otherwise the
        // field is a sequence read element by element: three entries give an array of three, none
        // gives [].
        if (!s.size) {
            statics[s.label] = valueToJson(s.value, s.address);
            continue;
        }
        json entries = json::array();
        for (size_t i = 0, n = s.size(); i < n; ++i)
            entries.push_back(valueToJson(s.value, s.at(i)));
        statics[s.label] = entries;
    }
    out["statics"] = statics;
    // The generic lambda is instantiated for each type a setting can hold, so a number stays a
    // JSON number and a string a string.
    json settings = json::object();
    // Not a structured binding: clang 14 (the fuzz build) cannot capture one in a lambda.
    for (const auto& entry : StoredSettings::current().all())
        std::visit([&](auto v) { settings[entry.first] = v; }, entry.second);
    out["settings"] = settings;
    out["notice"] = Notice::text();
    out["ads"] = AdsPlatform::state();
    return out;
}

std::string dumpText(const json& value) {
    // Names, texts and keys come from scene data, the store and the network: any bytes at all. Each
    // ill-formed stretch becomes U+FFFD, so the file is always JSON; well-formed text stays as it is.
    return value.dump(1, ' ', false, json::error_handler_t::replace);
}

// Replaces whatever the file held before. When it cannot be opened the snapshot is not built at
// all, and the stream's failed state leads straight to the log line and false.
bool writeSnapshot(const Scene& scene, const std::string& file) {
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    if (f) f << dumpText(snapshot(scene)) << '\n';
    if (!f) {
        logLine("Cannot write the dump to " + file + " (" + std::strerror(errno) + ")");
        return false;
    }
    return true;
}

} // namespace rr
