#include "platform/core/object.h"

#include <vector>

#include "platform/core/check.h"

namespace rr {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct Table {
    std::vector<Slot> slots{1}; // slot 0 is never handed out
    std::vector<uint32_t> free;

    ObjectId add(Object* o) {
        uint32_t index;
        if (!free.empty()) {
            index = free.back();
            free.pop_back();
        } else {
            index = static_cast<uint32_t>(slots.size());
            slots.emplace_back();
        }
        slots[index].object = o;
        return {index, slots[index].generation};
    }
    void remove(ObjectId id) {
        // Only an object's own destructor removes its id, once: anything else is a bug here.
        RR_ASSERT(id.index > 0 && id.index < slots.size(), "an id from no slot of the table");
        Slot& s = slots[id.index];
        RR_ASSERT(s.object && s.generation == id.generation, "an id removed twice");
        s.object = nullptr;
        ++s.generation;
        free.push_back(id.index);
    }
};
// The process's, not an engine's: the game's static fields (its scene singletons) hold handles
// from one run into the next, and those must read empty then, never name an object of the next
// run that took the same slot.
Table& table() {
    static Table t;
    return t;
}
} // namespace

Object::Object() : id_(table().add(this)) {}
Object::Object(const Object&) : id_(table().add(this)) {}
Object::~Object() {
    table().remove(id_);
}

Object* Object::resolve(ObjectId id) {
    auto& t = table();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

} // namespace rr
