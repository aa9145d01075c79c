#pragma once
// Text: a label in its widget's rect, wrapped to the rect's width and aligned in it. Sizes are in
// reference pixels (the canvas scales them); "outline" rings the letters in black so they read over
// the 3D scene. With a minFontSize, text that would not fit its rect (taller than it, or with a word
// wider than it) shrinks a reference pixel at a time until it fits or reaches that size.
#include <string>

#include "platform/scene/describe.h"
#include "platform/ui/text_layout.h"

namespace rr {

class Text : public ComponentOf<Text> {
    RR_COMPONENT(Text)
  public:
    std::string text; // UTF-8; malformed bytes show as U+FFFD
    float fontSize = 32;
    float minFontSize = 0; // 0: never shrinks
    Vec3 color{1, 1, 1};
    float alpha = 1;
    TextAlignment alignment = TextAlignment::left;
    TextVerticalAlignment verticalAlignment = TextVerticalAlignment::top;
    bool bold = false;
    bool outline = false;
    bool raycastTarget = false; // labels let pointers through to what is under them

    ~Text() override;

    // The glyphs as they fall in `rect` (screen pixels) at `scale` screen pixels per reference pixel,
    // laid out again only when the text, its settings, the rect or the fonts changed.
    const TextLayout& layout(FontLibrary& fonts, const Rect& rect, float scale) const;
    // Whether the text as laid out in `rect` shows whole: no taller or wider than the rect and no
    // word broken because it is wider than the rect.
    bool fits(FontLibrary& fonts, const Rect& rect, float scale) const;

    void onEnable() override;
    void onDisable() override;

  private:
    struct Cache {
        uint64_t fonts = 0;
        std::string text;
        float pixelSize = 0;
        float minPixelSize = 0;
        float laidOutSize = 0; // the size the text was laid out at
        Rect rect;
        TextAlignment alignment{};
        TextVerticalAlignment vertical{};
        bool bold = false;
        TextLayout layout;
    };
    mutable Fresh<Cache> cache_;
};

} // namespace rr
