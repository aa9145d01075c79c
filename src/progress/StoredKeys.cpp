#include "progress/StoredKeys.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <variant>

#include "platform/core/log.h"
#include "platform/storage/stored_settings.h"

using rr::StoredSettings;

namespace StoredKeys {
namespace {

// The bad values already told of, by key; a key leaves it once it reads well again, so a new damage
// is told of anew. Keys read every frame would otherwise fill the log.
std::map<std::string, double>& told() {
    static std::map<std::string, double> keys;
    return keys;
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

// A stored value as the number it is, whichever kind it was stored as; `otherKind` tells a value
// stored as the kind the key does not hold (a store edited by hand, or written by another version).
double storedNumber(const std::string& name, double defaultValue, bool wantInt, bool& otherKind) {
    const std::optional<StoredSettings::Value> v = StoredSettings::current().value(name);
    otherKind = v && std::holds_alternative<int32_t>(*v) != wantInt;
    if (!v) return defaultValue;
    if (const auto* i = std::get_if<int32_t>(&*v)) return *i;
    return std::get<float>(*v);
}

// Reads an int key: a float stored in it counts as the nearest whole number (halves to the even
// one), so a wallet written as 1234.0 is still 1234 coins; a NaN means nothing and reads as the
// default.
double intValue(const std::string& name, int32_t defaultValue, int32_t lowest, int32_t highest) {
    bool otherKind = false;
    const double v = storedNumber(name, defaultValue, true, otherKind);
    if (!otherKind) return clampTo(name, v, lowest, highest, defaultValue);
    const double whole = std::isnan(v) ? defaultValue : std::nearbyint(v);
    const double used = whole < lowest ? lowest : whole > highest ? highest : whole;
    warnOnce(name, v, used, "is a float where a whole number belongs");
    return used;
}

} // namespace

int32_t IntKey::get() const {
    return static_cast<int32_t>(intValue(name, defaultValue, lowest, highest));
}

namespace {

int32_t index(const IntKey& key) {
    int32_t v = key.get();
    if (v >= 0 && v < kSelectableItems) return v;
    warnOnce(key.name, v, 0);
    return 0;
}

} // namespace

bool IntKey::set(int64_t value) const {
    StoredSettings::current().setInt(
        name, static_cast<int32_t>(clampTo(name, static_cast<double>(value), lowest, highest, defaultValue)));
    return StoredSettings::current().lastChangeSaved();
}

float FloatKey::get() const {
    bool otherKind = false;
    const double v = storedNumber(name, defaultValue, false, otherKind);
    if (!otherKind) return static_cast<float>(clampTo(name, v, lowest, highest, lowest));
    // An int stored in a float key is that number (to a float's precision), within the range.
    const double used = v < lowest ? lowest : v > highest ? highest : v;
    warnOnce(name, v, static_cast<float>(used), "is a whole number where a float belongs");
    return static_cast<float>(used);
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

int32_t frameCap() {
    // Read past the key's own range check, which would count a 45 as well read.
    bool otherKind = false;
    const double stored = storedNumber(FrameCap.name, FrameCap.defaultValue, true, otherKind);
    // A float there has been told of as such by the key's own read.
    const int32_t v = otherKind ? FrameCap.get() : static_cast<int32_t>(stored);
    const int32_t choice = v <= 0 ? 0 : v < 45 ? 30 : 60;
    if (otherKind) return choice;
    if (choice != v)
        warnOnce(FrameCap.name, v, choice);
    else
        readWell(FrameCap.name);
    return choice;
}

void deleteAll() {
    StoredSettings::current().deleteAll();
}

} // namespace StoredKeys
