#pragma once
// LiveList: the components of one kind that are live right now (enabled, entity active) in one
// scene, so the renderer, visibility and the UI never walk the whole scene. Each scene keeps its
// own (a part of the scene): a component joins the list of its entity's scene, and the renderer
// drawing a scene, or the UI taking input for one, walks that scene's lists and nothing else. Adding and
// removing are O(1); each member keeps its place, and the list it is in, in a ListSlot, which a copy out of a
// template does not share.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/check.h"
#include "platform/core/scene.h"

namespace rr {

struct ListSlot {
    int index = -1;
    void* list = nullptr; // the LiveList it is in, while it is in one
    ListSlot() = default;
    ListSlot(const ListSlot&) {}
    ListSlot& operator=(const ListSlot&) { return *this; }
};

template <class T> class LiveList {
  public:
    // The scene's list of T, made when the first one joins.
    static LiveList& of(Scene& scene) { return scene.part<LiveList>(); }
    // The live T of the scene, in the order they joined but for removals by leave() (the last one
    // takes the removed one's place; leaveInOrder() keeps the order); empty when none ever joined.
    static const std::vector<T*>& in(const Scene& scene) {
        static const std::vector<T*> none;
        const LiveList* list = scene.findPart<LiveList>();
        return list ? list->items_ : none;
    }
    // Takes the member out of the list it is in, if any.
    static void leave(ListSlot& slot) {
        if (slot.list) static_cast<LiveList*>(slot.list)->remove(slot);
    }
    // The same, the ones after it moving up a place: for kinds whose order is seen (which of two
    // buttons on one key is pressed first), and that are few, as this walks the rest of the list.
    static void leaveInOrder(ListSlot& slot) {
        if (slot.list) static_cast<LiveList*>(slot.list)->removeInOrder(slot);
    }

    void add(T* item, ListSlot& slot) {
        if (slot.index >= 0) return;
        slot.list = this;
        slot.index = static_cast<int>(items_.size());
        items_.push_back(item);
        slots_.push_back(&slot);
        version_ = ++changes();
    }
    void remove(ListSlot& slot) {
        if (slot.index < 0) return;
        assertHolds(slot);
        int i = slot.index;
        int last = static_cast<int>(items_.size()) - 1;
        items_[i] = items_[last];
        slots_[i] = slots_[last];
        slots_[i]->index = i;
        items_.pop_back();
        slots_.pop_back();
        slot.index = -1;
        slot.list = nullptr;
        version_ = ++changes();
    }
    void removeInOrder(ListSlot& slot) {
        if (slot.index < 0) return;
        assertHolds(slot);
        const auto at = static_cast<std::ptrdiff_t>(slot.index);
        items_.erase(items_.begin() + at);
        slots_.erase(slots_.begin() + at);
        for (std::size_t i = static_cast<std::size_t>(at); i < slots_.size(); ++i)
            slots_[i]->index = static_cast<int>(i);
        slot.index = -1;
        slot.list = nullptr;
        version_ = ++changes();
    }
    const std::vector<T*>& items() const { return items_; }
    // Changes whenever a member joins or leaves: the same version, the same members in the same
    // order. Versions are numbered across every list of the kind, so a scene made where a gone one
    // was never shows the gone one's version.
    uint64_t version() const { return version_; }
    static uint64_t versionIn(const Scene& scene) {
        const LiveList* list = scene.findPart<LiveList>();
        return list ? list->version_ : 0;
    }

  private:
    void assertHolds(const ListSlot& slot) const {
        RR_ASSERT(slot.list == this, "a slot of another list");
        RR_ASSERT(static_cast<std::size_t>(slot.index) < items_.size() &&
                      slots_[static_cast<std::size_t>(slot.index)] == &slot,
                  "a slot of another list");
    }
    static uint64_t& changes() {
        static uint64_t count = 0;
        return count;
    }
    std::vector<T*> items_;
    std::vector<ListSlot*> slots_;
    uint64_t version_ = 0;
};

} // namespace rr
