#pragma once
// PopUp: a panel that stands over the rest of its scene until it is closed (a purchase question, a
// notice with a button). While one is open, the newest open one has the scene's input to itself:
// - a pointer reaches only its widgets; a press anywhere else (the UI behind it, the 3D world, a
//   top bar drawn over it) reaches nothing and is claimed, so no component reads it either;
// - the keyboard's focus moves among its buttons only: it goes to its first button as it opens
//   and back to the button it came from as it closes; shortcuts of buttons behind it are off;
// - the back key is its own: it clicks `cancel` (hides the pop-up when there is none), and that
//   press is claimed, so nothing behind (a panel's back steps, a scene's way out) sees it.
#include "platform/scene/describe.h"

#include "platform/render/live_list.h"

namespace rr {

class Button;

class PopUp : public ComponentOf<PopUp> {
    RR_COMPONENT(PopUp)
  public:
    // The button the back key presses: the pop-up's way out (its "no", "not now" or "OK").
    Ref<Button> cancel;

    ~PopUp() override;
    void onEnable() override;
    void onDisable() override;

    // The pop-up opened last of those open in `scene`, or null.
    static PopUp* topmost(const Scene& scene);
    // Whether `e` is the pop-up's entity or below it.
    bool holds(const Entity& e) const;
    // The back key's work: clicks `cancel`, or hides the pop-up.
    void back();

  private:
    ListSlot slot_;
};

} // namespace rr
