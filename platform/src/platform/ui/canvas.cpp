/*
 * Turns a tree of UI entities into a flat list of nodes with screen rects, scaled from a reference
 * size to the real screen. layout() rebuilds that list only when the generation counter, shared by
 * all canvases of the engine, has moved on or the canvas's own fields have changed. placements()
 * then adds rotation and scale on top of the list, so it needs layout() to have run first.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace rr {
namespace {

struct Canvases {
    int screenW = 1280, screenH = 720;
    uint64_t generation = 1;
    // Numbers the enablings of every scene's canvases: the order breaks sortOrder ties.
    uint64_t enableCounter = 0;
};
Canvases& canvases() {
    return Engine::current().part<Canvases>();
}

// A disabled component counts as absent, so nodes carry null for it.
template <class T> T* live(const Entity& e) {
    T* c = e.getComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

} // namespace

void Canvas::describe(Describe<Canvas>& d) {
    d.field("referenceWidth", &Canvas::referenceWidth);
    d.field("referenceHeight", &Canvas::referenceHeight);
    d.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    d.field("safeAreaMargin", &Canvas::safeAreaMargin);
    d.field("sortOrder", &Canvas::sortOrder);
}
RR_REGISTER_COMPONENT(Canvas)

Canvas::~Canvas() {
    LiveList<Canvas>::leave(slot_);
    layoutChanged();
}

void Canvas::setScreenSize(int width, int height) {
    // At least one pixel each way keeps the logarithms in scaleFactor() finite.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == canvases().screenW && height == canvases().screenH) return;
    canvases().screenW = width;
    canvases().screenH = height;
    layoutChanged();
}

int Canvas::screenWidth() {
    return canvases().screenW;
}

int Canvas::screenHeight() {
    return canvases().screenH;
}

void Canvas::layoutChanged() {
    ++canvases().generation;
}

uint64_t Canvas::layoutGeneration() {
    return canvases().generation;
}

float Canvas::scaleFactor() const {
    // A reference size that makes no sense falls back to the game's own.
    const float refW = referenceWidth > 0 ? referenceWidth : 1280.0f;
    const float refH = referenceHeight > 0 ? referenceHeight : 720.0f;
    // NaN is caught here because it would otherwise spread through the scale into every rect.
    const float match = std::isnan(matchWidthOrHeight) ? 0.5f : clamp01(matchWidthOrHeight);
    const float logW = std::log2(static_cast<float>(canvases().screenW) / refW);
    const float logH = std::log2(static_cast<float>(canvases().screenH) / refH);
    // Blending logarithms makes doubling and halving cancel out. With reference 1280x720, screen
    // 2560x720 and match 0.5, the logs are 1 and 0, giving 2^0.5, about 1.41; match 0 follows the
    // width alone, 1 the height alone.
    return std::exp2(logW + (logH - logW) * match);
}

Rect Canvas::rootRect() const {
    const float screenW = static_cast<float>(canvases().screenW),
                screenH = static_cast<float>(canvases().screenH);
    // The margin is in reference units: 20 at scale 2 takes 40 pixels off each side. Negative
    // margins count as zero.
    float m = std::max(0.0f, safeAreaMargin) * scaleFactor();
    // A margin that would leave nothing keeps the middle of the screen.
    m = std::min({m, screenW * 0.5f, screenH * 0.5f});
    return {m, m, screenW - 2 * m, screenH - 2 * m};
}

// A canvas below another enabled canvas is no root; disabled canvases above it are ignored.
bool Canvas::isRoot() const {
    if (!enabled()) return false;
    for (const Entity* e = entity().parent(); e; e = e->parent())
        if (const Canvas* c = e->getComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

void Canvas::onEnable() {
    LiveList<Canvas>::of(scene()).add(this, slot_);
    // Each enabling takes a new number, so a canvas switched off and on again moves behind its
    // equals in roots().
    enableOrder_.value = ++canvases().enableCounter;
    layoutChanged();
}

void Canvas::onDisable() {
    LiveList<Canvas>::leave(slot_);
    layoutChanged();
}

std::vector<Canvas*> Canvas::roots(const Scene& scene) {
    std::vector<Canvas*> out;
    for (Canvas* c : LiveList<Canvas>::in(scene))
        if (c->entity().activeInHierarchy() && c->isRoot()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->enableOrder_.value < b->enableOrder_.value;
    });
    return out;
}

void Canvas::layout() {
    Params p{referenceWidth, referenceHeight,    matchWidthOrHeight,
             safeAreaMargin, canvases().screenW, canvases().screenH};
    // Fields written by hand since the last layout change everything laid out before.
    if (!(p == params_.value)) {
        params_.value = p;
        layoutChanged();
    }
    if (laidOut_.value == canvases().generation) return;
    // build() only appends, so the old nodes must go first.
    nodes_->clear();
    build(entity(), -1, rootRect(), scaleFactor());
    laidOut_.value = canvases().generation;
}

// The product applies o first, then this: x becomes a*x + c*y + tx, y becomes b*x + d*y + ty.
UiPlacement UiPlacement::operator*(const UiPlacement& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

bool UiPlacement::inverse(UiPlacement& out) const {
    const float det = a * d - b * c;
    // A scale of zero on either axis flattens the plane and cannot be undone; out is then reset
    // and the caller gets false.
    if (std::fabs(det) < 1e-12f) {
        out = {};
        return false;
    }
    out = {d / det, -b / det, -c / det, a / det, 0, 0};
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
}

UiPlacement UiPlacement::turnAndScale(float degrees, float sx, float sy, float px, float py) {
    // Screen y runs down, so a turn that is counter-clockwise as seen takes +x towards -y.
    const float cs = std::cos(degrees * kDegToRad), sn = std::sin(degrees * kDegToRad);
    UiPlacement m{cs * sx, -sn * sx, sn * sy, cs * sy, 0, 0};
    // The offset keeps the pivot in place: scale 2 about px = 100 gives tx = -100, so 100 stays at
    // 100 and 110 goes to 120.
    m.tx = px - (m.a * px + m.c * py);
    m.ty = py - (m.b * px + m.d * py);
    return m;
}

// Computed afresh on every call, so turning or scaling an entity needs no new layout. The returned
// list is a reused buffer that the next call overwrites.
const std::vector<UiPlacement>& Canvas::placements() const {
    const auto& nodes = nodes_.value;
    auto& out = placements_.value;
    out.assign(nodes.size(), UiPlacement{});
    for (size_t i = 0; i < nodes.size(); ++i) {
        const CanvasNode& n = nodes[i];
        // Parents come before their children in the list, so the parent's placement is already
        // final here.
        if (n.parent >= 0) out[i] = out[static_cast<size_t>(n.parent)];
        if (!n.rectTransform) continue;
        const Vec3 s = n.entity->localScale();
        const Quat q = n.entity->localRotation();
        if (s.x == 1 && s.y == 1 && q == Quat::identity()) continue;
        const Vec3 pivot = n.rectTransform->pivot();
        const float px = n.rect.x + pivot.x * n.rect.width;
        const float py = n.rect.bottom() - pivot.y * n.rect.height; // the pivot's y runs up
        // The node's own turn applies first, in unturned layout coordinates, and the ancestors'
        // placements after it.
        out[i] = out[i] * UiPlacement::turnAndScale(q.eulerAngles().z, s.x, s.y, px, py);
    }
    return out;
}

// Walks depth first, adding each node before its children. An inactive entity drops its whole
// subtree.
void Canvas::build(Entity& e, int parent, const Rect& parentRect, float scale) {
    if (!e.activeInHierarchy()) return;
    CanvasNode node;
    node.entity = &e;
    node.image = live<Image>(e);
    node.rawImage = live<RawImage>(e);
    node.text = live<Text>(e);
    node.group = live<CanvasGroup>(e);
    node.button = live<Button>(e);
    node.parent = parent;
    const bool self = &e == &entity();
    // The canvas's own RectTransform is left out, so its node fills the root rect exactly.
    if (!self) node.rectTransform = e.getComponent<RectTransform>();
    node.rect = node.rectTransform ? node.rectTransform->rectIn(parentRect, scale) : parentRect;
    if (node.rectTransform) {
        // What worldRect() gives from here on, without a walk up the tree.
        auto& cache = node.rectTransform->cache_.value;
        cache.rect = node.rect;
        cache.scale = scale;
        cache.generation = canvases().generation;
    }
    // Without a node of its own, an entity hands on its parent's index, so its children attach to
    // the nearest ancestor that has one.
    int index = parent;
    // Entities with no UI component of their own only pass their parent's rect on to children.
    if (self || node.rectTransform || node.image || node.rawImage || node.text || node.group || node.button) {
        index = static_cast<int>(nodes_->size());
        nodes_->push_back(node);
    }
    for (Entity* child : e.children())
        build(*child, index, node.rect, scale);
}

} // namespace rr
