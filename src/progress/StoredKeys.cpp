#include "progress/StoredKeys.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/storage/stored_settings.h"

using rr::StoredSettings;

namespace StoredKeys {
namespace {

double clampTo(const std::string& name, double v, double lowest, double highest, double fallback) {
    if (std::isnan(v)) v = fallback;
    double c = v < lowest ? lowest : v > highest ? highest : v;
    if (c != v)
        rr::logLine("stored " + name + " of " + std::to_string(v) + " is outside its range; taken as " +
                    std::to_string(static_cast<int64_t>(c)));
    return c;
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
        clampTo(name, StoredSettings::current().getFloat(name, defaultValue), lowest, highest, defaultValue));
}
bool FloatKey::set(double value) const {
    StoredSettings::current().setFloat(name, static_cast<float>(clampTo(name, value, lowest, highest, defaultValue)));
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
    return {"Nitrous" + std::to_string(vehicle + 1), 0, 0, 4};
}
IntKey NitrousCost(int vehicle) {
    return {"Nitrous" + std::to_string(vehicle + 1) + "Cost", 100, 0};
}

void deleteAll() {
    StoredSettings::current().deleteAll();
}

} // namespace StoredKeys
