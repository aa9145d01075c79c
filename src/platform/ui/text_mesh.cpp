/*
 * Lays out text that stands at a point and keeps a list of the meshes that are enabled. onEnable
 * adds a mesh to the list; onDisable and the destructor take it out. The layout is cached against
 * the fields it was built from, so those can be changed directly.
 */
#include "platform/ui/text_mesh.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace rr {
namespace {

struct EnabledTextMeshs {
    std::vector<TextMesh*> list;
};
// Fetched through the current engine at each call rather than held in a global.
std::vector<TextMesh*>& enabledList() {
    return Engine::current().part<EnabledTextMeshs>().list;
}

} // namespace

void TextMesh::describe(Describe<TextMesh>& d) {
    d.field("text", &TextMesh::text);
    d.field("characterSize", &TextMesh::characterSize);
    d.field("color", &TextMesh::color);
    d.field("alpha", &TextMesh::alpha);
    d.enumField("anchor", &TextMesh::anchor, {"center", "left"});
    d.field("bold", &TextMesh::bold);
}
RR_REGISTER_COMPONENT(TextMesh)

TextMesh::~TextMesh() {
    // The list holds raw pointers, so a destroyed mesh must not stay in it. Erasing one that
    // onDisable already removed does nothing.
    std::erase(enabledList(), this);
}

void TextMesh::onEnable() {
    auto& list = enabledList();
    // Keeps a mesh to one entry even if it is enabled twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void TextMesh::onDisable() {
    std::erase(enabledList(), this);
}

// This is the live list, not a copy: enabling or disabling a mesh while looping over it can
// invalidate the loop's iterators.
const std::vector<TextMesh*>& TextMesh::enabledMeshes() {
    return enabledList();
}

const TextLayout& TextMesh::layout(FontLibrary& fonts) const {
    Cache& c = cache_.value;
    // characterSize is left out because the layout is made at size 1, so changing it does not
    // cause a new layout.
    if (c.fonts != fonts.serial() || c.text != text || c.anchor != anchor || c.bold != bold) {
        c.fonts = fonts.serial();
        c.text = text;
        c.anchor = anchor;
        c.bold = bold;
        // A box of no size around the origin: alignment is about the point itself.
        c.layout = layoutText(fonts.face(bold), text, 1.0f, Rect{},
                              anchor == Anchor::center ? TextAlignment::center : TextAlignment::left,
                              TextVerticalAlignment::middle);
    }
    return c.layout;
}

} // namespace rr
