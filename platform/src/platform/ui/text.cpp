/*
 * Lays out a string inside a rectangle and keeps the result until something that affects it
 * changes. If a minimum font size is set, layout() shrinks the text step by step until it is whole
 * in the rectangle or the minimum is reached. fits() then tells whether the final size was enough.
 */
#include "platform/ui/text.h"

#include <algorithm>

#include "platform/ui/canvas.h"

namespace rr {

void Text::describe(Describe<Text>& d) {
    d.field("text", &Text::text);
    d.field("fontSize", &Text::fontSize);
    d.field("minFontSize", &Text::minFontSize);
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

namespace {

bool wholeIn(Font& font, const std::string& text, float pixelSize, const Rect& rect, const TextLayout& laid) {
    // Half a pixel of tolerance, so rounding errors do not count as overflow.
    constexpr float kSlack = 0.5f;
    if (laid.height > rect.height + kSlack || laid.width > rect.width + kSlack) return false;
    // A word wider than the rect is broken between its characters: that too is cut.
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(" \n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start) {
            // A box of zero width turns wrapping off in layoutText(), so this measures the
            // unbroken word.
            TextLayout word = layoutText(font, std::string_view(text).substr(start, end - start), pixelSize,
                                         Rect{0, 0, 0, 0}, TextAlignment::left, TextVerticalAlignment::top);
            if (word.width > rect.width + kSlack) return false;
        }
        start = end + 1;
    }
    return true;
}

} // namespace

const TextLayout& Text::layout(FontLibrary& fonts, const Rect& rect, float scale) const {
    Cache& c = cache_.value;
    const float pixelSize = fontSize * scale;
    // A minimum above fontSize is lowered to it, so it never enlarges the text.
    const float minPixelSize = std::min(minFontSize, fontSize) * scale;
    // Colour, alpha and outline are not compared because they do not enter the layout.
    if (c.fonts != fonts.serial() || c.text != text || c.pixelSize != pixelSize ||
        c.minPixelSize != minPixelSize || !(c.rect == rect) || c.alignment != alignment ||
        c.vertical != verticalAlignment || c.bold != bold) {
        c.fonts = fonts.serial();
        c.text = text;
        c.pixelSize = pixelSize;
        c.minPixelSize = minPixelSize;
        c.rect = rect;
        c.alignment = alignment;
        c.vertical = verticalAlignment;
        c.bold = bold;
        Font& font = fonts.face(bold);
        float size = pixelSize;
        c.layout = layoutText(font, text, size, rect, alignment, verticalAlignment);
        // The scale must be positive, or the size would never go down and the loop would not end.
        if (minFontSize > 0 && scale > 0) {
            // Each step takes one unit off the unscaled font size. With fontSize 20, a minimum of
            // 17.5 and scale 2, the sizes tried are 40, 38 and 36; 34 would fall below 35.
            while (size - scale >= minPixelSize && !wholeIn(font, text, size, rect, c.layout)) {
                size -= scale;
                c.layout = layoutText(font, text, size, rect, alignment, verticalAlignment);
            }
        }
        c.laidOutSize = size;
    }
    return c.layout;
}

bool Text::fits(FontLibrary& fonts, const Rect& rect, float scale) const {
    // Must come first: it also sets laidOutSize, which the check below reads.
    const TextLayout& laid = layout(fonts, rect, scale);
    return wholeIn(fonts.face(bold), text, cache_->laidOutSize, rect, laid);
}

void Text::onEnable() {
    Canvas::layoutChanged();
}

void Text::onDisable() {
    Canvas::layoutChanged();
}

} // namespace rr
