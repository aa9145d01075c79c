#pragma once
// State an owner (the engine, a scene) keeps for subsystems it knows nothing of: a slot for each
// state type, numbered for each kind of owner, each value behind a common base so that the owner
// can destroy what it never saw.
#include <atomic>
#include <cstddef>

namespace rr::parts {

struct Part {
    virtual ~Part() = default;
};
template <class T> struct Holder final : Part { T value{}; };

template <class Owner> size_t newSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}
// The slot of state type T among the parts of an Owner.
template <class Owner, class T> size_t slotOf() {
    static const size_t slot = newSlot<Owner>();
    return slot;
}

} // namespace rr::parts
