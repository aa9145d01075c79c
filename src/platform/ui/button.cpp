/*
 * Turns a click into a call of a named operation on another component. The binding is plain scene
 * data, so click resolves the target and looks the operation up by name each time it runs.
 * clickByName reaches the same path by searching the scene for a usable button, and validate
 * checks the binding against the operations of the target's type.
 */
#include "platform/ui/button.h"

#include "platform/core/scene.h"

namespace rr {

void Button::describe(Describe<Button>& d) {
    d.field("target", &Button::target);
    d.field("operation", &Button::operation);
    d.field("argument", &Button::argument);
    d.field("interactable", &Button::interactable);
}
RR_REGISTER_COMPONENT(Button)

void Button::click() {
    if (!interactable || operation.empty()) return;
    if (Component* c = target.get()) c->callOperation(operation, argument);
}

const std::string& Button::boundName() const {
    return argument.empty() ? entity().name : argument;
}

bool Button::clickByName(Scene& scene, const std::string& name) {
    Button* found = nullptr;
    scene.forEachEntity([&](Entity& e) {
        // The returns below leave only the lambda, not the walk, so this test is what keeps the
        // first match.
        if (found || !e.activeInHierarchy()) return;
        for (const auto& c : e.components())
            if (auto* b = dynamic_cast<Button*>(c.get());
                b && b->isActiveAndEnabled() && b->interactable && b->boundName() == name) {
                found = b;
                return;
            }
    });
    if (!found) return false;
    // Clicked only after the walk has ended, since the operation may change the entities being
    // walked.
    found->click();
    return true;
}

void Button::validate(std::vector<std::string>& problems) const {
    if (operation.empty()) return;
    const Component* c = target.get();
    if (!c) {
        problems.push_back("operation \"" + operation + "\" is bound but \"target\" names no component");
        return;
    }
    const OpInfo* op = c->type().findOp(operation);
    if (!op) problems.push_back(c->type().name + " has no operation \"" + operation + "\"");
}

} // namespace rr
