#include "progress/StoredKeys.h"

#include <algorithm>
#include <map>

#include "platform/core/log.h"
#include "platform/storage/stored_settings.h"

using rr::StoredSettings;

namespace {

// The bad values already told of, by key; a key leaves it once it reads well again, so a new damage
// is told of anew.
std::map<std::string, int32_t>& told() {
    static std::map<std::string, int32_t> keys;
    return keys;
}

void readWell(const std::string& key) {
    told().erase(key);
}

// Says once per key and bad value that a stored value was out of range and what is used instead.
void warnOnce(const std::string& key, int32_t stored, int32_t used) {
    auto [it, fresh] = told().try_emplace(key, stored);
    if (!fresh && it->second == stored) return;
    it->second = stored;
    rr::logLine("Stored \"" + key + "\" = " + std::to_string(stored) + " is out of range; using " +
                std::to_string(used));
}

int32_t index(const StoredKeys::IntKey& key) {
    int32_t v = key.get();
    if (v >= 0 && v < StoredKeys::kSelectableItems) {
        readWell(key.name);
        return v;
    }
    warnOnce(key.name, v, 0);
    return 0;
}

} // namespace

namespace StoredKeys {

int32_t IntKey::get() const {
    return StoredSettings::current().getInt(name, defaultValue);
}
bool IntKey::set(int32_t value) const {
    StoredSettings::current().setInt(name, value);
    return StoredSettings::current().lastChangeSaved();
}
float FloatKey::get() const {
    return StoredSettings::current().getFloat(name, defaultValue);
}
bool FloatKey::set(float value) const {
    StoredSettings::current().setFloat(name, value);
    return StoredSettings::current().lastChangeSaved();
}

IntKey isPlayerPurchased(int n) {
    return {"isPlayer" + std::to_string(n) + "Purchased", 0};
}
IntKey iscarPurchased(int n) {
    return {"iscar" + std::to_string(n) + "Purchased", 0};
}
IntKey Nitrous(int vehicle) {
    return {"Nitrous" + std::to_string(vehicle + 1), 0};
}
IntKey NitrousCost(int vehicle) {
    return {"Nitrous" + std::to_string(vehicle + 1) + "Cost", 100};
}

int32_t selectedVehicle() {
    return index(VehicleIndex);
}
int32_t selectedGun() {
    return index(gunindex);
}
int32_t nitrousUpgrades(int vehicle) {
    IntKey key = Nitrous(vehicle);
    int32_t v = key.get();
    int32_t used = std::clamp(v, 0, kMaxNitrousUpgrades);
    if (used != v)
        warnOnce(key.name, v, used);
    else
        readWell(key.name);
    return used;
}

void deleteAll() {
    StoredSettings::current().deleteAll();
}

} // namespace StoredKeys
