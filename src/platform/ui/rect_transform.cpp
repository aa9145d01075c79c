/*
 * Turns anchors, pivot, position and size into a rect in screen pixels, worked out on demand and
 * cached. Changes made through the setters, and enabling, disabling or destroying a transform, are
 * reported to Canvas::layoutChanged. worldRect and scale first call refresh, which keeps the cache
 * while its stamp equals the canvas layout generation and otherwise rebuilds it from the nearest
 * rect above. Code that writes a layout field directly has to report the change as the setters do.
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
}
RR_REGISTER_COMPONENT(RectTransform)

RectTransform::~RectTransform() {
    // Rects below this one may have been worked out from it, so they must not go on using their
    // cached values.
    Canvas::layoutChanged();
}

void RectTransform::setAnchorMin(Vec3 v) {
    anchorMin_ = v;
    Canvas::layoutChanged();
}
void RectTransform::setAnchorMax(Vec3 v) {
    anchorMax_ = v;
    Canvas::layoutChanged();
}
void RectTransform::setPivot(Vec3 v) {
    pivot_ = v;
    Canvas::layoutChanged();
}
void RectTransform::setAnchoredPosition(Vec3 v) {
    anchoredPosition_ = v;
    Canvas::layoutChanged();
}
void RectTransform::setSizeDelta(Vec3 v) {
    sizeDelta_ = v;
    Canvas::layoutChanged();
}

void RectTransform::onEnable() {
    Canvas::layoutChanged();
}
void RectTransform::onDisable() {
    Canvas::layoutChanged();
}

// Example at scale 1: in an 800 x 600 parent at the origin, with both anchors and the pivot at
// 0.5, position (0, 50) and size (200, 100), the pivot lies at (400, 350) from the bottom left and
// the result is x 300, y 200, 200 x 100.
Rect RectTransform::rectIn(const Rect& parent, float scale) const {
    // Worked out with y up from the parent's bottom edge, as the anchors are given, then turned
    // into screen pixels with y down.
    const float left = anchorMin_.x * parent.width, right = anchorMax_.x * parent.width;
    const float bottom = anchorMin_.y * parent.height, top = anchorMax_.y * parent.height;
    // The size is added to the span between the anchors: anchors 0 and 1 over 800 pixels with -40
    // give 760. An inset larger than the span stops at 0 rather than going negative.
    const float width = std::max(0.0f, right - left + sizeDelta_.x * scale);
    const float height = std::max(0.0f, top - bottom + sizeDelta_.y * scale);
    // The pivot is used twice: it picks the point between the anchors to measure from, and below,
    // the point of the rect that is put there. A resized rect therefore grows around its pivot.
    const float pivotX = left + (right - left) * pivot_.x + anchoredPosition_.x * scale;
    const float pivotY = bottom + (top - bottom) * pivot_.y + anchoredPosition_.y * scale;
    const float minX = pivotX - pivot_.x * width;
    const float minY = pivotY - pivot_.y * height;
    return {parent.x + minX, parent.y + parent.height - (minY + height), width, height};
}

void RectTransform::refresh() const {
    Cache& c = cache_.value;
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
        // Ancestors with neither a root canvas nor a RectTransform are passed over, so plain
        // grouping entities do not affect layout.
        for (const Entity* e = self.parent(); e; e = e->parent()) {
            if (const Canvas* canvas = e->getComponent<Canvas>(); canvas && canvas->isRoot()) {
                parent = canvas->rootRect();
                scale = canvas->scaleFactor();
                break;
            }
            if (const RectTransform* rt = e->getComponent<RectTransform>()) {
                // The parent's cache may be stale, so it is brought up to date before being read.
                // The recursion climbs until it meets a current cache, a root canvas or the top of
                // the hierarchy.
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
