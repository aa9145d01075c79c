/*
 * Owns the entities and drives their components from awake to removal. attach and instantiate
 * enlist components in the lists that runStarts and the update passes walk, and updateEnabledState
 * compares each component's wanted state with what it was last told. Removal by destroy is
 * deferred: it queues, processRemovals marks, and eraseMarked disables, unlists and frees, in that
 * order. The lists hold raw pointers, so a component must leave all of them before its memory
 * goes.
 */
#include "platform/core/scene.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace rr {

Scene::Scene() = default;

Scene::~Scene() {
    // Everything goes through the disable step, so components let go of what they registered.
    for (auto& e : entities_)
        markRemoval(*e);
    removals_.clear();
    eraseMarked();
}

Entity* Scene::newEntity(std::string entityName, Entity* parent, bool asTemplate) {
    entities_.push_back(std::unique_ptr<Entity>(new Entity(*this, std::move(entityName))));
    Entity* e = entities_.back().get();
    // A child of a template is a template too, so attach keeps its components out of the running
    // lists and updateEnabledState never wakes them. Parentless templates go in their own list,
    // which the searches starting at roots_ do not see.
    e->template_ = asTemplate || (parent && parent->template_);
    e->parent_ = parent;
    if (parent) {
        parent->children_.push_back(e);
    } else if (asTemplate) {
        templates_.push_back(e);
    } else {
        roots_.push_back(e);
    }
    return e;
}

Entity* Scene::createEntity(std::string entityName, Entity* parent) {
    return newEntity(std::move(entityName), parent, false);
}

Entity* Scene::createTemplate(std::string entityName) {
    return newEntity(std::move(entityName), nullptr, true);
}

// Looks at parentless templates only, in order of creation, so the oldest wins when two share a
// name.
Entity* Scene::findTemplate(std::string_view templateName) const {
    for (Entity* t : templates_)
        if (t->name == templateName) return t;
    return nullptr;
}

void Scene::attach(Entity& e, std::unique_ptr<Component> c) {
    c->entity_ = &e;
    Component* raw = c.get();
    e.components_.push_back(std::move(c));
    if (e.template_) return;
    // Enlisting comes first because updateEnabledState may run awake and onEnable at once, and
    // order_ and callbacks_ must be set by then.
    enlist(raw);
    updateEnabledState(*raw);
}

namespace {
// Shared by all scenes. It moves only when an entity's count of such components leaves or returns
// to zero: going from two to one changes nothing.
uint64_t invisibleListenerChanges = 0;
} // namespace

uint64_t Entity::invisibleListenersVersion() {
    return invisibleListenerChanges;
}

void Scene::enlist(Component* c) {
    c->order_ = ++enlisted_;
    live_.push_back(c);
    c->callbacks_ = c->callbacks();
    if ((c->callbacks_ & kHasBecameInvisible) && c->entity_->invisibleListeners_++ == 0)
        ++invisibleListenerChanges;
    // The low three bits of callbacks_ pick the lists. A mask of 5 (binary 101) puts the component
    // in updating_[0] and updating_[2], so it gets update and fixedUpdate but is never visited for
    // lateUpdate.
    for (unsigned phase = 0; phase < 3; ++phase)
        if (c->callbacks_ & (1u << phase)) updating_[phase].push_back(c);
    unstarted_.push_back(c);
}

// Has to cover every list that holds raw component pointers; a new list of that kind must be added
// here, or it would keep pointers to freed components.
template <class Pred> void Scene::unlistIf(Pred pred) {
    std::erase_if(live_, pred);
    for (auto& list : updating_)
        std::erase_if(list, pred);
    std::erase_if(unstarted_, pred);
    std::erase_if(sequenced_, pred);
}

void Scene::listSequenced(Component& c) {
    // Keeps sequenced_ in order of enlistment, whichever component began a sequence first: order 5
    // goes between 3 and 8. There is no check for a component already listed; sequenced_ on the
    // component tells that.
    auto at = std::upper_bound(sequenced_.begin(), sequenced_.end(), c.order_,
                               [](uint64_t order, const Component* x) { return order < x->order_; });
    sequenced_.insert(at, &c);
    c.sequenced_ = true;
}

// Calls only what closes the gap between the wanted state and enabledCalled_, so repeating it with
// nothing changed does nothing. A component marked as removing counts as unwanted, which is how
// removal gets its onDisable.
void Scene::updateEnabledState(Component& c) {
    if (deferActivation_ || c.entity_->template_) return;
    bool shouldBeEnabled = c.enabled_ && !c.removing_ && c.entity_->activeInHierarchy();
    if (shouldBeEnabled && !c.awoken_) {
        // Set before the call, as enabledCalled_ is below, so that a nested updateEnabledState
        // from inside the callback cannot deliver it twice.
        c.awoken_ = true;
        c.awake();
        // awake may have switched things off again.
        shouldBeEnabled = c.enabled_ && !c.removing_ && c.entity_->activeInHierarchy();
    }
    if (shouldBeEnabled && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        ++enables_;
        c.onEnable();
    } else if (!shouldBeEnabled && c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.onDisable();
    }
}

// Wakes an entity's own components before its children's. The snapshots are raw pointers, so
// nothing in the tree may be freed during the walk: destroy only queues, but discard frees at
// once.
void Scene::enableTree(Entity& e) {
    // Components can switch entities on and off from their callbacks; walk a snapshot.
    std::vector<Component*> comps;
    for (auto& c : e.components_)
        comps.push_back(c.get());
    for (Component* c : comps)
        updateEnabledState(*c);
    std::vector<Entity*> kids = e.children_;
    for (Entity* k : kids)
        enableTree(*k);
}

void Scene::activateTree(Entity* root) {
    if (root) enableTree(*root);
}

void Scene::discard(Entity* root) {
    if (!root) return;
    markRemoval(*root);
    eraseMarked();
}

// Copies the tree without running any callback and records a pair of old and new ids for each
// entity and component. Whatever is already being removed is left out, so references to it find no
// pair and stay as they were.
Entity* Scene::cloneTree(const Entity& src, Entity* parent, std::vector<std::pair<ObjectId, ObjectId>>& map) {
    Entity* e = newEntity(src.name, parent, false);
    e->tag = src.tag;
    e->active_ = src.active_;
    e->localPosition_ = src.localPosition_;
    e->localRotation_ = src.localRotation_;
    e->localScale_ = src.localScale_;
    e->touch();
    map.emplace_back(src.id(), e->id());
    for (const auto& c : src.components_) {
        if (c->removing_) continue;
        auto copy = c->clone();
        copy->entity_ = e;
        map.emplace_back(c->id(), copy->id());
        e->components_.push_back(std::move(copy));
    }
    for (const Entity* child : src.children_)
        if (!child->removing_) cloneTree(*child, e, map);
    return e;
}

// The steps must keep this order: copy the whole tree, redirect references, enlist, then enable.
// The first awake can then follow a reference to any part of the copy and never lands in the
// original.
Entity* Scene::instantiate(const Entity& original, Vec3 position, Quat rotation, Entity* parent) {
    std::vector<std::pair<ObjectId, ObjectId>> map;
    Entity* root = cloneTree(original, parent, map);
    if (parent) {
        root->setPosition(position);
        root->setRotation(rotation);
    } else {
        root->localPosition_ = position;
        root->localRotation_ = rotation.normalized();
        root->touch();
    }
    std::unordered_map<uint32_t, ObjectId> byIndex;
    for (auto& [from, to] : map)
        byIndex[from.index] = to;
    IdRemap remap = [&](ObjectId id) {
        auto it = byIndex.find(id.index);
        if (it == byIndex.end()) return id;
        // The lookup goes by slot index alone, so the handle must also still resolve. If a field
        // holds index 7, generation 2, while the source now in slot 7 has generation 3, the handle
        // is stale and stays stale instead of being pointed at the copy.
        return Object::resolve(id) ? it->second : id;
    };
    std::vector<Component*> fresh;
    std::function<void(Entity&)> collect = [&](Entity& e) {
        for (auto& c : e.components_)
            fresh.push_back(c.get());
        for (Entity* k : e.children_)
            collect(*k);
    };
    collect(*root);
    for (Component* c : fresh)
        for (const auto& f : c->type().fields)
            f->remap(*c, remap);
    // fresh was gathered before any callback ran, so a component that an awake adds is enlisted
    // once, by attach, and not again here.
    for (Component* c : fresh)
        enlist(c);
    enableTree(*root);
    return root;
}

Entity* Scene::instantiate(const Entity& original) {
    return instantiate(original, original.localPosition_, original.localRotation_);
}

// The entity stays usable until processRemovals finds the time reached. A negative delay counts as
// zero, and queuing the same entity twice does no harm, because the second mark returns early.
void Scene::destroy(Entity* entity, float delay) {
    if (!entity) return;
    if (entity->template_) {
        logLine("Template " + entity->path() + " cannot be removed from the scene");
        return;
    }
    removals_.push_back({EntityRef(entity), Time::time() + std::max(0.0f, delay)});
}

void Scene::keepAcrossLoads(Entity* entity) {
    if (!entity) return;
    // The mark goes on the root, and unload asks each entity for its root, so keeping one entity
    // keeps the whole tree around it.
    entity->root()->persistent_ = true;
}

namespace {
// The first entity in scene order, parents before children, for which `pick` holds; the search
// stops there. Only for callbacks that change nothing, so the tree needs no snapshot.
template <class Pick> Entity* firstIn(const std::vector<Entity*>& level, Pick& pick) {
    for (Entity* e : level) {
        if (pick(*e)) return e;
        if (Entity* found = firstIn(e->children(), pick)) return found;
    }
    return nullptr;
}
} // namespace

Entity* Scene::findWithTag(std::string_view tag) const {
    auto pick = [&](const Entity& e) { return e.tag == tag && e.activeInHierarchy() && !e.removing_; };
    return firstIn(roots_, pick);
}

std::vector<Entity*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<Entity*> out;
    auto pick = [&](Entity& e) {
        if (e.tag == tag && e.activeInHierarchy() && !e.removing_) out.push_back(&e);
        return false; // every one of them
    };
    firstIn(roots_, pick);
    return out;
}

// A leading slash means a path from a root: "/A/B/C" looks for a root named A, then asks it for
// "B/C", and tries the next root named A if that fails. A root matched by path may be inactive,
// whereas a plain name matches active entities only, at any depth.
Entity* Scene::find(std::string_view nameOrPath) const {
    if (!nameOrPath.empty() && nameOrPath.front() == '/') {
        std::string_view rest = nameOrPath.substr(1);
        size_t slash = rest.find('/');
        std::string_view first = rest.substr(0, slash);
        for (Entity* r : roots_) {
            if (r->name != first || r->removing_) continue;
            if (slash == std::string_view::npos) return r;
            if (Entity* e = r->findChild(rest.substr(slash + 1))) return e;
        }
        return nullptr;
    }
    auto pick = [&](const Entity& e) {
        return e.name == nameOrPath && e.activeInHierarchy() && !e.removing_;
    };
    return firstIn(roots_, pick);
}

Entity* Scene::findKept(std::string_view path) const {
    Entity* e = path.empty() || path.front() != '/' ? nullptr : find(path);
    return e && e->root()->persistent_ ? e : nullptr;
}

// Includes templates and entities marked but not yet erased.
size_t Scene::entityCount() const {
    return entities_.size();
}

// Walks a snapshot of the live components; those added meanwhile wait for the next pass.
#define RR_FOR_EACH_RUNNING(list, call)                                                                      \
    for (size_t i = 0, n = list.size(); i < n; ++i) {                                                        \
        Component* c = list[i];                                                                              \
        if (c->started_ && c->enabledCalled_ && !c->removing_) c->call();                                    \
    }

// updating_ is indexed by the callback's bit: 0 update, 1 late update, 2 fixed update.
void Scene::runFixedUpdates() {
    // The count is fixed before the pass while elements are fetched by index, so a callback may
    // append even if the vector reallocates. The list must not shrink meanwhile.
    RR_FOR_EACH_RUNNING(updating_[2], fixedUpdate)
}
void Scene::runUpdates() {
    RR_FOR_EACH_RUNNING(updating_[0], update)
}
void Scene::runLateUpdates() {
    RR_FOR_EACH_RUNNING(updating_[1], lateUpdate)
}
#undef RR_FOR_EACH_RUNNING

void Scene::runStarts() {
    // The list keeps the components that are switched off too, waiting for their first enable:
    // when the last pass left none enabled and waiting, only an enable since can start one.
    if (startsSettled_ && enables_ == enablesAtSettle_) return;
    const uint64_t enables = enables_; // one during the pass may be behind it: look again then
    // Components created by another's start get theirs in the same pass.
    bool anyStarted = false, anyWaiting = false;
    for (size_t i = 0; i < unstarted_.size(); ++i) {
        Component* c = unstarted_[i];
        if (c->started_ || !c->enabledCalled_) continue;
        if (c->isActiveAndEnabled()) {
            // Set before start runs, so start is called once. The entry stays in the list until
            // the loop ends, which keeps the indexes valid.
            c->started_ = true;
            anyStarted = true;
            c->start();
        } else {
            // It has had onEnable but is not active right now. No further enable need come to
            // raise enables_, so the list must not count as settled.
            anyWaiting = true;
        }
    }
    if (anyStarted) std::erase_if(unstarted_, [](Component* c) { return c->started_; });
    startsSettled_ = !anyWaiting;
    // The count from before the pass is stored: if it began at 4 and a start enabled something,
    // enables_ is 5, the two differ, and the next call walks the list again.
    enablesAtSettle_ = enables;
}

void Scene::schedule(Component& target, std::string_view op, float delay, float interval, bool repeat) {
    // An unknown operation is refused here, so the mistake is logged when the call is scheduled
    // and not when it falls due.
    if (!target.type().findOp(op)) {
        logLine(target.type().name + " has no operation " + std::string(op) + " to call later");
        return;
    }
    calls_.push_back({Ref<Component>(&target), std::string(op), Time::time() + std::max(0.0f, delay),
                      interval, repeat, callOrder_++});
}

void Scene::cancel(const Component& target, std::string_view op) {
    std::erase_if(calls_, [&](const DelayedCall& d) { return d.target.id() == target.id() && d.op == op; });
}

void Scene::cancelAll(const Component& target) {
    std::erase_if(calls_, [&](const DelayedCall& d) { return d.target.id() == target.id(); });
}

bool Scene::isScheduled(const Component& target, std::string_view op) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const DelayedCall& d) { return d.target.id() == target.id() && d.op == op; });
}

void Scene::runScheduled() {
    // The calls that are due now, earliest first; calls they schedule wait for a later frame.
    std::vector<DelayedCall> due;
    // Due calls leave calls_ before any of them runs, since operations may schedule or cancel and
    // so change that vector.
    std::erase_if(calls_, [&](const DelayedCall& d) {
        if (!d.target) return true;
        if (!Time::reached(d.due)) return false;
        due.push_back(d);
        return true;
    });
    std::sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& d : due) {
        Component* c = d.target.get();
        // Checked again because an earlier call in this batch may have removed the target.
        if (!c || c->removing_) continue;
        if (d.repeat) {
            // Counting from the due time keeps the rhythm: due at 10, interval 0.5, run at 10.02
            // gives 10.5. Run as late as 12, it gives 12.0001, so missed repeats are dropped, not
            // made up. Requeuing before the operation runs lets the operation cancel its own
            // repeat.
            double next = d.due + std::max(d.interval, 1e-4f);
            calls_.push_back(
                {d.target, d.op, std::max(next, Time::time() + 1e-4), d.interval, true, callOrder_++});
        }
        c->callOperation(d.op);
    }

    // A snapshot: a sequence may start another component's first one; that waits for the next pass.
    std::vector<Component*> running = sequenced_;
    for (Component* c : running) {
        if (c->sequences_.empty() || c->removing_) continue;
        // Resuming may start further sequences on the same component: index, don't iterate.
        for (size_t k = 0; k < c->sequences_.size(); ++k) {
            if (c->sequences_[k].ready()) {
                // Move it out while it runs so a push_back cannot move the frame under it.
                TimedSequence s = std::move(c->sequences_[k]);
                const uint64_t stops = c->sequenceStops_;
                s.resume();
                // It stopped its component's sequences, itself among them: the list it came from is
                // gone (what it started since waits for the next pass), and it ends here, suspended.
                if (c->sequenceStops_ != stops) break;
                c->sequences_[k] = std::move(s);
            }
        }
        // Finished sequences go only after the loop, because erasing inside it would shift the
        // ones still to be visited.
        std::erase_if(c->sequences_, [](const TimedSequence& s) { return s.done(); });
    }
    std::erase_if(sequenced_, [](Component* c) {
        if (!c->sequences_.empty()) return false;
        // Cleared together with the list entry, so the flag stays true to the list and a later
        // sequence can enter the component again.
        c->sequenced_ = false;
        return true;
    });
}

// Only sets flags down the tree; callbacks and freeing are left to eraseMarked. An entity already
// marked ends the descent.
void Scene::markRemoval(Entity& e) {
    if (e.removing_) return;
    e.removing_ = true;
    anyMarked_ = true;
    for (Entity* k : e.children_)
        markRemoval(*k);
}

void Scene::detachRoot(Entity* e) {
    // The entity leaves the top level but is still owned by entities_.
    std::erase(roots_, e);
}

void Scene::processRemovals() {
    std::vector<Entity*> going;
    std::erase_if(removals_, [&](const PendingRemoval& r) {
        Entity* e = r.entity.get();
        if (!e) return true;
        if (!Time::reached(r.due)) return false;
        going.push_back(e);
        return true;
    });
    // Marking waits until removals_ has been filtered, and an entity already freed was dropped
    // there through its empty handle.
    for (Entity* e : going)
        markRemoval(*e);
    std::erase_if(laterComponentRemovals_, [&](const PendingComponentRemoval& r) {
        Component* c = r.component.get();
        if (!c || c->removing_) return true;
        if (!Time::reached(r.due)) return false;
        c->entity_->removeComponent(c);
        return true;
    });

    std::vector<Component*> comps;
    // Taking the list first means that entries added by an onDisable below wait for the next call
    // and do not disturb these loops.
    comps.swap(componentRemovals_);
    for (Component* c : comps)
        updateEnabledState(*c); // delivers onDisable
    for (Component* c : comps) {
        Entity& owner = *c->entity_;
        // Must precede the erase below, which frees c. Delayed calls need no clearing here: their
        // handle reads empty and runScheduled drops them.
        unlistIf([c](Component* x) { return x == c; });
        if ((c->callbacks_ & kHasBecameInvisible) && --owner.invisibleListeners_ == 0)
            ++invisibleListenerChanges;
        std::erase_if(owner.components_, [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    eraseMarked();
}

void Scene::eraseMarked() {
    if (!anyMarked_) return;
    // Cleared before the callbacks, so a mark made by an onDisable sets it again and is not lost
    // to the next call.
    anyMarked_ = false;
    // The disable step first, for every component still enabled, parents before children.
    for (auto& e : entities_)
        if (e->removing_)
            for (auto& c : e->components_) {
                c->removing_ = true;
                updateEnabledState(*c);
            }
    // A component's onDisable may have marked more; catch those too.
    for (auto& e : entities_)
        if (e->removing_)
            for (auto& c : e->components_)
                if (c->enabledCalled_) {
                    // Called directly, because updateEnabledState would do nothing for a template
                    // or while activation is deferred.
                    c->enabledCalled_ = false;
                    c->onDisable();
                }
    unlistIf([](Component* c) { return c->entity_->removing_; });
    std::erase_if(calls_, [](const DelayedCall& d) { return !d.target || d.target->entity_->removing_; });
    for (auto& e : entities_) {
        if (!e->removing_) continue;
        // Only a surviving parent needs its child list mended; a marked parent is erased along
        // with the child.
        if (e->parent_ && !e->parent_->removing_) std::erase(e->parent_->children_, e.get());
    }
    std::erase_if(roots_, [](Entity* e) { return e->removing_; });
    std::erase_if(templates_, [](Entity* e) { return e->removing_; });
    // Components go before entities, so any handle to either reads empty from here on.
    for (auto& e : entities_)
        if (e->removing_) e->components_.clear();
    std::erase_if(entities_, [](const std::unique_ptr<Entity>& e) { return e->removing_; });
}

void Scene::unload() {
    for (auto& e : entities_) {
        // Templates go even if their root is persistent.
        if (e->root()->persistent_ && !e->template_) continue;
        markRemoval(*e);
    }
    removals_.clear();
    eraseMarked();
}

} // namespace rr
