#pragma once
// Entity: a node of the scene with a name, a tag, an active flag, a pose (position, rotation and
// scale relative to its parent) and the components attached to it. The Scene owns every entity;
// everything else holds an EntityRef.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace rr {

class Scene;

// Where an entity is in the world: its parents' poses composed with its own.
struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
};

class Entity : public Object {
  public:
    std::string name;
    std::string tag;

    Scene& scene() const { return *scene_; }
    // Its own flag; an entity shows only while it and all its ancestors are active.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    // Activating or deactivating enables or disables the components of it and its children.
    void setActive(bool active);
    // A template stored in scene data: never active in the scene, only cloned.
    bool isTemplate() const { return template_; }
    bool isPendingRemoval() const { return removing_; }

    // --- pose ---
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        touch();
    }
    void setLocalRotation(Quat q) {
        localRotation_ = q.normalized();
        touch();
    }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        touch();
    }
    // The world pose is kept between frames and worked out again only when the entity or one of
    // its ancestors has moved since, one composition per level that changed.
    const WorldPose& worldPose() const;
    Vec3 position() const { return worldPose().position; }
    Quat rotation() const { return worldPose().rotation; }
    Vec3 lossyScale() const { return worldPose().scale; }
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    // Moves along the entity's own axes.
    void translateLocal(Vec3 delta) { setPosition(position() + rotation() * delta); }
    // Turns about its own axes by Euler angles in degrees.
    void rotateLocal(Vec3 eulerDeg) { setLocalRotation(localRotation_ * Quat::euler(eulerDeg)); }
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    // Rises whenever the world pose of this entity may have changed (its own pose, or an
    // ancestor's, or its parent): a cheap key for caches of anything derived from the world pose.
    uint64_t poseVersion() const;

    // --- hierarchy ---
    Entity* parent() const { return parent_; }
    const std::vector<Entity*>& children() const { return children_; }
    // Re-parents; with keepWorldPose the entity stays where it is in the world.
    void setParent(Entity* parent, bool keepWorldPose = true);
    Entity* root();
    // A child by name, or a path of names separated by '/', below this entity.
    Entity* findChild(std::string_view path) const;
    // "/Root/Child/..." from the scene's top level.
    std::string path() const;

    // --- components ---
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T> T* getComponent() const {
        for (const auto& c : components_) {
            if (c->removing_) continue;
            // A final class has no subclasses, so its type record alone decides (physics asks for
            // a collider's rigidbody every step, and a cast per component adds up).
            if constexpr (std::is_final_v<T>) {
                if (&c->type() == &T::typeInfo()) return static_cast<T*>(c.get());
            } else if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> T* getComponentInChildren() const;
    template <class T> T* getComponentInParent() const;
    template <class T> void getComponentsInChildren(std::vector<T*>& out) const;
    // Attaches a component; it awakes and is enabled at once when the entity is active.
    template <class T> T* addComponent() { return static_cast<T*>(addComponent(std::make_unique<T>())); }
    Component* addComponent(std::unique_ptr<Component> c);
    // Removes the component (not its entity) at the end of the frame, or at the end of the first
    // frame `delay` s of game time later: its onDisable first, then handles to it read empty.
    void removeComponent(Component* c, float delay = 0.0f);
    // Whether a component of its own (enabled or not) overrides onBecameInvisible.
    bool listensForInvisible() const { return invisibleListeners_ > 0; }
    // Changes whenever some entity gains its first onBecameInvisible listener or loses its last.
    static uint64_t invisibleListenersVersion();

  private:
    friend class Scene;
    friend class Component;
    Entity(Scene& scene, std::string name_) : name(std::move(name_)), scene_(&scene) {}

    Scene* scene_;
    int invisibleListeners_ = 0;
    Entity* parent_ = nullptr;
    std::vector<Entity*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    bool active_ = true;
    bool template_ = false;
    bool removing_ = false;
    bool persistent_ = false;
    uint64_t poseVersion_ = 0;
    struct WorldPoseCache {
        bool valid = false;
        uint64_t version = 0; // the chain's pose version it was worked out at
        WorldPose pose;
    };
    mutable WorldPoseCache world_;
    void touch();
};

using EntityRef = Ref<Entity>;

// Shows or hides the entity a handle points at; nothing for an empty handle (a panel the scene
// data left out, or one already gone).
inline void setActive(const EntityRef& e, bool on) {
    if (Entity* p = e.get()) p->setActive(on);
}

template <class T> T* Entity::getComponentInChildren() const {
    if (T* t = getComponent<T>()) return t;
    for (Entity* c : children_)
        if (T* t = c->getComponentInChildren<T>()) return t;
    return nullptr;
}

template <class T> T* Entity::getComponentInParent() const {
    for (const Entity* e = this; e; e = e->parent_)
        if (T* t = e->getComponent<T>()) return t;
    return nullptr;
}

template <class T> void Entity::getComponentsInChildren(std::vector<T*>& out) const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !t->removing_) out.push_back(t);
    for (Entity* c : children_)
        c->getComponentsInChildren(out);
}

} // namespace rr
