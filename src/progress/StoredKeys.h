#pragma once
// Every key the game keeps in StoredSettings, with its type and its default: the one place that
// names them. Components read and write progress through these, never through a bare string, so a
// key's spelling and default cannot drift between the scene that writes it and the one that reads.
#include <cstdint>
#include <optional>
#include <string>

namespace StoredKeys {

struct IntKey {
    std::string name;
    int32_t defaultValue = 0;
    // The stored value, or the default when the key is absent.
    int32_t get() const;
    // True when the value reached the disk, false when it holds for this session only.
    bool set(int32_t value) const;
};

struct FloatKey {
    std::string name;
    float defaultValue = 0;
    float get() const;
    bool set(float value) const;
};

// A float setting with a range (a volume, a sensitivity). A stored value outside it (a hand-edited
// store) reads as the nearest end, and NaN as the low end, with one log line for each bad value.
struct RangedFloatKey {
    std::string name;
    float defaultValue = 0;
    float low = 0, high = 1;
    float get() const;
    // Stores the value brought into range as get() would read it.
    bool set(float value) const;
    // The bad value last logged, so a setting read every frame logs it once.
    mutable std::optional<float> reported = std::nullopt;
};

// The coin total (the wallet); not clamped, so it may go negative.
inline const IntKey TotalCoins{"TotalCoins", 0};
// The selected vehicle and gun: 0, 1 or 2.
inline const IntKey VehicleIndex{"VehicleIndex", 0};
inline const IntKey gunindex{"gunindex", 0};
// 1 once item `n` (1..5) is bought; shared by the vehicle and the gun showrooms.
IntKey isPlayerPurchased(int n);
// 1 when car `n` (1..5) of the older car selection is owned.
IntKey iscarPurchased(int n);
// Nitrous upgrades bought for vehicle `vehicle` (0..2), and the price of the next one.
IntKey Nitrous(int vehicle);
IntKey NitrousCost(int vehicle);
// The longest run, in metres.
inline const FloatKey BestDistance{"BestDistance", 0};
// Steering mode: 1 tilt, 2 the left and right buttons.
inline const IntKey control{"control", 1};
inline constexpr int32_t kControlTilt = 1;
inline constexpr int32_t kControlButtons = 2;
// How many times the driving scene has started.
inline const IntKey Infocount{"Infocount", 0};
// 1 once the player accepted the privacy policy.
inline const IntKey PolicyAgreed{"PolicyAgreed", 0};
// The music's volume, 0 (silent) to 1; the music player scales it under the effects.
inline const RangedFloatKey MusicVolume{"MusicVolume", 0.6f, 0.0f, 1.0f};
// Sequence number of the next screenshot file.
inline const IntKey number{"number", 0};

// Deletes every key at once (the only removal there is).
void deleteAll();

} // namespace StoredKeys
