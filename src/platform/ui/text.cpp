/*
 * Keeps a UI text's glyph layout between calls and rebuilds it only when something it depends on
 * has changed. The public fields can be written freely because layout compares them with the
 * copies in its cache instead of waiting for a notice. Enabling, disabling and destroying the text
 * are reported to the canvas.
 */
#include "platform/ui/text.h"

#include "platform/ui/canvas.h"

namespace rr {

void Text::describe(Describe<Text>& d) {
    d.field("text", &Text::text);
    d.field("fontSize", &Text::fontSize);
    d.field("color", &Text::color);
    d.field("alpha", &Text::alpha);
    d.enumField("alignment", &Text::alignment, {"left", "center", "right"});
    d.enumField("verticalAlignment", &Text::verticalAlignment, {"top", "middle", "bottom"});
    d.field("bold", &Text::bold);
    d.field("outline", &Text::outline);
    d.field("raycastTarget", &Text::raycastTarget);
}
RR_REGISTER_COMPONENT(Text)

Text::~Text() {
    Canvas::layoutChanged();
}

const TextLayout& Text::layout(FontLibrary& fonts, const Rect& rect, float scale) const {
    Cache& c = cache_.value;
    const float pixelSize = fontSize * scale;
    // Whatever layoutText receives must be compared here and stored below, or a stale layout is
    // returned. Size and scale count only as a product: 20 at scale 2 matches 40 at scale 1.
    // Colour, alpha and outline play no part.
    if (c.fonts != fonts.serial() || c.text != text || c.pixelSize != pixelSize || !(c.rect == rect) ||
        c.alignment != alignment || c.vertical != verticalAlignment || c.bold != bold) {
        c.fonts = fonts.serial();
        c.text = text;
        c.pixelSize = pixelSize;
        c.rect = rect;
        c.alignment = alignment;
        c.vertical = verticalAlignment;
        c.bold = bold;
        c.layout = layoutText(fonts.face(bold), text, pixelSize, rect, alignment, verticalAlignment);
    }
    return c.layout;
}

void Text::onEnable() {
    Canvas::layoutChanged();
}

void Text::onDisable() {
    Canvas::layoutChanged();
}

} // namespace rr
