#include "progress/StoredKeys.h"

#include <cmath>
#include <cstdio>
#include <map>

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

// Says once per key and bad value that a stored value was out of range and what is used instead.
void warnOnce(const std::string& key, double stored, double used) {
    auto [it, fresh] = told().try_emplace(key, stored);
    if (!fresh && (it->second == stored || (std::isnan(it->second) && std::isnan(stored)))) return;
    it->second = stored;
    rr::logLine("Stored \"" + key + "\" = " + numberText(stored) + " is out of range; using " +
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

// The stored value of `key` as `choose` takes it, said once in the log while the two differ. It reads
// past the key's own range check, which would count a value in the key's range as well read and so
// tell of the same bad value again at every read.
template <typename Choose> int32_t chosen(const IntKey& key, Choose choose) {
    int32_t v = StoredSettings::current().getInt(key.name, key.defaultValue);
    int32_t c = choose(v);
    if (c != v)
        warnOnce(key.name, v, c);
    else
        readWell(key.name);
    return c;
}

int32_t index(const IntKey& key) {
    return chosen(key, [](int32_t v) { return v >= 0 && v < kSelectableItems ? v : 0; });
}

} // namespace

int32_t IntKey::get() const {
    return static_cast<int32_t>(
        clampTo(name, StoredSettings::current().getInt(name, defaultValue), lowest, highest, defaultValue));
}
bool IntKey::set(int64_t value) const {
    StoredSettings::current().setInt(
        name, static_cast<int32_t>(clampTo(name, static_cast<double>(value), lowest, highest, defaultValue)));
    return StoredSettings::current().lastChangeSaved();
}

float FloatKey::get() const {
    return static_cast<float>(
        clampTo(name, StoredSettings::current().getFloat(name, defaultValue), lowest, highest, lowest));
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
    return chosen(FrameCap, [](int32_t v) { return v <= 0 ? 0 : v < 45 ? 30 : 60; });
}

void deleteAll() {
    StoredSettings::current().deleteAll();
}

} // namespace StoredKeys
