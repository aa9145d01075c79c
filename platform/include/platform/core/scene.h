#pragma once
// Scene: owns the entities of the running scene (and those kept across loads), the templates its
// data declares, the pending DelayedCalls, the removals that are due, and what other subsystems
// keep for this scene alone (the render lists). The main loop (platform/app/game_loop.h) drives it
// phase by phase.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/entity.h"
#include "platform/core/parts.h"

namespace rr {

class Scene {
  public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene's name and build index as loaded (-1 when it was not loaded from the build order).
    std::string name;
    int buildIndex = -1;

    // A new active entity without components, at the top level or below `parent`. Below a
    // template it becomes part of that template.
    Entity* createEntity(std::string name, Entity* parent = nullptr);
    // A new template root: dormant, only ever cloned.
    Entity* createTemplate(std::string name);
    // The template of that name, or nullptr.
    Entity* findTemplate(std::string_view name) const;
    const std::vector<Entity*>& templates() const { return templates_; }

    // Clones an entity tree (a template or a live entity) at a world pose. Handles inside the tree
    // are pointed at the copies. The clone's components awake and are enabled before this returns.
    Entity* instantiate(const Entity& original, Vec3 position, Quat rotation, Entity* parent = nullptr);
    // The same at the original's own pose.
    Entity* instantiate(const Entity& original);

    // Removes the entity and its children at the end of the frame, or after `delay` s of game time.
    void destroy(Entity* entity, float delay = 0.0f);
    // The entity (a top-level one) survives the loading of other scenes.
    void keepAcrossLoads(Entity* entity);

    // The first active entity whose tag is exactly `tag`, in scene order.
    Entity* findWithTag(std::string_view tag) const;
    std::vector<Entity*> findAllWithTag(std::string_view tag) const;
    // "/A/B" is a path from the top level; a plain name finds the first active entity of that name.
    Entity* find(std::string_view nameOrPath) const;
    // The same for a path ("/A/B") that starts at an entity kept across loads; nullptr otherwise.
    Entity* findKept(std::string_view path) const;
    const std::vector<Entity*>& roots() const { return roots_; }
    // Every live (non-template) entity, parents before children, in scene order.
    template <class Fn> void forEachEntity(Fn&& fn) const {
        std::vector<Entity*> roots = roots_; // the callback may add roots; they wait for the next walk
        for (Entity* r : roots)
            walkTree(*r, fn);
    }
    size_t entityCount() const;

    // While deferred, components attached to entities neither awake nor are enabled; the scene
    // loader builds a whole scene so, then activates it tree by tree.
    void setDeferActivation(bool defer) { deferActivation_ = defer; }
    // Awakes and enables the components of a tree built with createEntity (scene loading).
    void activateTree(Entity* root);
    // Removes a tree that was never activated, at once and without callbacks (a failed load).
    void discard(Entity* root);

    // --- main-loop phases ---
    void runFixedUpdates();
    void runStarts();
    void runUpdates();
    // Due DelayedCalls, then TimedSequences whose wait is over.
    void runScheduled();
    void runLateUpdates();
    // Carries out the removals that are due: each component's onDisable, then the component or the
    // entity goes.
    void processRemovals();
    // Removes every entity and template not kept across loads, at once (between frames).
    void unload();

    // --- DelayedCalls (used by Component) ---
    void schedule(Component& target, std::string_view op, float delay, float interval, bool repeat);
    void cancel(const Component& target, std::string_view op);
    void cancelAll(const Component& target);
    bool isScheduled(const Component& target, std::string_view op) const;

    // What another subsystem keeps for this scene alone, of type T (the renderer's lists of the
    // scene's live components), default-made on first use. It goes after the scene's entities, so
    // a component still finds it while it goes.
    template <class T> T& part() {
        const size_t slot = partSlot<T>();
        if (slot >= parts_.size()) parts_.resize(slot + 1);
        if (!parts_[slot]) parts_[slot] = std::make_unique<Holder<T>>();
        return static_cast<Holder<T>&>(*parts_[slot]).value;
    }
    // The same when it has been made, else nullptr: reading makes nothing.
    template <class T> const T* findPart() const {
        const size_t slot = partSlot<T>();
        if (slot >= parts_.size() || !parts_[slot]) return nullptr;
        return &static_cast<const Holder<T>&>(*parts_[slot]).value;
    }

  private:
    friend class Entity;
    friend class Component;
    using Part = parts::Part;
    template <class T> using Holder = parts::Holder<T>;
    template <class T> static size_t partSlot() { return parts::slotOf<Scene, T>(); }
    struct DelayedCall {
        Ref<Component> target;
        std::string op;
        double due;
        float interval;
        bool repeat;
        uint64_t order;
    };
    struct PendingRemoval {
        EntityRef entity;
        double due;
    };
    struct PendingComponentRemoval {
        Ref<Component> component;
        double due;
    };

    Entity* newEntity(std::string name, Entity* parent, bool asTemplate);
    Entity* cloneTree(const Entity& src, Entity* parent, std::vector<std::pair<ObjectId, ObjectId>>& map);
    void attach(Entity& e, std::unique_ptr<Component> c);
    void enlist(Component* c);
    void listSequenced(Component& c);
    template <class Fn> static void walkTree(Entity& e, Fn& fn) {
        fn(e);
        for (Entity* k : e.children_)
            walkTree(*k, fn);
    }
    template <class Pred> void unlistIf(Pred pred);
    void enableTree(Entity& e);
    void updateEnabledState(Component& c);
    void markRemoval(Entity& e);
    void eraseMarked();
    void detachRoot(Entity* e);

    std::vector<std::unique_ptr<Part>> parts_; // by slot; first, so it goes after the entities
    std::vector<std::unique_ptr<Entity>> entities_;
    std::vector<Entity*> roots_;
    std::vector<Entity*> templates_;
    std::vector<Component*> live_;
    // Subsets of live_ in the same order: those with each per-frame callback, and those not yet
    // started, so a frame walks only the components that have something to do.
    std::vector<Component*> updating_[3];
    std::vector<Component*> unstarted_;
    uint64_t enables_ = 0; // onEnables delivered, so runStarts knows when a pass can start none
    uint64_t enablesAtSettle_ = 0;
    bool startsSettled_ = false;
    std::vector<Component*> sequenced_; // those that have started a timed sequence, in live_ order
    uint64_t enlisted_ = 0;
    std::vector<DelayedCall> calls_;
    std::vector<PendingRemoval> removals_;
    std::vector<Component*> componentRemovals_;
    std::vector<PendingComponentRemoval> laterComponentRemovals_;
    uint64_t callOrder_ = 0;
    bool anyMarked_ = false;
    bool deferActivation_ = false;
};

} // namespace rr
