#pragma once
// Where things land on the screen, for layout checks without a window: a 3D model's projected box,
// a widget's rect or its text's glyphs, and whether two of them meet.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/entity.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/text_layout.h"

namespace screen_rects {

inline bool meet(const rr::Rect& a, const rr::Rect& b, float touch = 1.0f) {
    return std::min(a.right(), b.right()) - std::max(a.x, b.x) > touch &&
           std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y) > touch;
}

inline float sharedArea(const rr::Rect& a, const rr::Rect& b) {
    const float w = std::min(a.right(), b.right()) - std::max(a.x, b.x);
    const float h = std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

// The screen box (pixels, origin top-left) of every drawn mesh under `root`, as `camera` sees
// them on a screen of that size; none when nothing of it is drawn in front of the camera.
inline std::optional<rr::Rect> projected(const rr::Entity& root, const rr::Camera& camera, int w, int h) {
    std::vector<rr::MeshRenderer*> meshes;
    root.getComponentsInChildren(meshes);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const rr::MeshRenderer* m : meshes) {
        if (!m->isActiveAndEnabled()) continue;
        const rr::Bounds b = m->worldBounds();
        for (int corner = 0; corner < 8; ++corner) {
            rr::Vec3 p{corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y,
                       corner & 4 ? b.max.z : b.min.z};
            rr::Vec3 s = camera.worldToScreenPoint(p, w, h);
            if (s.z <= 0) continue;
            x0 = std::min(x0, s.x);
            y0 = std::min(y0, s.y);
            x1 = std::max(x1, s.x);
            y1 = std::max(y1, s.y);
        }
    }
    if (x0 > x1) return std::nullopt;
    x0 = std::max(x0, 0.0f);
    y0 = std::max(y0, 0.0f);
    x1 = std::min(x1, static_cast<float>(w));
    y1 = std::min(y1, static_cast<float>(h));
    return rr::Rect{x0, y0, x1 - x0, y1 - y0};
}

// The box of a laid-out text's glyphs; none for an empty text.
inline std::optional<rr::Rect> glyphs(const rr::CanvasNode& n) {
    if (!n.text || n.text->text.empty()) return std::nullopt;
    const rr::TextLayout& laid =
        n.text->layout(*rr::FontLibrary::current(), n.rect, n.rectTransform ? n.rectTransform->scale() : 1);
    if (laid.glyphs.empty()) return std::nullopt;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const rr::PlacedGlyph& g : laid.glyphs) {
        x0 = std::min(x0, g.x0);
        y0 = std::min(y0, g.y0);
        x1 = std::max(x1, g.x1);
        y1 = std::max(y1, g.y1);
    }
    return rr::Rect{x0, y0, x1 - x0, y1 - y0};
}

// What a laid-out canvas shows that a player reads or presses: each active button's rect and each
// text's glyphs, named by the widget's path.
// A text is on a plate when a widget of its own or above it paints a nearly opaque image under all
// of it (a screen-wide shade is a backdrop, not a plate).
struct Shown {
    std::string path;
    rr::Rect rect;
    bool button;
    bool onPlate = false;
};
inline bool within(const rr::Rect& inner, const rr::Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.right() <= outer.right() + 0.5f &&
           inner.bottom() <= outer.bottom() + 0.5f;
}
inline std::vector<Shown> pressedOrRead(const rr::Canvas& canvas) {
    std::vector<Shown> out;
    const auto& nodes = canvas.nodes();
    const float screen =
        static_cast<float>(rr::Canvas::screenWidth()) * static_cast<float>(rr::Canvas::screenHeight());
    for (const rr::CanvasNode& n : nodes) {
        if (n.button && n.button->isActiveAndEnabled()) out.push_back({n.entity->path(), n.rect, true});
        if (std::optional<rr::Rect> g = glyphs(n)) {
            bool plate = false;
            for (const rr::CanvasNode* up = &n; up && !plate;
                 up = up->parent >= 0 ? &nodes[static_cast<size_t>(up->parent)] : nullptr)
                plate = up->image && up->image->alpha >= 0.8f &&
                        up->rect.width * up->rect.height < 0.8f * screen && within(*g, up->rect);
            out.push_back({n.entity->path(), *g, false, plate});
        }
    }
    return out;
}

// The phone shapes every screen is checked at: upright and sideways, a small and a tall phone.
inline const std::pair<int, int> kPhoneShapes[] = {{720, 1280}, {1080, 2340}, {1280, 720}, {2340, 1080}};
// A shape as a test's name gives it ("720x1280").
inline std::string shapeName(const std::pair<int, int>& shape) {
    return std::to_string(shape.first) + "x" + std::to_string(shape.second);
}

} // namespace screen_rects
