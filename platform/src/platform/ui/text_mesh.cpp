#include "platform/ui/text_mesh.h"

#include "platform/core/scene.h"

namespace rr {

void TextMesh::describe(Describe<TextMesh>& d) {
    d.field("text", &TextMesh::text);
    d.field("characterSize", &TextMesh::characterSize);
    d.field("color", &TextMesh::color);
    d.field("alpha", &TextMesh::alpha);
    d.enumField("anchor", &TextMesh::anchor, {"center", "left"});
    d.field("bold", &TextMesh::bold);
}
RR_REGISTER_COMPONENT(TextMesh)

// Kept in order: texts over each other blend in the order they were enabled.
TextMesh::~TextMesh() {
    LiveList<TextMesh>::leaveInOrder(slot_);
}

void TextMesh::onEnable() {
    LiveList<TextMesh>::of(scene()).add(this, slot_);
}

void TextMesh::onDisable() {
    LiveList<TextMesh>::leaveInOrder(slot_);
}

const TextLayout& TextMesh::layout(FontLibrary& fonts) const {
    Cache& c = cache_.value;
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
