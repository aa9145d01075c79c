#pragma once
// Placing glyphs: text measured with its font, wrapped at spaces to fit a width, and aligned in a
// box. Pure arithmetic over the font's metrics, so it is the same headless and on screen.
#include <string_view>
#include <vector>

#include "platform/ui/font.h"
#include "platform/ui/rect_transform.h"

namespace rr {

enum class TextAlignment { left, center, right };
enum class TextVerticalAlignment { top, middle, bottom };

// One glyph's quad (y down, like the box) and its place in the atlas.
struct PlacedGlyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int atlasX = 0, atlasY = 0, atlasWidth = 0, atlasHeight = 0;
    char32_t codePoint = 0;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    float width = 0;  // of the widest line
    float height = 0; // of all lines
    int lines = 0;
};

// Lays out `utf8` at `pixelSize` (the em size) in `box`: each line is broken at a space (or, for a
// word wider than the box, between characters) to fit box.width, and "\n" breaks a line. A box of
// width 0 or less never wraps, so alignment is about its left edge (the point it stands for).
// Lines align within the box horizontally, and the block vertically; text taller than the box
// overflows it by the alignment's rule (a top-aligned block runs down past the bottom).
TextLayout layoutText(Font& font, std::string_view utf8, float pixelSize, const Rect& box,
                      TextAlignment alignment, TextVerticalAlignment vertical);

} // namespace rr
