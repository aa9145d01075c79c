#include "progress/StoredKeys.h"

#include <cmath>
#include <cstdio>

#include "platform/core/log.h"
#include "platform/storage/stored_settings.h"

using rr::StoredSettings;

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

namespace {
// NaN goes to the low end: the comparisons are written so that it fails both.
float inRange(float v, float low, float high) {
    return v >= low ? (v <= high ? v : high) : low;
}
} // namespace

float RangedFloatKey::get() const {
    float stored = StoredSettings::current().getFloat(name, defaultValue);
    float v = inRange(stored, low, high);
    if (v == stored) return v;
    bool same = reported && (std::isnan(*reported) ? std::isnan(stored) : *reported == stored);
    if (!same) {
        reported = stored;
        char buf[160];
        std::snprintf(buf, sizeof buf, "Stored setting %s is %g, outside %g to %g: using %g", name.c_str(),
                      static_cast<double>(stored), static_cast<double>(low), static_cast<double>(high),
                      static_cast<double>(v));
        rr::logLine(buf);
    }
    return v;
}
bool RangedFloatKey::set(float value) const {
    StoredSettings::current().setFloat(name, inRange(value, low, high));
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

void deleteAll() {
    StoredSettings::current().deleteAll();
}

} // namespace StoredKeys
