#pragma once
// On each on-screen steering button: reports presses and releases, by the button entity's name,
// through two static notifications that the steering input subscribes to.
#include <string>

#include "platform/core/notification.h"
#include "platform/scene/describe.h"

class OnpointerDown : public rr::ComponentOf<OnpointerDown> {
    RR_COMPONENT(OnpointerDown)
  public:
    // The sender is the button entity's name (nullptr stands for a sender without one); the event
    // arguments are empty.
    static inline rr::Notification<const std::string*> buttonDown;
    static inline rr::Notification<const std::string*> buttonUp;

    // Called by the UI when a pointer presses the control, and when it is released from it.
    void OnPointerDown();
    void OnPointerUp();
};
