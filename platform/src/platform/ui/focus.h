#pragma once
// Keyboard and gamepad focus: at most one focused Button, moved by the arrows and the gamepad's pad
// (to the nearest button that way, by the buttons' screen rects) and by Tab / Shift+Tab (reading
// order, wrapping), and pressed by Return, Keypad Enter, Space and "Gamepad A". A navigation key
// held down moves again after 0.4 s, then every 0.1 s.
//
// Who calls what: Ui::processInput calls Focus::step once a frame, after the pointer events and
// before the shortcut keys, and holds and releases the presses it reports as a shortcut's; the
// renderer draws a ring around Focus::ring(scene); Ui::sceneLoaded (the main loop, after a load)
// and Ui::reset call Focus::reset.
//
// A button can take the focus while it is focusable, active, enabled and interactable (no
// CanvasGroup above turns interaction off), laid out with an area in a root canvas of the scene,
// and reachable: a press at its centre would reach it, so nothing in front hides it.
//
// The ring shows once a focus key is used and hides again at any pointer press or mouse move.
// While it is hidden, a focus key only shows it (on the focused button, or the first one), so
// nothing moves or is pressed unseen; and a key that is a shortcut of a shown button is left to
// that shortcut. With no button that can take the focus, the keys are not the UI's at all. When
// the focused button can no longer take the focus, the first one that can (top-left first) gets it.
//
// While a pop-up is open (pop_up.h) only its buttons can take the focus (nothing behind it is
// reachable): as it opens the focus goes to its first button, and as it closes it goes back to the
// button it had before, where that one can still take it.
#include <string>
#include <vector>

#include "platform/core/scene.h"

namespace rr {

class Button;

class Focus {
  public:
    // What this frame's keys asked of the focus.
    struct Step {
        Button* press = nullptr; // the focused button a press key went down on
        std::string pressKey;
        // Keys (as Input::canonicalKey names them) whose going down the focus used this frame: no
        // shortcut may react to them too.
        std::vector<std::string> taken;
    };
    static Step step(Scene& scene);

    static Button* current();
    // The button to draw the ring around in `scene`, or null while the ring is hidden.
    static const Button* ring(const Scene& scene);
    // Gives `button` the focus without showing the ring (a pointer pressed it; a menu opening on a
    // chosen button). One that cannot take the focus gives it to the first that can at the next step.
    static void set(Button* button);
    // The buttons that can take the focus now, in reading order.
    static std::vector<Button*> focusable(const Scene& scene);
    // No focus and no ring.
    static void reset();
};

} // namespace rr
