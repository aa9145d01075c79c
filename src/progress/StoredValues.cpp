#include "progress/StoredValues.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/storage/stored_settings.h"

using namespace rr;

namespace {

constexpr double kIntMin = std::numeric_limits<int32_t>::min();
constexpr double kIntMax = std::numeric_limits<int32_t>::max();

struct Key {
    std::string_view name; // a trailing '#' stands for one decimal digit ("Nitrous#")
    bool isFloat;
    double fallback, lowest, highest;
};

// Wherever a range is the whole int range, the value's meaning outside the usual ones is the game's
// own: a vehicle index that names no vehicle drives vehicle 0 with two boosts, a gun index outside
// 0..2 is a harmless gun, a control mode outside 1..2 shows both layouts.
constexpr Key kKeys[] = {
    {"TotalCoins", false, 0, kIntMin, kIntMax},
    {"VehicleIndex", false, 0, kIntMin, kIntMax},
    {"gunindex", false, 0, kIntMin, kIntMax},
    {"isPlayer#Purchased", false, 0, kIntMin, kIntMax},
    {"iscar#Purchased", false, 0, kIntMin, kIntMax},
    {"Nitrous#", false, 0, 0, 4},
    {"Nitrous#Cost", false, 100, 0, kIntMax},
    // A metre a second of play: a million metres is eleven days of one run, and fits the texts.
    {"BestDistance", true, 0, 0, 999999},
    {"control", false, 1, kIntMin, kIntMax},
    {"Infocount", false, 0, 0, kIntMax},
    {"PolicyAgreed", false, 0, kIntMin, kIntMax},
    {"number", false, 0, 0, kIntMax},
};

bool matches(std::string_view pattern, std::string_view key) {
    if (pattern.size() != key.size()) return false;
    for (size_t i = 0; i < key.size(); ++i) {
        if (pattern[i] == '#' ? !(key[i] >= '0' && key[i] <= '9') : pattern[i] != key[i]) return false;
    }
    return true;
}

const Key& keyOf(const std::string& name) {
    for (const Key& k : kKeys)
        if (matches(k.name, name)) return k;
    // A key outside the table is read as the store has it, by the whole range of its type.
    static const Key any{"", false, 0, kIntMin, kIntMax};
    logLine("stored key " + name + " is not in the table of stored progress");
    return any;
}

double clampTo(const Key& k, const std::string& name, double v) {
    if (std::isnan(v)) v = k.fallback;
    double c = v < k.lowest ? k.lowest : v > k.highest ? k.highest : v;
    if (c != v) {
        logLine("stored " + name + " of " + std::to_string(v) + " is outside its range; taken as " +
                std::to_string(static_cast<int64_t>(c)));
    }
    return c;
}

} // namespace

namespace StoredValues {

int32_t getInt(const std::string& key) {
    const Key& k = keyOf(key);
    auto& store = StoredSettings::current();
    double v = store.getInt(key, static_cast<int32_t>(k.fallback));
    return static_cast<int32_t>(clampTo(k, key, v));
}

float getFloat(const std::string& key) {
    const Key& k = keyOf(key);
    double v = StoredSettings::current().getFloat(key, static_cast<float>(k.fallback));
    return static_cast<float>(clampTo(k, key, v));
}

void setInt(const std::string& key, int64_t value) {
    const Key& k = keyOf(key);
    StoredSettings::current().setInt(key, static_cast<int32_t>(clampTo(k, key, static_cast<double>(value))));
}

void setWhole(const std::string& key, double value) {
    const Key& k = keyOf(key);
    double whole = std::isfinite(value) ? std::nearbyint(value) : value;
    StoredSettings::current().setFloat(key, static_cast<float>(clampTo(k, key, whole)));
}

} // namespace StoredValues
