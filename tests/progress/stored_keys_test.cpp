/*
 * Checks how the typed keys read a stored value of the wrong kind, or one that is no valid choice,
 * and how they write. A test puts a raw value into an in-memory store, past the keys' own checks,
 * then reads it through the key or a selection function, which find the store through the
 * current-store pointer. Reading rounds, clamps or falls back and logs the problem once; the kind
 * in the store changes only when the key is written.
 */
#include "progress/StoredKeys.h"

#include "platform/core/log.h"
#include "platform/storage/stored_settings.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <variant>

namespace StoredKeys {
namespace {

using rr::StoredSettings;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class StoredKeysKind : public ::testing::Test {
  protected:
    void SetUp() override {
        store = StoredSettings::inMemory();
        StoredSettings::setCurrent(store.get());
    }
    // The keys go through this pointer, so it is cleared before the fixture's store is destroyed.
    void TearDown() override { StoredSettings::setCurrent(nullptr); }
    std::unique_ptr<StoredSettings> store;
};

// A value stored as the other kind than its key's (a store edited by hand, another version's) reads
// as the nearest value of the key's own kind, within its range.
TEST_F(StoredKeysKind, AValueOfTheOtherKindReadsAsTheNearestOfTheKeysOwn) {
    struct IntCase {
        const char* name;
        IntKey key;
        float stored;
        int32_t expected;
    };
    // Rounding comes first, with halves going to the even neighbour, then the key's range. So
    // 1234.5 gives 1234 and 1235.5 gives 1236, while -2.5 in Infocount rounds to -2 and is raised
    // to 0. NaN has no nearest value and takes the key's default; an infinity takes the end of the
    // range on its side.
    const IntCase intCases[] = {
        {"a whole wallet", TotalCoins, 1234.0f, 1234},
        {"a half rounds to the even neighbour below", TotalCoins, 1234.5f, 1234},
        {"a half rounds to the even neighbour above", TotalCoins, 1235.5f, 1236},
        {"a negative fraction", TotalCoins, -3.7f, -4},
        {"beyond an int", TotalCoins, 1e12f, kIntMax},
        {"below an int", TotalCoins, -1e12f, kIntMin},
        {"NaN is the default", TotalCoins, kNaN, 0},
        {"infinity", TotalCoins, kInf, kIntMax},
        {"minus infinity", TotalCoins, -kInf, kIntMin},
        {"NaN in a key whose default is not 0", control, kNaN, 1},
        {"below the range", Infocount, -2.5f, 0},
        {"within a small range", Nitrous(0), 3.6f, 4},
        {"above a small range", Nitrous(1), 9.0f, kMaxNitrousUpgrades},
        {"a price", NitrousCost(2), 300.0f, 300},
    };
    for (const IntCase& c : intCases) {
        SCOPED_TRACE(c.name);
        // Several rows share a key and each expects its own log line, so the memory of having told
        // must not carry over from one row to the next.
        store->deleteAll();
        rr::LogCapture log;
        store->setFloat(c.key.name, c.stored);
        EXPECT_EQ(c.key.get(), c.expected);
        // The second read must give the same value without adding a line to the log.
        EXPECT_EQ(c.key.get(), c.expected);
        ASSERT_EQ(log.lines().size(), 1u) << "told once, however often it is read";
        EXPECT_TRUE(log.contains("\"" + c.key.name + "\"")) << log.lines()[0];
        // The stored value is left as it is until the game writes the key.
        EXPECT_TRUE(std::holds_alternative<float>(*store->value(c.key.name)));
    }

    struct FloatCase {
        const char* name;
        FloatKey key;
        int32_t stored;
        float expected;
    };
    // Ints are clamped to the key's range, so 2000000 becomes 999999. 16777217 is 2^24 + 1, which
    // a float cannot hold, and it lands on the even neighbour 16777216.
    const FloatCase floatCases[] = {
        {"a best distance", BestDistance, 500, 500.0f},
        {"below the range", BestDistance, -5, 0.0f},
        {"above the range", BestDistance, 2000000, 999999.0f},
        {"a whole volume", MusicVolume, 1, 1.0f},
        {"a volume beyond full", EffectsVolume, 3, 1.0f},
        {"to a float's precision", FloatKey{"Wide", 0}, 16777217, 16777216.0f},
    };
    for (const FloatCase& c : floatCases) {
        SCOPED_TRACE(c.name);
        store->deleteAll();
        rr::LogCapture log;
        store->setInt(c.key.name, c.stored);
        // Compared by bits because an ordinary comparison takes -0.0 as equal to 0.0; the clamped
        // row must give plain zero.
        EXPECT_EQ(std::bit_cast<uint32_t>(c.key.get()), std::bit_cast<uint32_t>(c.expected)) << c.key.get();
        EXPECT_EQ(std::bit_cast<uint32_t>(c.key.get()), std::bit_cast<uint32_t>(c.expected));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("\"" + c.key.name + "\"")) << log.lines()[0];
    }
}

TEST_F(StoredKeysKind, TheSelectionsReadThroughTheOtherKindToo) {
    struct Case {
        const char* name;
        const char* key;
        StoredSettings::Value stored;
        std::function<int32_t()> read;
        int32_t expected;
    };
    // These readers check more than a range. 2.6 rounds to 3, which no vehicle has, so vehicle 0
    // is read. For the frame cap, a float goes to the nearer choice, 44.4 being closer to 30 than
    // to 60, but an int that is no choice, such as 45, gives the default 60. Upgrade index 2 is
    // stored as "Nitrous3", since the stored names count from 1.
    const Case cases[] = {
        {"vehicle 1 as a float", "VehicleIndex", 1.0f, selectedVehicle, 1},
        {"a vehicle that rounds past the last", "VehicleIndex", 2.6f, selectedVehicle, 0},
        {"a vehicle no table holds", "VehicleIndex", int32_t{7}, selectedVehicle, 0},
        {"a gun", "gunindex", 2.2f, selectedGun, 2},
        {"upgrades", "Nitrous3", 2.0f, [] { return nitrousUpgrades(2); }, 2},
        {"a frame cap of 30", "FrameCap", 30.0f, frameCap, 30},
        {"a frame cap between the choices", "FrameCap", 44.4f, frameCap, 30},
        {"a frame cap of NaN", "FrameCap", kNaN, frameCap, 60},
        {"a frame cap in range that is no choice", "FrameCap", int32_t{45}, frameCap, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->deleteAll();
        // The value is stored as the kind the row holds, because the kind decides how it is read.
        if (const auto* i = std::get_if<int32_t>(&c.stored))
            store->setInt(c.key, *i);
        else
            store->setFloat(c.key, std::get<float>(c.stored));
        rr::LogCapture log;
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(log.lines().size(), 1u) << "told once, not at every frame";
    }
}

TEST_F(StoredKeysKind, AWriteAfterwardsStoresTheKeysOwnKind) {
    store->setFloat("TotalCoins", 1234.0f);
    // The store's own getInt does not convert: it finds a float and returns the caller's fallback,
    // -1. Only the key converts.
    EXPECT_EQ(store->getInt("TotalCoins", -1), -1) << "the store's own read keeps its promise";
    // The sum is made in 64 bits, so adding to a wallet near the int limit cannot overflow before
    // set receives it.
    TotalCoins.set(static_cast<int64_t>(TotalCoins.get()) + 10);
    EXPECT_EQ(store->getInt("TotalCoins", -1), 1244);
    store->setInt("BestDistance", 250);
    BestDistance.set(BestDistance.get() + 0.5);
    // 250.5 has an exact float form, so plain equality is enough.
    EXPECT_EQ(store->getFloat("BestDistance", -1.0f), 250.5f);
}

} // namespace
} // namespace StoredKeys
