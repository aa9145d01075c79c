#pragma once
// Component: a behaviour attached to an entity. The platform calls it at fixed moments, in the
// order the main loop documents (platform/app/game_loop.h):
//   awake        when it is created (its entity active), before anything else
//   onEnable     each time it becomes enabled and its entity active in the scene
//   onDisable    each time that stops being so, and just before it is removed
//   start        once, before its first frame step
//   fixedUpdate  every physics step (0.02 s of game time)
//   update       every frame;  lateUpdate  after every frame step
//   onCollisionEnter / onCollisionExit   a contact of its entity's collider begins / ends
//   onTriggerEnter   another collider enters a trigger volume of its entity (or the reverse)
//   onMouseDown      the player taps its entity's collider
//   onBecameInvisible  no camera sees its entity's renderer any more
// and UI buttons call its bindable operations by name (see TypeInfo).
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"
#include "platform/core/type_info.h"

namespace rr {

class Entity;
class Collider;
class Scene;

// One contact point of a collision.
struct ContactPoint {
    Vec3 point;
    Vec3 normal; // points from the other collider towards this one
};

// What a contact callback receives.
struct Collision {
    Collider* collider = nullptr; // the other collider
    Entity* entity = nullptr;     // the other collider's entity
    std::vector<ContactPoint> contacts;
    Vec3 relativeVelocity;
};

// Which callbacks a class overrides; the loop only walks the components that have one.
enum CallbackBits : unsigned {
    kHasUpdate = 1u << 0,
    kHasLateUpdate = 1u << 1,
    kHasFixedUpdate = 1u << 2,
    kHasBecameInvisible = 1u << 3,
};

class Component : public Object {
  public:
    Component() = default;
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    // Only once it is on an entity: a component is made, then added (Entity::addComponent).
    Entity& entity() const {
        RR_ASSERT(entity_, "a component's entity read before the component was added to one");
        return *entity_;
    }
    Scene& scene() const;
    bool enabled() const { return enabled_; }
    // Enabling or disabling calls onEnable/onDisable when the entity is active in the scene.
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    virtual const TypeInfo& type() const = 0;
    virtual unsigned callbacks() const = 0;
    // A fresh copy with the same field values, not yet attached to any entity.
    virtual std::unique_ptr<Component> clone() const = 0;

    // Checks made when scene data is loaded, beyond the fields' own types: each problem found is
    // one line (the loader adds the file and place).
    virtual void validate(std::vector<std::string>& /*problems*/) const {}

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onMouseDown() {}
    virtual void onBecameInvisible() {}

    // DelayedCalls: the operation named `op` (its declared name) after `delay` seconds of game
    // time, and, for invokeRepeating, every `interval` seconds after that.
    void invoke(std::string_view op, float delay);
    void invokeRepeating(std::string_view op, float delay, float interval);
    // Cancels every pending call of that name on this component.
    void cancelInvoke(std::string_view op);
    void cancelAllInvokes();
    bool isInvoking(std::string_view op) const;

    // Starts a TimedSequence: it runs now up to its first wait, then the loop resumes it.
    void startSequence(TimedSequence sequence);
    void stopAllSequences();

    // Calls a bindable operation by its declared name; false (with a log line) if there is none.
    bool callOperation(std::string_view op, std::string_view argument = {});

  private:
    friend class Entity;
    friend class Scene;
    Entity* entity_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // onEnable delivered, onDisable not yet
    bool removing_ = false;
    unsigned callbacks_ = 0; // callbacks(), read once when the scene takes the component in
    uint64_t order_ = 0;     // when the scene took it in: the order every walk of the scene keeps
    bool sequenced_ = false; // listed among the scene's components with timed sequences
    std::vector<TimedSequence> sequences_;
    uint64_t sequenceStops_ = 0; // stopAllSequences calls: the loop sees one made from inside a sequence
};

// Base of every concrete component: fills in type(), clone() and callbacks() from the class.
// The class declares `static void describe(Describe<T>&)` (scene/describe.h) and its
// static `TypeInfo` is made from that on first use. `Base` is Component or an abstract component
// class between them (Collider).
template <class T, class Base = Component> class ComponentOf : public Base {
  public:
    const TypeInfo& type() const override { return T::typeInfo(); }
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
    unsigned callbacks() const override {
        // &T::update names Component::update exactly when no class on the way overrides it.
        unsigned bits = 0;
        if (!std::is_same_v<decltype(&T::update), void (Component::*)()>) bits |= kHasUpdate;
        if (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) bits |= kHasLateUpdate;
        if (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) bits |= kHasFixedUpdate;
        if (!std::is_same_v<decltype(&T::onBecameInvisible), void (Component::*)()>)
            bits |= kHasBecameInvisible;
        return bits;
    }
};

// Run-time state that a copy out of a template must not share: copying gives a default value.
template <class T> struct Fresh {
    T value{};
    Fresh() = default;
    Fresh(const Fresh&) {}
    Fresh& operator=(const Fresh&) { return *this; }
    T* operator->() { return &value; }
    const T* operator->() const { return &value; }
};

} // namespace rr
