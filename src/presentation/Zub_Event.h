#pragma once
// A configurable scene trigger: when a collider enters its trigger volume (and, if so set, when it
// is enabled or disabled) it acts on a target: activates or deactivates an entity, enables a
// component, plays an entity's animation, replaces an entity by a clone of a template, or passes the
// trigger on to every trigger below a target. A countdown sets which trigger fires it.
#include "platform/scene/describe.h"

class Zub_Event : public rr::ComponentOf<Zub_Event> {
    RR_COMPONENT(Zub_Event)
  public:
    enum class Mode { Trigger = 0, Replace = 1, Activate = 2, Enable = 3, Animate = 4, Deactivate = 5 };

    Mode action = Mode::Activate;
    // An entity or a component; empty means this component's own entity.
    rr::Ref<rr::Object> target;
    // The template that Replace clones.
    rr::EntityRef source;
    int32_t triggerCount = 1;
    bool repeatTrigger = false;
    bool RunAtOnEnable = false;
    bool RunAtDisable = false;

    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(rr::Collider& other) override;
    void DoActivateTrigger();

  private:
    void act();
    // Set while this trigger acts, so a Trigger chain that reaches itself ends instead of recursing.
    rr::Fresh<bool> acting_;
};
