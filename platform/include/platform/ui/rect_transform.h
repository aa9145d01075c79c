#pragma once
// RectTransform: where a widget sits inside its parent's rect, as game-engine UIs place it. Anchors
// are fractions of the parent rect (x from its left, y up from its bottom); the pivot is the point
// of the widget (0..1, y up) that anchoredPosition places, measured from the anchors' reference
// point; sizeDelta is what the widget adds to the span between its anchors. Positions and sizes are
// in reference pixels, which the canvas scales to the screen.
//
// A widget may have a second placement for narrow screens (a phone held upright, a square window):
// while the screen's width is less than narrowBelowAspect times its height, each of the narrow
// values that is given stands in for its usual one, for the layout, the getters and the setters.
#include "platform/scene/describe.h"

namespace rr {

// A rectangle in screen pixels: origin at the top-left corner, y down (as pointers are measured).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float right() const { return x + width; }
    float bottom() const { return y + height; }
    // Half-open: a point on the right or bottom edge belongs to the neighbour.
    bool contains(float px, float py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public ComponentOf<RectTransform> {
    RR_COMPONENT(RectTransform)
  public:
    ~RectTransform() override;

    // Only x and y are used; z is ignored.
    Vec3 anchorMin() const { return active(anchorMin_, narrowAnchorMin_); }
    Vec3 anchorMax() const { return active(anchorMax_, narrowAnchorMax_); }
    Vec3 pivot() const { return active(pivot_, narrowPivot_); }
    Vec3 anchoredPosition() const { return active(anchoredPosition_, narrowAnchoredPosition_); }
    Vec3 sizeDelta() const { return active(sizeDelta_, narrowSizeDelta_); }
    // The narrow placement is in use (the screen is narrower than narrowBelowAspect).
    bool narrow() const;
    void setAnchorMin(Vec3 v);
    void setAnchorMax(Vec3 v);
    void setPivot(Vec3 v);
    void setAnchoredPosition(Vec3 v);
    void setSizeDelta(Vec3 v);

    // This widget's rect on the screen as it is laid out now: screen pixels, origin top-left, y down.
    Rect worldRect() const;
    // Screen pixels per reference pixel for this widget (its canvas's scale; 1 outside any canvas).
    float scale() const;
    // The rect these settings give inside `parent` (screen pixels, y down) at `scale` screen pixels
    // per reference pixel. A span that would be negative is empty.
    Rect rectIn(const Rect& parent, float scale) const;

    void onEnable() override;
    void onDisable() override;

  private:
    friend class Canvas;
    struct Cache {
        uint64_t generation = 0; // 0: never laid out
        Rect rect;
        float scale = 1;
    };
    void refresh() const;

    Vec3 anchorMin_{0.5f, 0.5f, 0};
    Vec3 anchorMax_{0.5f, 0.5f, 0};
    Vec3 pivot_{0.5f, 0.5f, 0};
    Vec3 anchoredPosition_;
    Vec3 sizeDelta_{100, 100, 0};
    // Narrow placement: 0 for none; a value left unset (NaN) keeps the usual one.
    static constexpr float kUnset = __builtin_nanf("");
    float narrowBelowAspect_ = 0;
    Vec3 narrowAnchorMin_{kUnset, kUnset, kUnset};
    Vec3 narrowAnchorMax_{kUnset, kUnset, kUnset};
    Vec3 narrowPivot_{kUnset, kUnset, kUnset};
    Vec3 narrowAnchoredPosition_{kUnset, kUnset, kUnset};
    Vec3 narrowSizeDelta_{kUnset, kUnset, kUnset};
    static bool given(const Vec3& v) { return v.x == v.x; }
    Vec3 active(const Vec3& usual, const Vec3& narrowOne) const {
        return given(narrowOne) && narrow() ? narrowOne : usual;
    }
    Vec3& target(Vec3& usual, Vec3& narrowOne) const {
        return given(narrowOne) && narrow() ? narrowOne : usual;
    }
    mutable Fresh<Cache> cache_;
};

} // namespace rr
