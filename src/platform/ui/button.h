#pragma once
// Button: a UI control bound in scene data to one operation of one component, with a fixed string
// argument (the button's name, by which handlers tell their buttons apart). A click, from a pointer,
// a shortcut or the input script, calls the operation with the argument.
#include <string>
#include <vector>

#include "platform/scene/describe.h"

namespace rr {

class Button : public ComponentOf<Button> {
    RR_COMPONENT(Button)
  public:
    Ref<Component> target;
    std::string operation;
    std::string argument;
    bool interactable = true;

    // Calls the bound operation; nothing for a button without a binding or not interactable.
    void click();
    // The name a script or shortcut clicks it by: its argument, or its entity's name without one.
    const std::string& boundName() const;

    // Clicks the first active, interactable button bound with that name; false if none is active.
    static bool clickByName(Scene& scene, const std::string& name);

    void validate(std::vector<std::string>& problems) const override;
};

} // namespace rr
