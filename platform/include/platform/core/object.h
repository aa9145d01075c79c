#pragma once
// Handles. Everything that can be removed (entities, components) is an Object with an id made of
// a slot index and a generation; a handle resolves through the slot table and reads empty once its
// target is gone, even after the slot has been reused. Index 0 is reserved so a zeroed id means none.
#include <cstdint>
#include <type_traits>

#include "platform/core/check.h"

namespace rr {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr explicit operator bool() const { return index != 0; }
};

class Object {
  public:
    Object();
    // A copy is a new object with an id of its own.
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();
    ObjectId id() const { return id_; }

    // The live object behind an id, or nullptr once it has been destroyed.
    static Object* resolve(ObjectId id);

  private:
    ObjectId id_;
};

// A typed handle. Only ever made from a live T (or checked with dynamic_cast), so resolving it
// needs no cast check.
template <class T> class Ref {
  public:
    constexpr Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : id_(other.id()) {}

    // A handle from an id whose target may be of another type: empty unless it is a T.
    static Ref fromId(ObjectId id) { return Ref(dynamic_cast<T*>(Object::resolve(id))); }

    T* get() const { return id_ ? static_cast<T*>(Object::resolve(id_)) : nullptr; }
    // A member through an empty handle is the caller's mistake: test the handle, or use get().
    T* operator->() const { return live(); }
    T& operator*() const { return *live(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { id_ = {}; }

  private:
    ObjectId id_;
    T* live() const {
        T* t = get();
        RR_ASSERT(t, id_ ? "a handle used after its object was destroyed" : "an empty handle used");
        return t;
    }
};

} // namespace rr
