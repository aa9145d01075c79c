/*
 * Holds the tree of entities: poses, active state, parent links, lookup by path and the handing of
 * components to the scene. Only local poses are set; a world pose is worked out from the parent's
 * on demand and cached under a version number. Code that changes a local pose or a parent must
 * call touch(), or entities below go on using stale caches. Changes of active state and component
 * removals are passed to the scene.
 */
#include "platform/core/entity.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace rr {

bool Entity::activeInHierarchy() const {
    if (template_) return false;
    for (const Entity* e = this; e; e = e->parent_)
        if (!e->active_) return false;
    return true;
}

void Entity::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    scene_->enableTree(*this);
}

const WorldPose& Entity::worldPose() const {
    if (!parent_) {
        if (!world_.valid || world_.version != poseVersion_)
            world_ = {true, poseVersion_, {localPosition_, localRotation_, localScale_}};
        return world_.pose;
    }
    const Entity& parent = *parent_;
    const WorldPose& up = parent.worldPose();
    // The call above has just refreshed the parent's version, so this is the highest on the chain.
    // With 7 here and 9 on the parent, a pose cached under 7 is worked out anew and kept under 9.
    uint64_t version = std::max(poseVersion_, parent.world_.version);
    if (world_.valid && world_.version == version) return world_.pose;
    world_.valid = true;
    world_.version = version;
    world_.pose.position = up.position + up.rotation * rr::scale(up.scale, localPosition_);
    world_.pose.rotation = (up.rotation * localRotation_).normalized();
    world_.pose.scale = rr::scale(up.scale, localScale_);
    return world_.pose;
}

Vec3 Entity::transformPoint(Vec3 local) const {
    const WorldPose& w = worldPose();
    return w.position + w.rotation * rr::scale(w.scale, local);
}

Vec3 Entity::inverseTransformPoint(Vec3 world) const {
    const WorldPose& w = worldPose();
    Vec3 d = w.rotation.conjugate() * (world - w.position);
    Vec3 s = w.scale;
    // Undoes position, rotation and scale in turn: without rotation, a parent at x 10 with scale 2
    // turns world x 16 into 3. An axis with zero scale cannot be undone and gives 0.
    return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

void Entity::setPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
    touch();
}

void Entity::setRotation(Quat world) {
    localRotation_ = parent_ ? (parent_->rotation().conjugate() * world).normalized() : world.normalized();
    touch();
}

namespace {
// One counter for every entity: a change anywhere gets a number above all earlier ones, so the
// highest number along an entity's chain of parents tells whether anything on it moved.
struct PoseClock {
    uint64_t now = 0;
};
} // namespace

void Entity::touch() {
    poseVersion_ = ++Engine::current().part<PoseClock>().now;
}

uint64_t Entity::poseVersion() const {
    uint64_t v = 0;
    for (const Entity* e = this; e; e = e->parent_)
        v = std::max(v, e->poseVersion_);
    return v;
}

void Entity::setParent(Entity* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // Walking up from the new parent finds this entity if the move would close a loop, which would
    // make every walk to the root endless.
    for (Entity* p = parent; p; p = p->parent_)
        if (p == this) {
            logLine("Entity " + path() + " cannot become a child of its own descendant");
            return;
        }
    // The pose and active state must be read before the links change, since all three depend on
    // the old parents.
    Vec3 pos = position();
    Quat rot = rotation();
    bool wasActive = activeInHierarchy();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else {
        scene_->detachRoot(this);
    }
    parent_ = parent;
    // The fresh number outdates the cached world pose even when the new parent's chain has older
    // numbers than the old one.
    touch();
    if (parent_) {
        parent_->children_.push_back(this);
    } else {
        scene_->roots_.push_back(this);
    }
    // Only position and rotation are kept; the world scale follows the new parent.
    if (keepWorldPose) {
        setPosition(pos);
        setRotation(rot);
    }
    if (wasActive != activeInHierarchy()) scene_->enableTree(*this);
}

Entity* Entity::root() {
    Entity* e = this;
    while (e->parent_)
        e = e->parent_;
    return e;
}

// Walks one part at a time from this entity, so an empty path gives the entity itself. Empty parts
// and "." are skipped, ".." climbs and gives null above the root, and among children of the same
// name the first not being removed wins.
Entity* Entity::findChild(std::string_view path) const {
    const Entity* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            cur = cur->parent_;
            if (!cur) return nullptr;
            continue;
        }
        const Entity* next = nullptr;
        for (const Entity* c : cur->children_)
            if (c->name == part && !c->removing_) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Entity*>(cur);
}

std::string Entity::path() const {
    // A root "a" with child "b" gives "/a/b", or "#a/b" when they are templates.
    std::string p = parent_ ? parent_->path() : std::string(template_ ? "#" : "");
    if (template_ && !parent_) return p + name;
    return p + "/" + name;
}

Component* Entity::addComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    scene_->attach(*this, std::move(c));
    return raw;
}

void Entity::removeComponent(Component* c, float delay) {
    if (!c || &c->entity() != this || c->removing_) return;
    if (delay > 0) {
        // Until then it goes on as before; its entity's own removal may come first.
        scene_->laterComponentRemovals_.push_back({Ref<Component>(c), Time::time() + delay});
        return;
    }
    // The mark makes isActiveAndEnabled() false at once and a second removal a no-op, while the
    // component itself waits in the scene's queue.
    c->removing_ = true;
    scene_->componentRemovals_.push_back(c);
}

} // namespace rr
