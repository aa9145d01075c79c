#pragma once
// The immediate-mode GUI pass: components that draw a few things of their own each frame (the ads
// splash, a developer overlay) register a callback; the render step runs every callback after the
// canvases, and what they draw (in screen pixels, origin top-left, unscaled) goes on top.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_layout.h"

namespace rr {

class ImmediateGui {
  public:
    using Callback = std::function<void()>;

    // Runs `callback` in every pass while `owner` lives and is active and enabled; a second add for
    // the same owner replaces the first.
    static void add(Ref<Component> owner, Callback callback);
    static void remove(const Component* owner);

    // Starts a pass for a screen of that size and runs the callbacks in the order they were added.
    static void run(int screenWidth, int screenHeight);
    // The screen of the pass running now (or last run).
    static int screenWidth();
    static int screenHeight();

    // --- for callbacks ---
    // Text in `rect`, outlined so it reads over anything; `fontSize` in screen pixels.
    static void label(const Rect& rect, std::string_view text, float fontSize = 24, Vec3 color = {1, 1, 1},
                      TextAlignment alignment = TextAlignment::left,
                      TextVerticalAlignment vertical = TextVerticalAlignment::top);
    static void box(const Rect& rect, Vec3 color = {0, 0, 0}, float alpha = 0.6f);

    // What the last pass drew, in order, for the renderer.
    struct Command {
        enum Kind { Box, Label } kind = Box;
        Rect rect;
        Vec3 color;
        float alpha = 1;
        std::string text;
        float fontSize = 0;
        TextAlignment alignment = TextAlignment::left;
        TextVerticalAlignment vertical = TextVerticalAlignment::top;
    };
    static const std::vector<Command>& commands();
    // Forgets every callback and command (between tests).
    static void reset();
};

} // namespace rr
