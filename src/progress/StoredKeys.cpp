#include "progress/StoredKeys.h"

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
