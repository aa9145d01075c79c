/*
 * Passes a button's presses and releases on to the static notifications, sending a pointer to the
 * entity's own name rather than a copy, and only while something is subscribed.
 */
#include "gameplay/OnpointerDown.h"

#include "platform/core/entity.h"

using namespace rr;

void OnpointerDown::describe(Describe<OnpointerDown>& d) {
    d.staticState(&OnpointerDown::buttonDown);
    d.staticState(&OnpointerDown::buttonUp);
    d.op("OnPointerDown", &OnpointerDown::OnPointerDown);
    d.op("OnPointerUp", &OnpointerDown::OnPointerUp);
}
RR_REGISTER_COMPONENT(OnpointerDown)

void OnpointerDown::OnPointerDown() {
    if (buttonDown.hasSubscribers()) buttonDown.raise(&entity().name);
}

void OnpointerDown::OnPointerUp() {
    if (buttonUp.hasSubscribers()) buttonUp.raise(&entity().name);
}
