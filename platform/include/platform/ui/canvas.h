#pragma once
// Canvas: the root of a screen-space UI tree. Its descendants with UI components are its widgets,
// drawn in tree order (a later sibling over an earlier one, a child over its parent) and hit in the
// reverse order. The canvas scales its reference size to the screen as a canvas scaler matching
// width or height does: the scale is the geometric blend of the width and height ratios.
//
// Layout is cached: it is redone when a RectTransform's setter runs, a widget or canvas is enabled,
// disabled, added or removed (activation included), or the screen size changes. A Canvas's own
// fields, written directly, count from its next layout() (the input step and the render call it).
// Re-parenting a widget by hand is the one change it cannot see: call layoutChanged().
// A Canvas below another enabled Canvas is part of the outer one (its own settings unused).
//
// A widget's entity may turn about its z axis and scale in x and y (a spinning emblem, a pulsing
// button): it is drawn, and hit, turned and scaled about its pivot, with its children. These are
// read from the poses each time (see placements()), so animating them needs no new layout; the
// rects of nodes() stay the unturned, unscaled ones.
#include <cstdint>
#include <vector>

#include "platform/render/live_list.h"
#include "platform/scene/describe.h"
#include "platform/ui/rect_transform.h"

namespace rr {

class Button;
class CanvasGroup;
class Image;
class RawImage;
class Text;

// A 2D affine map of screen pixels (y down): x' = a x + c y + tx, y' = b x + d y + ty.
struct UiPlacement {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    void apply(float& x, float& y) const {
        const float px = x;
        x = a * px + c * y + tx;
        y = b * px + d * y + ty;
    }
    // This map after `inner`.
    UiPlacement operator*(const UiPlacement& inner) const;
    // The map back; false (and the identity) when it squashes the plane flat (a scale of 0).
    bool inverse(UiPlacement& out) const;
    // A turn of `degrees` (counter-clockwise as seen, for a positive turn about z) and a scale,
    // both about the point (px, py).
    static UiPlacement turnAndScale(float degrees, float sx, float sy, float px, float py);
};

// One widget of a laid-out canvas. Valid until the next layout change.
struct CanvasNode {
    Entity* entity = nullptr;
    RectTransform* rectTransform = nullptr; // null: the entity fills its parent's rect
    Image* image = nullptr;                 // each null unless present, enabled and active
    RawImage* rawImage = nullptr;
    Text* text = nullptr;
    CanvasGroup* group = nullptr;
    Button* button = nullptr;
    Rect rect;       // screen pixels, origin top-left
    int parent = -1; // index of the nearest widget above it; -1 for the canvas's own entity
};

class Canvas : public ComponentOf<Canvas> {
    RR_COMPONENT(Canvas)
  public:
    float referenceWidth = 1280;
    float referenceHeight = 720;
    float matchWidthOrHeight = 0.5f; // 0: match the width, 1: the height
    float safeAreaMargin = 0;        // reference pixels kept clear on every side
    int32_t sortOrder = 0;           // higher draws over lower and is hit first

    ~Canvas() override;

    // The drawable's size in pixels; the window backend sets it each frame (1280x720 until then).
    static void setScreenSize(int width, int height);
    static int screenWidth();
    static int screenHeight();

    // Screen pixels per reference pixel.
    float scaleFactor() const;
    // The rect its widgets lay out in: the screen less the safe-area margin, in screen pixels.
    Rect rootRect() const;
    // True when no enabled Canvas is above it, so it draws and is hit on its own.
    bool isRoot() const;

    // Lays the widgets out if anything changed since the last time; cheap otherwise.
    void layout();
    // Its widgets after layout(), in drawing order (the canvas's own entity first).
    const std::vector<CanvasNode>& nodes() const { return nodes_.value; }
    // Where each node of nodes() is drawn: its entity's z turn and x-y scale about its pivot,
    // after its parents'. Worked out from the poses now; valid until the next call.
    const std::vector<UiPlacement>& placements() const;

    // The enabled root canvases of `scene`, in drawing order: lower sortOrder first, then in the
    // order they were enabled.
    static std::vector<Canvas*> roots(const Scene& scene);

    // Invalidates every canvas's layout (each lays out again when next used).
    static void layoutChanged();
    // Bumped by every layout change; never 0.
    static uint64_t layoutGeneration();

    void onEnable() override;
    void onDisable() override;

  private:
    struct Params {
        float refW = 0, refH = 0, match = 0, margin = 0;
        int screenW = 0, screenH = 0;
        bool operator==(const Params&) const = default;
    };
    void build(Entity& e, int parent, const Rect& parentRect, float scale);

    Fresh<std::vector<CanvasNode>> nodes_;
    mutable Fresh<std::vector<UiPlacement>> placements_;
    Fresh<uint64_t> laidOut_;
    Fresh<Params> params_;
    Fresh<uint64_t> enableOrder_;
    ListSlot slot_;
};

} // namespace rr
