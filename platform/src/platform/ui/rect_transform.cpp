/*
 * Places a widget's rectangle on screen from anchors, pivot, offset and size relative to the
 * nearest rectangle above it. Results are cached per transform and stamped with Canvas's layout
 * generation, so worldRect() and scale() recompute only after a layout change. Every setter
 * therefore reports to Canvas, as do enabling, disabling and destruction. A second, narrow set of
 * values exists for screens below a given aspect ratio.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/core/entity.h"
#include "platform/ui/canvas.h"

namespace rr {

void RectTransform::describe(Describe<RectTransform>& d) {
    d.field("anchorMin", &RectTransform::anchorMin_);
    d.field("anchorMax", &RectTransform::anchorMax_);
    d.field("pivot", &RectTransform::pivot_);
    d.field("anchoredPosition", &RectTransform::anchoredPosition_);
    d.field("sizeDelta", &RectTransform::sizeDelta_);
    d.field("narrowBelowAspect", &RectTransform::narrowBelowAspect_);
    d.field("narrowAnchorMin", &RectTransform::narrowAnchorMin_);
    d.field("narrowAnchorMax", &RectTransform::narrowAnchorMax_);
    d.field("narrowPivot", &RectTransform::narrowPivot_);
    d.field("narrowAnchoredPosition", &RectTransform::narrowAnchoredPosition_);
    d.field("narrowSizeDelta", &RectTransform::narrowSizeDelta_);
}
RR_REGISTER_COMPONENT(RectTransform)

bool RectTransform::narrow() const {
    // Multiplying instead of dividing avoids a division by a zero height. With a limit of 1, a
    // 720x1280 screen is narrow (720 < 1280) and a 1280x720 one is not; a limit of 0 or less turns
    // the narrow set off.
    return narrowBelowAspect_ > 0 && static_cast<float>(Canvas::screenWidth()) <
                                         narrowBelowAspect_ * static_cast<float>(Canvas::screenHeight());
}

// Rectangles below this one may have been worked out from it, so their caches have to go stale
// too.
RectTransform::~RectTransform() {
    Canvas::layoutChanged();
}

void RectTransform::setAnchorMin(Vec3 v) {
    // Both variants of the value are handed to target(), which yields the one to write. The report
    // to Canvas must accompany the write, or cached rectangles keep their old place.
    target(anchorMin_, narrowAnchorMin_) = v;
    Canvas::layoutChanged();
}
void RectTransform::setAnchorMax(Vec3 v) {
    target(anchorMax_, narrowAnchorMax_) = v;
    Canvas::layoutChanged();
}
void RectTransform::setPivot(Vec3 v) {
    target(pivot_, narrowPivot_) = v;
    Canvas::layoutChanged();
}
void RectTransform::setAnchoredPosition(Vec3 v) {
    target(anchoredPosition_, narrowAnchoredPosition_) = v;
    Canvas::layoutChanged();
}
void RectTransform::setSizeDelta(Vec3 v) {
    target(sizeDelta_, narrowSizeDelta_) = v;
    Canvas::layoutChanged();
}

void RectTransform::onEnable() {
    Canvas::layoutChanged();
}
void RectTransform::onDisable() {
    Canvas::layoutChanged();
}

// Example: in an 800x600 parent at the origin with scale 2, anchors and pivot at 0.5, position
// (10, 20) and size (100, 50), the size becomes 200x100 and the pivot lands at (420, 340) from the
// bottom left. The lower left corner is then (320, 290), and turning y over gives a top of 600 -
// 390 = 210.
Rect RectTransform::rectIn(const Rect& parent, float scale) const {
    // Worked out with y up from the parent's bottom edge, as the anchors are given, then turned
    // into screen pixels with y down.
    const Vec3 aMin = anchorMin(), aMax = anchorMax(), piv = pivot(), pos = anchoredPosition(),
               size = sizeDelta();
    const float left = aMin.x * parent.width, right = aMax.x * parent.width;
    const float bottom = aMin.y * parent.height, top = aMax.y * parent.height;
    // The size is added to the span between the anchors, so a negative one insets a stretched
    // widget: anchors 0 and 1 across 800 with -40 at scale 1 give 760. An inset larger than the
    // span ends at zero, not at a negative width.
    const float width = std::max(0.0f, right - left + size.x * scale);
    const float height = std::max(0.0f, top - bottom + size.y * scale);
    const float pivotX = left + (right - left) * piv.x + pos.x * scale;
    const float pivotY = bottom + (top - bottom) * piv.y + pos.y * scale;
    const float minX = pivotX - piv.x * width;
    const float minY = pivotY - piv.y * height;
    return {parent.x + minX, parent.y + parent.height - (minY + height), width, height};
}

void RectTransform::refresh() const {
    Cache& c = cache_.value;
    // One comparison answers repeated calls within the same generation.
    if (c.generation == Canvas::layoutGeneration()) return;
    const Entity& self = entity();
    Rect rect;
    float scale = 1;
    if (const Canvas* canvas = self.getComponent<Canvas>(); canvas && canvas->isRoot()) {
        // A canvas's own rect is the screen; its RectTransform is the canvas's to drive.
        rect = canvas->rootRect();
        scale = canvas->scaleFactor();
    } else {
        // The nearest rect above: a widget's, a root canvas's, else the whole screen.
        Rect parent{0, 0, static_cast<float>(Canvas::screenWidth()),
                    static_cast<float>(Canvas::screenHeight())};
        for (const Entity* e = self.parent(); e; e = e->parent()) {
            // Asked before the RectTransform, so a root canvas counts even when its entity has
            // none. Entities with neither are passed over.
            if (const Canvas* canvas = e->getComponent<Canvas>(); canvas && canvas->isRoot()) {
                parent = canvas->rootRect();
                scale = canvas->scaleFactor();
                break;
            }
            if (const RectTransform* rt = e->getComponent<RectTransform>()) {
                // The parent's cache may be stale, so it is refreshed before being read. This
                // recursion climbs as far as needed, and siblings then find the parent already
                // worked out.
                rt->refresh();
                parent = rt->cache_->rect;
                scale = rt->cache_->scale;
                break;
            }
        }
        rect = rectIn(parent, scale);
    }
    c.rect = rect;
    c.scale = scale;
    c.generation = Canvas::layoutGeneration();
}

Rect RectTransform::worldRect() const {
    refresh();
    return cache_->rect;
}

float RectTransform::scale() const {
    refresh();
    return cache_->scale;
}

} // namespace rr
