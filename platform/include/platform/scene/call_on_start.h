#pragma once
// CallOnStart: calls one operation of one component when this component starts (or each time it
// is enabled). Scene data uses it for things a designer would hang on an event, such as starting
// a scenery creator with the scene.
#include <string>
#include <vector>

#include "platform/scene/describe.h"

namespace rr {

class CallOnStart : public ComponentOf<CallOnStart> {
    RR_COMPONENT(CallOnStart)
  public:
    Ref<Component> target;
    std::string operation;
    std::string argument;
    bool everyEnable = false;

    void onEnable() override;
    void start() override;
    void validate(std::vector<std::string>& problems) const override;

  private:
    void call();
};

} // namespace rr
