#pragma once
// Button: a UI control bound in scene data to one operation of one component, with a fixed string
// argument (the button's name, by which handlers tell their buttons apart). A click, from a pointer,
// a shortcut or the input script, calls the operation with the argument.
//
// A pointer clicks it by pressing and releasing on it; a shortcut key (a key name as the input
// layer gives it: "1", "Space", "P", "Gamepad A") presses it when the key goes down and clicks it
// when the key comes up, just as a pointer would. While pressed, the Image on its entity is tinted
// with pressedColor, otherwise with normalColor. A button may also answer to actions (Actions in
// input.h: "FireFrontLeft", "Pause"): the key each is bound to now is a shortcut of it, so a new
// binding counts at once. A focusable button also takes the keyboard's and
// gamepad's focus (focus.h); the HUD's buttons, which have shortcuts, are not focusable, so the
// arrows that steer stay the game's.
#include <string>
#include <vector>

#include "platform/render/live_list.h"
#include "platform/scene/describe.h"

namespace rr {

class Button : public ComponentOf<Button> {
    RR_COMPONENT(Button)
  public:
    Ref<Component> target;
    std::string operation;
    std::string argument;
    bool interactable = true;
    bool focusable = true;
    // Where the focus lands when it has to pick a button of what is shown (a panel's main action,
    // such as Play); otherwise it takes the first in reading order.
    bool firstFocus = false;
    std::vector<std::string> shortcuts;
    std::vector<std::string> actions;
    // Clicks as it is pressed (a fire button), not as it is let go.
    bool clickOnPress = false;
    Vec3 normalColor{1, 1, 1};
    Vec3 pressedColor{0.78f, 0.78f, 0.78f};

    ~Button() override;

    // Its shortcut keys now: `shortcuts`, then the keys its actions are bound to.
    std::vector<std::string> shortcutKeys() const;
    // Calls the bound operation; nothing for a button without a binding or not interactable.
    void click();
    // The name a script or shortcut clicks it by: its argument, or its entity's name without one.
    const std::string& boundName() const;
    // Clicked by that name: its bound name, or, bound without an argument, its operation's name.
    bool answersTo(const std::string& name) const;
    // Interactable itself and not below a CanvasGroup that turns interaction off.
    bool isInteractable() const;
    // Held down by a pointer or a shortcut now.
    bool isPressed() const { return presses_.value > 0; }
    // What its Image's colour is multiplied by.
    Vec3 tint() const { return isPressed() ? pressedColor : normalColor; }
    // The input step's record of one pointer or shortcut starting or ending a hold on it.
    void hold(bool down) {
        presses_.value = down ? presses_.value + 1 : (presses_.value > 0 ? presses_.value - 1 : 0);
    }

    // Clicks the first active, interactable button that answers to that name; false if none is active.
    static bool clickByName(Scene& scene, const std::string& name);
    // The enabled buttons of the scene, in the order they were enabled: a scene's input walks its
    // own and never another's (the ad overlay's beside the game's).
    static const std::vector<Button*>& enabledButtons(const Scene& scene) {
        return LiveList<Button>::in(scene);
    }

    void validate(std::vector<std::string>& problems) const override;
    void onEnable() override;
    void onDisable() override;

  private:
    Fresh<int> presses_;
    ListSlot slot_;
};

} // namespace rr
