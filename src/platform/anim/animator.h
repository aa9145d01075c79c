#pragma once
// Animator: an animation controller's parameters, bools and triggers set by name. The states and
// clips they drive are scene data; a trigger stays set until a transition consumes it.
#include <map>
#include <string>

#include "platform/scene/describe.h"

namespace rr {

class Animator : public ComponentOf<Animator> {
    RR_COMPONENT(Animator)
  public:
    void setBool(const std::string& name, bool value) { bools_.value[name] = value; }
    bool getBool(const std::string& name) const;
    void setTrigger(const std::string& name) { ++triggers_.value[name]; }
    void resetTrigger(const std::string& name) { triggers_.value.erase(name); }
    // How often the trigger was set and not yet consumed.
    int triggerCount(const std::string& name) const;

  private:
    Fresh<std::map<std::string, bool>> bools_;
    Fresh<std::map<std::string, int>> triggers_;
};

} // namespace rr
