#pragma once
// Every key the game keeps in StoredSettings, with its type, its default and its sensible range: the
// one place that names them. Components read and write progress through these, never through a bare
// string, so a key's spelling, default and range cannot drift between the scene that writes it and
// the one that reads it.
//
// A stored value outside its range (a store edited by hand or damaged) is read as the nearest end
// of the range, said once in the log (again only once the key has read well in between); writes are
// clamped the same way, so sums saturate instead of wrapping round. A value stored as the other kind
// reads as the nearest value of the key's own: a float in an int key as the nearest whole number
// (halves to the even one; NaN as the default), an int in a float key as that number, each within the
// range and said once in the log like a value out of range.
#include <cstdint>
#include <limits>
#include <string>

#include "platform/storage/stored_settings.h"

namespace StoredKeys {

inline constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
inline constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

struct IntKey {
    std::string name;
    int32_t defaultValue = 0;
    int32_t lowest = kIntMin, highest = kIntMax;
    // The stored value (the default when the key is absent), within its range.
    int32_t get() const;
    // Clamped into its range. True when the value reached the disk, false when it holds for this
    // session only.
    bool set(int64_t value) const;
};

// A stored NaN reads as the low end of the range.
struct FloatKey {
    std::string name;
    float defaultValue = 0;
    float lowest = -std::numeric_limits<float>::max(), highest = std::numeric_limits<float>::max();
    float get() const;
    bool set(double value) const;
    // For a key that holds whole numbers: rounded (halves to the even neighbour), then clamped.
    bool setWhole(double value) const;
};

// Where a range is the whole int range, the value's meaning outside the usual ones is the game's
// own: a vehicle index that names no vehicle drives vehicle 0 with two boosts, a gun index outside
// 0..2 is a harmless gun, a steering mode outside 1..2 shows both layouts.

// The coin total (the wallet); it may go negative, but never wraps round.
inline const IntKey TotalCoins{"TotalCoins", 0};
// The selected vehicle and gun: 0, 1 or 2.
inline const IntKey VehicleIndex{"VehicleIndex", 0};
inline const IntKey gunindex{"gunindex", 0};
// 1 once item `n` (1..5) is bought; shared by the vehicle and the gun showrooms.
IntKey isPlayerPurchased(int n);
// 1 when car `n` (1..5) of the older car selection is owned.
IntKey iscarPurchased(int n);
// Nitrous upgrades bought for vehicle `vehicle` (0..2): 0 to 4; and the price of the next one.
IntKey Nitrous(int vehicle);
IntKey NitrousCost(int vehicle);
// The longest run, in whole metres. A metre a second of play: a million metres is eleven days of
// one run, and fits the texts.
inline const FloatKey BestDistance{"BestDistance", 0, 0, 999999};
// Steering mode: 1 tilt, 2 the left and right buttons.
inline const IntKey control{"control", 1};
inline constexpr int32_t kControlTilt = 1;
inline constexpr int32_t kControlButtons = 2;
// How many times the driving scene has started.
inline const IntKey Infocount{"Infocount", 0, 0};
// 1 once the player accepted the privacy policy.
inline const IntKey PolicyAgreed{"PolicyAgreed", 0};
// The music's volume, 0 (silent) to 1; the music player scales it under the effects.
inline const FloatKey MusicVolume{"MusicVolume", 0.6f, 0.0f, 1.0f};
// The settings panel's choices. Volumes run from 0 (silent) to 1; a NaN or a volume below 0 reads
// as 0.
inline const FloatKey EffectsVolume{"EffectsVolume", 1.0f, 0.0f, 1.0f};
inline const FloatKey EngineVolume{"EngineVolume", 1.0f, 0.0f, 1.0f};
// 1: nothing is heard, music included.
inline const IntKey Muted{"Muted", 0, 0, 1};
// How far a tilt or a button steers, as a multiple of the usual.
inline const FloatKey SteeringSensitivity{"SteeringSensitivity", 1.0f, 0.5f, 2.0f};
// Sideways tilts smaller than this (in units of gravity) steer nothing.
inline const FloatKey TiltDeadZone{"TiltDeadZone", 0.0f, 0.0f, 0.3f};
// The sideways reading of the way the player holds the phone as level ("calibrate").
inline const FloatKey TiltLevel{"TiltLevel", 0.0f, -1.0f, 1.0f};
// The frame cap: 30 or 60 frames a second, or 0 for none (see frameCap()).
inline const IntKey FrameCap{"FrameCap", 60, 0, 60};
// 1: each frame waits for the display's refresh.
inline const IntKey VSync{"VSync", 1, 0, 1};
// The look's cost: 0 low (no edge smoothing, no blob shadows, half the roadside scenery), 1 high.
inline const IntKey Quality{"Quality", 1, 0, 1};
inline constexpr int32_t kQualityLow = 0;
inline constexpr int32_t kQualityHigh = 1;
// 1: the game fills the screen.
inline const IntKey Fullscreen{"Fullscreen", 0, 0, 1};
// Sequence number of the next screenshot file.
inline const IntKey number{"number", 0, 0};

// The key or gamepad button the player bound to each action (rr::Actions), stored as its key code
// (rr::Input::keyCode) and absent while the action keeps its default key. A stored code that
// names no key reads as the default, said once in the log (KeyBindings).
struct KeyBinding {
    const char* action;
    const char* defaultKey;
    IntKey stored;
};
inline const KeyBinding keyBindings[] = {
    {"SteerLeft", "Left", {"KeySteerLeft"}},        {"SteerRight", "Right", {"KeySteerRight"}},
    {"FireFrontLeft", "1", {"KeyFireFrontLeft"}},   {"FireBackLeft", "2", {"KeyFireBackLeft"}},
    {"FireFrontRight", "3", {"KeyFireFrontRight"}}, {"FireBackRight", "4", {"KeyFireBackRight"}},
    {"Nitrous", "Space", {"KeyNitrous"}},           {"Pause", "P", {"KeyPause"}},
};

// The most nitrous upgrades a vehicle can take.
inline constexpr int32_t kMaxNitrousUpgrades = 4;
// The vehicles and guns a run can use: 0 to kSelectableItems - 1.
inline constexpr int32_t kSelectableItems = 3;
// Whether `index` names one of them.
bool selectable(int index);
// Whether the player owns item `index`: item 0 is everyone's, the others are owned once their
// purchase flag is 1. False for an index that names no item a run can use.
bool owns(int index);

// The stored selection and upgrade counts as a run may use them. A damaged or hand-edited store can
// hold anything: an index outside 0..2 reads as 0 and a count is taken to the nearest of 0..4, each
// said once in the log (again only once the key has read well in between), so nothing indexes past
// its table.
int32_t selectedVehicle();
int32_t selectedGun();
int32_t nitrousUpgrades(int vehicle);
// The stored frame cap as one of the panel's choices, 0, 30 or 60: a cap in range that is none of
// them reads as the nearest (30 below 45, else 60), said once in the log like a value out of range.
int32_t frameCap();

// One change of the player's that sets several keys, made whole or not at all: a purchase (its
// charge, the item, its next price, the selection it makes), a banked run, a group of settings.
// Every set while one lives reaches the disk in one transaction as the outermost one ends.
using Change = rr::StoredSettings::Batch;

// Deletes every key at once (the only removal there is).
void deleteAll();

} // namespace StoredKeys
