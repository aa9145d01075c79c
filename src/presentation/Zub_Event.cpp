#include "presentation/Zub_Event.h"

#include "platform/anim/legacy_animation.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

using namespace rr;

void Zub_Event::describe(Describe<Zub_Event>& d) {
    d.enumField("action", &Zub_Event::action,
                {"Trigger", "Replace", "Activate", "Enable", "Animate", "Deactivate"});
    d.field("target", &Zub_Event::target);
    d.field("source", &Zub_Event::source);
    d.field("triggerCount", &Zub_Event::triggerCount);
    d.field("repeatTrigger", &Zub_Event::repeatTrigger);
    d.field("RunAtOnEnable", &Zub_Event::RunAtOnEnable);
    d.field("RunAtDisable", &Zub_Event::RunAtDisable);
    d.op("DoActivateTrigger", &Zub_Event::DoActivateTrigger);
}
RR_REGISTER_COMPONENT(Zub_Event)

namespace {

// Every component at or below `e` that has the operation runs it; returns how many did.
int sendToTree(Entity& e, std::string_view op) {
    int receivers = 0;
    // Copied first: an operation may add or remove components on the way.
    std::vector<Ref<Component>> comps;
    for (const auto& c : e.components())
        if (c->type().findOp(op)) comps.emplace_back(c.get());
    for (const auto& c : comps)
        if (Component* p = c.get()) {
            p->callOperation(op);
            ++receivers;
        }
    std::vector<EntityRef> children(e.children().begin(), e.children().end());
    for (const EntityRef& child : children)
        if (Entity* k = child.get()) receivers += sendToTree(*k, op);
    return receivers;
}

} // namespace

void Zub_Event::onEnable() {
    if (RunAtOnEnable) DoActivateTrigger();
}

void Zub_Event::onDisable() {
    // A scene being unloaded disables everything on its way out; that is no trigger.
    if (RunAtDisable && !entity().isPendingRemoval()) DoActivateTrigger();
}

void Zub_Event::onTriggerEnter(Collider&) {
    DoActivateTrigger();
}

void Zub_Event::DoActivateTrigger() {
    --triggerCount;
    if (triggerCount != 0 && !repeatTrigger) return;
    if (acting_.value) return;
    acting_.value = true;
    act();
    acting_.value = false;
}

void Zub_Event::act() {
    // Never set means its own entity; set but removed since means nothing is left to act on (not
    // this trigger's own entity, which a Replace or Deactivate meant for the other would hit).
    if (target.id() != ObjectId{} && !target) return;
    Object* o = target ? target.get() : &entity();
    Component* targetComponent = dynamic_cast<Component*>(o);
    Entity* targetEntity = targetComponent ? &targetComponent->entity() : dynamic_cast<Entity*>(o);
    switch (action) {
    case Mode::Trigger:
        if (targetEntity && sendToTree(*targetEntity, "DoActivateTrigger") == 0)
            logLine("Zub_Event on " + entity().path() + ": nothing below " + targetEntity->path() +
                    " receives DoActivateTrigger");
        break;
    case Mode::Replace:
        if (targetEntity && source) {
            scene().instantiate(*source, targetEntity->position(), targetEntity->rotation());
            scene().destroy(targetEntity);
        }
        break;
    case Mode::Activate:
        if (targetEntity) targetEntity->setActive(true);
        break;
    case Mode::Enable:
        if (targetComponent) targetComponent->setEnabled(true);
        break;
    case Mode::Animate:
        if (targetEntity)
            if (auto* anim = targetEntity->getComponent<LegacyAnimation>()) anim->play();
        break;
    case Mode::Deactivate:
        if (targetEntity) targetEntity->setActive(false);
        break;
    }
}
