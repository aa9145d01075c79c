#pragma once
// The UI as the main loop drives it. At start (any run that draws): Ui::init loads the fonts.
// Every frame, in the input step after the backend has polled: Ui::processInput delivers this
// frame's pointer presses and releases, the keyboard's and gamepad's focus keys (focus.h) and the
// buttons' shortcut keys. The render step then draws with UiRenderer (ui_renderer.h). After a scene
// load the main loop calls Ui::sceneLoaded: the new scene starts with no focus.
//
// Pointers: a press reaches the control under it, the front-most widget that catches pointers
// (later siblings are in front, a CanvasGroup may let pointers through) or the nearest one above it
// that is a control: an entity with a Button, or with a component that declares an operation
// "OnPointerDown" or "OnPointerUp" (each such component gets OnPointerDown on the press and
// OnPointerUp on the release). Each pointer holds its own control, so one finger steers while
// another fires. A release always goes to the control the pointer pressed, wherever it happens, so
// nothing stays held; it clicks that control's Button only over the same control. A control that
// goes inactive while held is released at once, without a click.
//
// One press, one receiver: a press the UI catches (a control, or any widget that catches pointers)
// is claimed (input.h), so no component reading the raw mouse sees it, and it taps no world
// (world_tap.h). While a pop-up is open (pop_up.h), only its own widgets are reached: a press
// anywhere else is claimed and reaches nothing, shortcuts of buttons behind it are off, and the back
// key is the pop-up's (and claimed).
#include <string>

#include "platform/core/scene.h"
#include "platform/ui/font.h"

namespace rr {

class Ui {
  public:
    // Loads the fonts (fontconfig finds options.family, FreeType reads it). Fails with the reason
    // when there is no font at all; a missing family falls back to another with one log line. Once
    // loaded, later calls succeed at once.
    static Status init(const FontOptions& options = {});
    // Starts what init() with the default options does on a thread of its own, for init() to take
    // over: a window's start has it ready by the time the renderer asks. Reads the fonts through
    // the current assets, which must stay as they are until init().
    static void loadFontsAhead();
    // Waits for fonts loaded ahead that init() did not take, and frees them (before the assets go).
    static void dropFontsAhead();
    static bool initialized();
    // Frees the fonts.
    static void shutdown();

    // The input step's UI part: this frame's pointer events in order, then the focus keys, then
    // shortcut keys (a key the focus used as it went down presses no shortcut).
    static void processInput(Scene& scene);
    static void sceneLoaded();

    // The front-most widget at a screen point (pixels, origin top-left) that catches pointers, or null.
    static Entity* raycast(const Scene& scene, float x, float y);
    // The control a press at that point reaches, or null (a press on nothing, or on a control a
    // CanvasGroup or its Button makes not interactable).
    static Entity* controlAt(const Scene& scene, float x, float y);

    // Releases every held control without a click (its handlers hear the release): an ad that
    // covers the screen takes the input from the game, and gives it back with nothing held.
    static void releaseAll();

    // Forgets every held control without releasing it, and the focus (between tests, or after a
    // scene is gone).
    static void reset();
};

} // namespace rr
