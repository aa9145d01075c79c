// Fonts and text layout: the font found through fontconfig (and what happens when it is not there),
// alignment within a rect, wrapping, line breaks and malformed text.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "platform/core/log.h"
#include "platform/ui/font.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/utf8.h"
#include "ui/ui_fixture.h"

using namespace rr;

namespace {

// Checks how text becomes placed glyphs: which font faces load, how glyphs lie in the atlas as
// distance fields, and how lines are aligned, wrapped and shrunk. SetUp starts the UI and takes
// the current FontLibrary, whose faces the tests hand to layoutText, or which they pass whole to
// the layout calls of Text and TextMesh. Results are judged mainly by the bounds of the placed
// glyphs, which extent gathers, and by the line count and size a layout reports. Tests that depend
// on a system font search skip themselves where the build has none.
class TextTest : public UiTest {
  protected:
    void SetUp() override {
        // The base goes first: it makes the game's assets current, and Ui::init() may need them
        // for the shipped font.
        UiTest::SetUp();
        // This fonts is a Status local to the if statement and hides the member of the same name;
        // the next line means the member again. The skip also returns from SetUp, so the member
        // stays null and the test body does not run.
        if (Status fonts = Ui::init(); !fonts) GTEST_SKIP() << "no font on this machine: " << fonts.error();
        fonts = FontLibrary::current();
        ASSERT_NE(fonts, nullptr);
    }
    FontLibrary* fonts = nullptr;
};

// Starts inside out, so the first glyph replaces all four bounds. A layout without glyphs leaves
// it that way, with x0 above x1.
struct Extent {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};
Extent extent(const TextLayout& l) {
    Extent e;
    for (const PlacedGlyph& g : l.glyphs) {
        e.x0 = std::min(e.x0, g.x0);
        e.y0 = std::min(e.y0, g.y0);
        e.x1 = std::max(e.x1, g.x1);
        e.y1 = std::max(e.y1, g.y1);
    }
    return e;
}

TEST_F(TextTest, TheDefaultFontIsDejaVuSansInTwoWeights) {
    if (fonts->regular().family() != "DejaVu Sans") GTEST_SKIP() << "DejaVu Sans is not installed";
    EXPECT_EQ(fonts->bold().family(), "DejaVu Sans");
    // Two files mean a real bold face; one made by emboldening the regular face would report the
    // regular file.
    EXPECT_NE(fonts->regular().file(), fonts->bold().file());
    EXPECT_GT(fonts->bold().glyph('M').advance, fonts->regular().glyph('M').advance) << "bold is wider";
}

TEST_F(TextTest, AMissingFamilyFallsBackToTheNextFontWithOneLogLine) {
    if (!searchesSystemFonts()) GTEST_SKIP() << "this build asks no fontconfig for a family";
    LogCapture log;
    // Loads a library of its own beside the one the UI uses, so the fixture's fonts stay as they
    // were.
    Result<std::unique_ptr<FontLibrary>> loaded = FontLibrary::load({"No Such Family Zq", ""});
    ASSERT_TRUE(loaded) << loaded.error();
    const std::unique_ptr<FontLibrary>& lib = *loaded;
    // Both weights miss the family, yet the load writes a single line for the two.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(
        log.contains("font \"No Such Family Zq\" not found: using \"" + lib->regular().family() + "\""))
        << log.lines()[0];
    EXPECT_GT(lib->regular().glyph('A').width, 0);
}

TEST_F(TextTest, NoFontAtAllIsAClearError) {
    if (!searchesSystemFonts()) GTEST_SKIP() << "this build has no fontconfig to configure";
    Result<std::unique_ptr<FontLibrary>> lib =
        FontLibrary::load({"DejaVu Sans", "<fontconfig></fontconfig>"});
    EXPECT_FALSE(lib);
    EXPECT_EQ(
        lib.error(),
        "no font: fontconfig offers no scalable font that FreeType can open (asked for \"DejaVu Sans\")");
}

TEST_F(TextTest, GlyphsAreDistanceFieldsInsideTheAtlas) {
    const Glyph& o = fonts->regular().glyph('O');
    // The glyph's picture has a margin of kSpread on either side, so only a width above twice that
    // leaves room for the letter itself.
    ASSERT_GT(o.width, 2 * Font::kSpread);
    const auto& px = fonts->atlas().pixels();
    // Reads one atlas pixel by its place within the glyph: the atlas is stored row by row, so a
    // step down is a whole atlas width, not a glyph width.
    auto at = [&](int x, int y) {
        return px[static_cast<size_t>((o.atlasY + y) * fonts->atlas().width() + o.atlasX + x)];
    };
    // In the distance field 128 is about where the outline runs: lower values lie outside the
    // letter, higher ones inside.
    EXPECT_LT(at(o.width / 2, o.height / 2), 128) << "the hole of the O is outside";
    EXPECT_LT(at(0, 0), 16) << "the margin is far outside";
    int ring = 0;
    // Takes the highest value along the middle row, which crosses the stroke on both sides of the
    // hole, so the test need not know where the stroke lies.
    for (int x = 0; x < o.width; ++x)
        ring = std::max<int>(ring, at(x, o.height / 2));
    EXPECT_GT(ring, 150) << "the stroke is inside";
    EXPECT_EQ(fonts->regular().glyph(' ').width, 0) << "a blank has nothing to draw";
    EXPECT_GT(fonts->regular().glyph(' ').advance, 0);
}

TEST_F(TextTest, AlignmentShiftsTheLineByWhatTheRectHasToSpare) {
    const Rect box{100, 50, 600, 200};
    Font& font = fonts->regular();
    TextLayout topLeft =
        layoutText(font, "ROAD ROT 123", 40, box, TextAlignment::left, TextVerticalAlignment::top);
    ASSERT_EQ(topLeft.glyphs.size(), 10u) << "blanks place nothing";
    EXPECT_EQ(topLeft.lines, 1);
    const Extent base = extent(topLeft);
    EXPECT_NEAR(base.x0, box.x, 4) << "the first letter starts at the left edge";
    EXPECT_GE(base.y0, box.y - Font::kSpread);
    const float spareX = box.width - topLeft.width, spareY = box.height - topLeft.height;
    struct Shift {
        TextAlignment h;
        TextVerticalAlignment v;
        float dx, dy;
    };
    for (const Shift& s :
         {Shift{TextAlignment::center, TextVerticalAlignment::middle, spareX / 2, spareY / 2},
          Shift{TextAlignment::right, TextVerticalAlignment::bottom, spareX, spareY},
          Shift{TextAlignment::right, TextVerticalAlignment::top, spareX, 0}}) {
        TextLayout l = layoutText(font, "ROAD ROT 123", 40, box, s.h, s.v);
        Extent e = extent(l);
        // Comparing with the top left layout cancels the glyphs' own margins and bearings, so only
        // the shift is measured.
        EXPECT_NEAR(e.x0 - base.x0, s.dx, 1.0f) << static_cast<int>(s.h);
        EXPECT_NEAR(e.y0 - base.y0, s.dy, 1.0f) << static_cast<int>(s.v);
    }
}

struct WrapCase {
    const char* what;
    const char* text;
    float boxEms; // the rect's width in ems of the font size
    int lines;
};

void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.what;
}

class Wrap : public TextTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(Wrap, BreaksLinesToFitTheRect) {
    const WrapCase& c = GetParam();
    const float size = 30;
    const Rect box{0, 0, c.boxEms * size, 1000};
    TextLayout l =
        layoutText(fonts->regular(), c.text, size, box, TextAlignment::left, TextVerticalAlignment::top);
    EXPECT_EQ(l.lines, c.lines);
    // lineHeight() is measured at kBaseSize, so it is scaled by size / kBaseSize and then counted
    // once per line.
    EXPECT_FLOAT_EQ(l.height,
                    fonts->regular().lineHeight() * size / Font::kBaseSize * static_cast<float>(c.lines));
    // A width of zero turns wrapping off, so the line may well be wider than its rect.
    if (box.width > 0) {
        EXPECT_LE(l.width, box.width + 0.01f);
    }
    // Every line's letters sit below the previous line's.
    std::vector<float> tops;
    // Counts lines from the glyphs themselves, which come in reading order with y growing
    // downwards. A top more than one pixel below the last recorded one opens a new line; the pixel
    // of tolerance keeps round letters, whose tops differ slightly from flat ones, from counting
    // as another line.
    for (const PlacedGlyph& g : l.glyphs)
        if (tops.empty() || g.y0 > tops.back() + 1) tops.push_back(g.y0);
    EXPECT_EQ(static_cast<int>(tops.size()), c.lines);
}

// Widths are in ems of the 30 pixel size: 5 ems is 150 pixels, where each of the four words takes
// its own line. At 3.5 ems, or 105 pixels, three W fit on a line, so ten of them need four lines.
INSTANTIATE_TEST_SUITE_P(Cases, Wrap,
                         ::testing::Values(WrapCase{"fits on one line", "ROAD ROT", 20, 1},
                                           WrapCase{"breaks at blanks", "ROAD ROT ROAD ROT", 5, 4},
                                           WrapCase{"a long word breaks between letters", "WWWWWWWWWW", 3.5f,
                                                    4},
                                           WrapCase{"line breaks always break", "ROAD\nROT\n123", 20, 3},
                                           WrapCase{"no width never wraps", "ROAD ROT ROAD ROT", 0, 1}));

TEST_F(TextTest, MalformedBytesShowAsTheReplacementCharacter) {
    // The literal is split because a hex escape takes every hex digit after it, and b would be
    // read as part of it. The byte 0xFF never occurs in UTF-8.
    TextLayout l = layoutText(fonts->regular(),
                              "a\xFF"
                              "b",
                              30, {0, 0, 500, 100}, TextAlignment::left, TextVerticalAlignment::top);
    ASSERT_EQ(l.glyphs.size(), 3u);
    EXPECT_EQ(l.glyphs[1].codePoint, kReplacementCharacter);
    EXPECT_GT(l.glyphs[1].atlasWidth, 0);
}

TEST_F(TextTest, ATextLaysOutInItsRectAtTheCanvasScaleAndFollowsChanges) {
    Canvas::setScreenSize(1920, 1080);
    Entity* e = widget("Title", {640, 360, 0}, {1000, 200, 0});
    auto* text = e->addComponent<Text>();
    text->text = "ROAD ROT";
    text->fontSize = 40;
    text->alignment = TextAlignment::center;
    text->verticalAlignment = TextVerticalAlignment::middle;
    auto* rt = e->getComponent<RectTransform>();
    const Rect rect = rt->worldRect();
    // The layout comes back by reference, so what is needed from it is read before the text
    // changes and is laid out again.
    const TextLayout& l = text->layout(*fonts, rect, rt->scale());
    EXPECT_FLOAT_EQ(l.height, fonts->regular().lineHeight() * 60.0f / Font::kBaseSize)
        << "40 reference px at 1.5";
    Extent x = extent(l);
    EXPECT_NEAR((x.x0 + x.x1) / 2, rect.x + rect.width / 2, 3);
    // The tolerance is wider than across: the whole line height is centred, while capitals fill
    // only part of it.
    EXPECT_NEAR((x.y0 + x.y1) / 2, rect.y + rect.height / 2, 12);
    const size_t before = l.glyphs.size();
    text->text = "ROAD ROT 123";
    // The blank adds no glyph, so the three digits take the count from 7 to 10.
    EXPECT_EQ(text->layout(*fonts, rect, rt->scale()).glyphs.size(), before + 3);
}

// A text with a smallest size shrinks, a reference pixel at a time, until it fits its box: a
// figure too wide, a word wider than the box; one that fits keeps its size, and one that cannot
// fit stops at the smallest size and says so.
TEST_F(TextTest, ATextWithASmallestSizeShrinksToFitItsBox) {
    struct Case {
        const char* text;
        float width, height, minSize;
        bool fits, shrank;
    };
    // The fourth case reaches its smallest size of 20 and still does not fit. The last one has a
    // smallest size of 0, which turns shrinking off: it keeps size 40 and reports that it does not
    // fit.
    for (Case c : {Case{"12", 200, 60, 14, true, false}, Case{"99999999", 100, 60, 10, true, true},
                   Case{"EXTRAORDINARY", 120, 200, 8, true, true},
                   Case{"WWWWWWWWWWWWWWWWWWWW", 40, 30, 20, false, true},
                   Case{"99999999", 100, 60, 0, false, false}}) {
        Text t;
        t.text = c.text;
        t.fontSize = 40;
        t.minFontSize = c.minSize;
        t.bold = true;
        const Rect box{0, 0, c.width, c.height};
        const TextLayout& laid = t.layout(*fonts, box, 1);
        EXPECT_EQ(t.fits(*fonts, box, 1), c.fits) << c.text;
        ASSERT_FALSE(laid.glyphs.empty());
        // The height of the first glyph stands in for the font size that was chosen, since it
        // grows and shrinks with it.
        float em = laid.glyphs[0].y1 - laid.glyphs[0].y0;
        // The same text with no smallest size set gives the height at the full size of 40 to
        // compare with.
        Text full;
        full.text = c.text;
        full.fontSize = 40;
        full.bold = true;
        float fullEm = full.layout(*fonts, box, 1).glyphs[0].y1 - full.layout(*fonts, box, 1).glyphs[0].y0;
        // Half a pixel of slack keeps rounding from passing as shrinking, while one step of a
        // reference pixel or more still has to show in the large cases.
        EXPECT_EQ(em < fullEm - 0.5f, c.shrank) << c.text;
    }
}

TEST_F(TextTest, TextMeshCentresItsTextOnItsOriginInEms) {
    auto* mesh = scene.createEntity("Sign")->addComponent<TextMesh>();
    mesh->text = "ROT";
    const TextLayout& centred = mesh->layout(*fonts);
    Extent c = extent(centred);
    EXPECT_NEAR((c.x0 + c.x1) / 2, 0, 0.1f);
    // The mesh is laid out at a size of one em, so its single line is lineHeight() / kBaseSize
    // high.
    EXPECT_NEAR(centred.height, fonts->regular().lineHeight() / Font::kBaseSize, 1e-4);
    // With the left anchor the origin sits at the start of the text instead of its middle, so the
    // left bound moves to about zero.
    mesh->anchor = TextMesh::Anchor::left;
    EXPECT_NEAR(extent(mesh->layout(*fonts)).x0, 0, 0.1f);
}

} // namespace
