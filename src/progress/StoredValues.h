#pragma once
// The stored progress as the game reads and writes it: every key's default and sensible range in
// one table. A value outside its range (a store edited by hand or damaged) is read as the nearest
// end of the range, with a log line naming the key; writes are clamped the same way, sums saturate
// instead of wrapping round, and floats that hold whole numbers (the best distance) are written as
// whole numbers.
#include <cstdint>
#include <string>

namespace StoredValues {

int32_t getInt(const std::string& key);
float getFloat(const std::string& key);
// Clamped into the key's range: a sum that left the int range is stored at its end.
void setInt(const std::string& key, int64_t value);
// A float key that holds whole numbers: rounded (halves to even), then clamped.
void setWhole(const std::string& key, double value);

} // namespace StoredValues
