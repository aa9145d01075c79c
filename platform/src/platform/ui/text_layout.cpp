/*
 * Turns UTF-8 text into glyphs placed in a box. The text is decoded, split at line breaks, and
 * each paragraph is wrapped by Breaker into lines of code point ranges with their widths.
 * layoutText() then aligns each line and walks its characters with the same kerning and advances
 * that were used to measure it, so measured and drawn widths agree apart from rounding the start.
 * Font metrics are for a base size and are scaled to the wanted one.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ui/utf8.h"

namespace rr {
namespace {

constexpr int kTabSpaces = 4;

bool isBlank(char32_t c) {
    return c == ' ' || c == '\t';
}

struct Line {
    size_t begin = 0, end = 0; // code points [begin, end), trailing blanks left out
    float width = 0;
};

// Keeps references to the font and the text, so both must outlive it and the text must not change
// meanwhile.
class Breaker {
  public:
    Breaker(Font& font, const std::u32string& text, float k, float maxWidth)
        : font_(font), text_(text), k_(k), maxWidth_(maxWidth) {}

    // The kerning between a character and the one before it on its line.
    float kern(size_t i, bool firstOnLine) const {
        // firstOnLine is tested first, which also keeps text_[i - 1] from being read at index 0.
        if (firstOnLine || isBlank(text_[i]) || isBlank(text_[i - 1])) return 0;
        return font_.kerning(text_[i - 1], text_[i]) * k_;
    }
    float advance(size_t i) const {
        char32_t c = text_[i];
        if (c == '\t') return font_.glyph(' ').advance * kTabSpaces * k_;
        return font_.glyph(c).advance * k_;
    }
    float measure(size_t b, size_t e) const {
        float w = 0;
        for (size_t q = b; q < e; ++q)
            w += kern(q, q == b) + advance(q);
        return w;
    }

    // Breaks the paragraph [b, e) (no line breaks inside) into lines.
    void paragraph(size_t b, size_t e, std::vector<Line>& lines) const {
        // Example: with every advance 10, no kerning and a width of 50, "abc def" reaches 50 after
        // the d, and the e would make 60. The line ends at the blank with width 30, and the next
        // one starts at the d.
        size_t begin = b;
        for (;;) {
            float pen = 0;
            size_t lastBreak = std::u32string::npos; // first blank of the last run of blanks
            float widthAtBreak = 0;
            size_t next = e;
            bool broke = false;
            for (size_t j = begin; j < e; ++j) {
                float a = kern(j, j == begin) + advance(j);
                if (isBlank(text_[j])) {
                    // Only the first blank of a run is noted, with the pen before it, so the
                    // blanks do not count in the line's width.
                    if (j == begin || !isBlank(text_[j - 1])) {
                        lastBreak = j;
                        widthAtBreak = pen;
                    }
                    pen += a;
                    continue;
                }
                // Blanks never reach this test, so they may hang over the edge. Requiring j >
                // begin leaves at least one character on each line, without which a very narrow
                // box would loop forever. A width of 0 or less means no wrapping.
                if (maxWidth_ > 0 && j > begin && pen + a > maxWidth_) {
                    // A break at the very start is refused, since it would produce an empty line.
                    if (lastBreak != std::u32string::npos && lastBreak > begin) {
                        lines.push_back({begin, lastBreak, widthAtBreak});
                        next = lastBreak;
                        while (next < e && isBlank(text_[next]))
                            ++next;
                    } else {
                        // A word wider than the box: it breaks between characters.
                        lines.push_back({begin, j, pen});
                        next = j;
                    }
                    broke = true;
                    break;
                }
                pen += a;
            }
            if (!broke) {
                // The rest of the paragraph fits. It is measured again because pen includes the
                // trailing blanks. An empty paragraph still yields a line, so blank lines keep
                // their height.
                size_t end = e;
                while (end > begin && isBlank(text_[end - 1]))
                    --end;
                lines.push_back({begin, end, measure(begin, end)});
                return;
            }
            if (next >= e) return;
            begin = next;
        }
    }

  private:
    Font& font_;
    const std::u32string& text_;
    float k_, maxWidth_;
};

} // namespace

TextLayout layoutText(Font& font, std::string_view utf8, float pixelSize, const Rect& box,
                      TextAlignment alignment, TextVerticalAlignment vertical) {
    TextLayout out;
    std::u32string text = decodeUtf8(utf8);
    // Control characters other than line breaks and tabs have no business on screen.
    std::erase_if(text, [](char32_t c) { return (c < 0x20 && c != '\n' && c != '\t') || c == 0x7F; });
    // No lines at all here: the result has zero width and height.
    if (text.empty()) return out;
    const float k = pixelSize / static_cast<float>(Font::kBaseSize);
    Breaker breaker(font, text, k, box.width);

    std::vector<Line> lines;
    // Text ending in a line break gets one more, empty line: "a\n" makes two.
    for (size_t start = 0;;) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) end = text.size();
        breaker.paragraph(start, end, lines);
        if (end == text.size()) break;
        start = end + 1;
    }

    const float lineHeight = font.lineHeight() * k;
    out.lines = static_cast<int>(lines.size());
    out.height = lineHeight * static_cast<float>(lines.size());
    float top = box.y;
    // Text taller than the box is not cut: it spills over both edges when centred and over the top
    // when aligned to the bottom.
    if (vertical == TextVerticalAlignment::middle)
        top = box.y + (box.height - out.height) * 0.5f;
    else if (vertical == TextVerticalAlignment::bottom)
        top = box.bottom() - out.height;
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        out.width = std::max(out.width, line.width);
        float x = box.x;
        if (alignment == TextAlignment::center)
            x = box.x + (box.width - line.width) * 0.5f;
        else if (alignment == TextAlignment::right)
            x = box.right() - line.width;
        // Lines are spaced from the unrounded top, so rounding does not add up from line to line.
        float baseline = top + lineHeight * static_cast<float>(l) + font.ascender() * k;
        if (pixelSize >= 4) {
            // Whole pixels for the pen's start and the baseline keep screen text sharp; world text
            // (sizes of a unit or so) keeps its fractions.
            x = std::round(x);
            baseline = std::round(baseline);
        }
        for (size_t q = line.begin; q < line.end; ++q) {
            x += breaker.kern(q, q == line.begin);
            // A tab borrows the space's glyph. Blanks place nothing but still move the pen below.
            const Glyph& g = font.glyph(isBlank(text[q]) ? U' ' : text[q]);
            if (g.width > 0 && !isBlank(text[q])) {
                PlacedGlyph p;
                p.x0 = x + g.left * k;
                // The glyph's top is measured upwards from the baseline while y runs down, hence
                // the subtraction.
                p.y0 = baseline - g.top * k;
                p.x1 = p.x0 + static_cast<float>(g.width) * k;
                p.y1 = p.y0 + static_cast<float>(g.height) * k;
                p.atlasX = g.atlasX;
                p.atlasY = g.atlasY;
                p.atlasWidth = g.width;
                p.atlasHeight = g.height;
                p.codePoint = text[q];
                out.glyphs.push_back(p);
            }
            x += breaker.advance(q);
        }
    }
    return out;
}

} // namespace rr
