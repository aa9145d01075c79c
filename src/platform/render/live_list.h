#pragma once
// LiveList: the components of one kind that are live right now (enabled, entity active), so the
// renderer and visibility never walk the whole scene. Adding and removing are O(1); each member
// keeps its place in a ListSlot, which a copy out of a template does not share.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rr {

struct ListSlot {
    int index = -1;
    ListSlot() = default;
    ListSlot(const ListSlot&) {}
    ListSlot& operator=(const ListSlot&) { return *this; }
};

template <class T> class LiveList {
  public:
    void add(T* item, ListSlot& slot) {
        if (slot.index >= 0) return;
        slot.index = static_cast<int>(items_.size());
        items_.push_back(item);
        slots_.push_back(&slot);
        ++version_;
    }
    void remove(ListSlot& slot) {
        if (slot.index < 0) return;
        assert(static_cast<std::size_t>(slot.index) < items_.size() &&
               slots_[static_cast<std::size_t>(slot.index)] == &slot && "a slot of another list");
        int i = slot.index;
        int last = static_cast<int>(items_.size()) - 1;
        items_[i] = items_[last];
        slots_[i] = slots_[last];
        slots_[i]->index = i;
        items_.pop_back();
        slots_.pop_back();
        slot.index = -1;
        ++version_;
    }
    const std::vector<T*>& items() const { return items_; }
    // Changes whenever a member joins or leaves: the same version, the same members in the same
    // order.
    uint64_t version() const { return version_; }

  private:
    std::vector<T*> items_;
    std::vector<ListSlot*> slots_;
    uint64_t version_ = 0;
};

} // namespace rr
