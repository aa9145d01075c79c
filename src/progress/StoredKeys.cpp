#include "progress/StoredKeys.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <variant>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/storage/stored_settings.h"

using rr::StoredSettings;

namespace StoredKeys {
namespace {

// The bad values already told of, by key; a key leaves it once it reads well again, so a new damage
// is told of anew, as it is in a new run. Keys read every frame would otherwise fill the log.
struct Told {
    std::map<std::string, double> keys;
};
std::map<std::string, double>& told() {
    return rr::Engine::current().part<Told>().keys;
}

void readWell(const std::string& key) {
    told().erase(key);
}

// A stored number as a player would write it: whole numbers without a fraction.
std::string numberText(double v) {
    char buf[32];
    if (std::isfinite(v) && v == std::nearbyint(v) && std::fabs(v) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Says once per key and bad value that a stored value was out of range (or of the other kind) and
// what is used instead.
void warnOnce(const std::string& key, double stored, double used, const char* what = "is out of range") {
    auto [it, fresh] = told().try_emplace(key, stored);
    if (!fresh && (it->second == stored || (std::isnan(it->second) && std::isnan(stored)))) return;
    it->second = stored;
    rr::logLine("Stored \"" + key + "\" = " + numberText(stored) + " " + what + "; using " +
                numberText(used));
}

// `nanValue` is what a stored NaN reads as.
double clampTo(const std::string& name, double v, double lowest, double highest, double nanValue) {
    double c = std::isnan(v) ? nanValue : v < lowest ? lowest : v > highest ? highest : v;
    if (c != v)
        warnOnce(name, v, c);
    else
        readWell(name);
    return c;
}

// A key's stored value as read: the number stored, whichever kind it was stored as, and the one the
// game uses. `otherKind` tells a value stored as the kind the key does not hold (a store edited by
// hand, or written by another version).
struct Reading {
    double stored;
    double used;
    bool otherKind;
};

double within(double v, double lowest, double highest) {
    return v < lowest ? lowest : v > highest ? highest : v;
}

Reading read(const std::string& name, double defaultValue, bool wantInt) {
    const std::optional<StoredSettings::Value> v = StoredSettings::current().value(name);
    if (!v) return {defaultValue, defaultValue, false};
    if (const auto* i = std::get_if<int32_t>(&*v)) return {double(*i), double(*i), !wantInt};
    const double f = std::get<float>(*v);
    return {f, f, wantInt};
}

// An int key: a float stored in it counts as the nearest whole number (halves to the even one), so a
// wallet written as 1234.0 is still 1234 coins; a NaN means nothing and reads as the default.
Reading readInt(const IntKey& key) {
    Reading r = read(key.name, key.defaultValue, true);
    r.used = within(std::isnan(r.used) ? key.defaultValue : std::nearbyint(r.used), key.lowest, key.highest);
    return r;
}

// A float key: an int stored in it is that number (to a float's precision); a NaN reads as the low
// end of the range.
Reading readFloat(const FloatKey& key) {
    Reading r = read(key.name, key.defaultValue, false);
    r.used = static_cast<float>(std::isnan(r.used) ? key.lowest : within(r.used, key.lowest, key.highest));
    return r;
}

// Tells of a value that is not read as it was stored, once (see warnOnce); one read as stored
// counts as read well.
double report(const std::string& name, const Reading& r, bool wantInt) {
    if (r.otherKind)
        warnOnce(name, r.stored, r.used,
                 wantInt ? "is stored as a float where a whole number belongs"
                         : "is stored as a whole number where a float belongs");
    else if (r.used != r.stored)
        warnOnce(name, r.stored, r.used);
    else
        readWell(name);
    return r.used;
}

// An index outside 0..2 reads as 0; told as one with the key's own read, so that a value the key
// reads well but no table holds is told of once, not at every read.
int32_t index(const IntKey& key) {
    Reading r = readInt(key);
    if (r.used < 0 || r.used >= kSelectableItems) r.used = 0;
    return static_cast<int32_t>(report(key.name, r, true));
}

} // namespace

int32_t IntKey::get() const {
    return static_cast<int32_t>(report(name, readInt(*this), true));
}
bool IntKey::set(int64_t value) const {
    StoredSettings::current().setInt(
        name, static_cast<int32_t>(clampTo(name, static_cast<double>(value), lowest, highest, defaultValue)));
    return StoredSettings::current().lastChangeSaved();
}

float FloatKey::get() const {
    return static_cast<float>(report(name, readFloat(*this), false));
}
bool FloatKey::set(double value) const {
    StoredSettings::current().setFloat(name,
                                       static_cast<float>(clampTo(name, value, lowest, highest, lowest)));
    return StoredSettings::current().lastChangeSaved();
}
bool FloatKey::setWhole(double value) const {
    return set(std::isfinite(value) ? std::nearbyint(value) : value);
}

IntKey isPlayerPurchased(int n) {
    return {"isPlayer" + std::to_string(n) + "Purchased", 0};
}
IntKey iscarPurchased(int n) {
    return {"iscar" + std::to_string(n) + "Purchased", 0};
}
IntKey Nitrous(int vehicle) {
    return {"Nitrous" + std::to_string(vehicle + 1), 0, 0, kMaxNitrousUpgrades};
}
IntKey NitrousCost(int vehicle) {
    // The nitrous store prices a stored cost that is no price by the upgrades bought instead.
    return {"Nitrous" + std::to_string(vehicle + 1) + "Cost", 100};
}

int32_t selectedVehicle() {
    return index(VehicleIndex);
}
int32_t selectedGun() {
    return index(gunindex);
}
int32_t nitrousUpgrades(int vehicle) {
    return Nitrous(vehicle).get();
}

bool selectable(int index) {
    return index >= 0 && index < kSelectableItems;
}
bool owns(int index) {
    if (index == 0) return true;
    return selectable(index) && isPlayerPurchased(index).get() == 1;
}

int32_t frameCap() {
    // Judged past the key's own range check, which would count a 45 as well read.
    Reading r = readInt(FrameCap);
    r.used = r.used <= 0 ? 0 : r.used < 45 ? 30 : 60;
    return static_cast<int32_t>(report(FrameCap.name, r, true));
}

void deleteAll() {
    StoredSettings::current().deleteAll();
}

} // namespace StoredKeys
