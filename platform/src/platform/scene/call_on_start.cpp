/*
 * Calls a named operation with a fixed argument on another component, once when this one starts
 * and, with everyEnable, again at later enables. A target that is gone is skipped.
 */
#include "platform/scene/call_on_start.h"

namespace rr {

void CallOnStart::describe(Describe<CallOnStart>& d) {
    d.field("target", &CallOnStart::target);
    d.field("operation", &CallOnStart::operation);
    d.field("argument", &CallOnStart::argument);
    d.field("everyEnable", &CallOnStart::everyEnable);
}
RR_REGISTER_COMPONENT(CallOnStart)

void CallOnStart::onEnable() {
    // Without started(), an enable that comes before start() would make a second call.
    if (everyEnable && started()) call();
}

void CallOnStart::start() {
    call();
}

void CallOnStart::call() {
    if (Component* c = target.get()) c->callOperation(operation, argument);
}

void CallOnStart::validate(std::vector<std::string>& problems) const {
    const Component* c = target.get();
    if (!c)
        problems.push_back("\"target\" names no component");
    else if (!c->type().findOp(operation))
        problems.push_back(c->type().name + " has no operation \"" + operation + "\"");
}

} // namespace rr
